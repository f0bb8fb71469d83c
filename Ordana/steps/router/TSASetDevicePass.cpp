#include "Ordana/steps/router/TSASetDevicePass.h"

#include <stdexcept>

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"

namespace {

constexpr int kTimeoutMs = 50000;
const std::string kPlaceholder = "<DEVICE_PASSWORD>";

bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool LetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool TSASetDevicePass::Acceptable(const std::string& password, const std::string& repeat) {
  if (password != repeat || Blank(password) || Blank(repeat)) return false;
  for (char c : password)
    if (!LetterOrDigit(c)) return false;
  return true;
}

std::string TSASetDevicePass::PasswordLine(const std::string& command,
                                           const std::string& password) {
  if (command.find(kPlaceholder) == std::string::npos) return command + " " + password;
  TComX line;
  line.AddLine(command);
  line.AddValue("DEVICE_PASSWORD", password);
  return line.Expand().at(0);
}

bool TSASetDevicePass::ConnectWithRetry() {
  TTelnet3& session = *Telnet3R;
  if (session.Connect(Params)) return true;
  std::string reply;
  if (session.SendCommand("sys atsh", reply)) return true;
  session.Disconnect(ExitCommand);
  return session.Connect(Params);
}

StepResult TSASetDevicePass::Work() {
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(55);
  TSetup& state = *Services().setup;
  if (!Acceptable(state.NewDevicePassword, state.NewDevicePasswordRepeat))
    return StepResult::Outcome("DeviceLoginPassError");
  if (!state.CurrentDevice || !Telnet3R || !XMLDevice)
    throw std::runtime_error("the console session is not set up");
  TDev& device = *state.CurrentDevice;
  NewPassword = state.NewDevicePassword;
  ExitCommand = "sys quit";
  XMLDevice->GetCommand("EXIT", "EXIT", ExitCommand);
  device.GetTelnetParams(Params);
  Params.TimeOut = kTimeoutMs;

  IStepWaits& waits = *Services().waits;
  TTelnet3& session = *Telnet3R;
  bool taken = false;
  if (ConnectWithRetry()) {
    Services().writeLog("Connected");
    std::string command = "sys password";
    XMLDevice->GetCommand("DEVICE_PASSWORD", "DEVICE_PASSWORD", command);
    const std::string line = PasswordLine(command, NewPassword);
    std::string reply;
    waits.Wait(100);
    taken = session.SendCommand(line, reply);
    waits.Wait(100);
    if (!taken) {
      if (session.Connect(Params)) taken = session.SendCommand(line, reply);
      waits.Wait(100);
    }
    if (taken) {
      Services().writeLog("Set password.");
      std::string reboot;
      // The device restarts and drops the session: no answer is expected.
      if (XMLDevice->GetCommand("SYS_REBOOT_AFTER_PASS", "SYS_REBOOT", reboot) && !reboot.empty())
        session.SendCommand(reboot, reply);
      waits.Wait(1000);
      device.Password = NewPassword;
    }
  }
  session.Disconnect(ExitCommand);
  if (taken) return StepResult::Outcome("Next");
  // The device keeps its password, and so does the record: later logins still work.
  Services().writeLog("The device password was not changed");
  return StepResult::Outcome("DeviceLoginPassError");
}
