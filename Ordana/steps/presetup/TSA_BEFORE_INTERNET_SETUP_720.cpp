#include "Ordana/steps/presetup/TSA_BEFORE_INTERNET_SETUP_720.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/BusyEventSession.h"
#include "Ordana/steps/shared/CloneMacReader.h"

StepResult TSA_BEFORE_INTERNET_SETUP_720::Work() {
  const auto log = [this](const std::string& text) { Services().writeLog(text); };
  busysession::CloseBusySession(Devices().Events(), ExitCommand(), *Services().waits, log);
  if (ReadMacAndReset()) {
    Services().waits->Wait(kResetMs);
    TDev& device = Device();
    device.IP = Services().addresses.factory;
    device.Password = Services().setup->FactoryPassword;
  } else {
    Services().writeLog("No reset was sent: the later logins use the device record as it is");
  }
  return StepResult::Outcome(LeaveClientMode() ? "Next" : "DeviceNotPresent");
}

bool TSA_BEFORE_INTERNET_SETUP_720::ReadMacAndReset() {
  TSetup& state = *Services().setup;
  BlockingConsole console = OpenConsole({.attempts = 3,
                                         .waitBeforeMs = kBeforeLoginMs,
                                         .webLogout = true,
                                         .exitCommand = ExitCommand()});
  if (!console) return false;
  Services().writeLog("Connected");
  state.CheckMac = clonemac::ReadCloneMac(console.Session(), Devices().Models());
  const std::string reset = ModelCommand("SYS_RESET", "SYS_RESET").value_or("");
  if (reset.empty()) {
    Services().writeLog("The model has no reset command: nothing is reset");
    console.Close();
    Services().writeLog("Disconnected");
    return false;
  }
  // The device restarts on the line and drops the session: the line is sent once, never again
  // on the device coming back.
  std::string reply;
  console->SendCommand(reset, reply);
  console->SendExit(reset);
  console.Close();
  Services().writeLog("Disconnected");
  return true;
}

bool TSA_BEFORE_INTERNET_SETUP_720::LeaveClientMode() {
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = kLaterLogins - 1,
                                         .retryDelayMs = kBetweenLoginsMs,
                                         .waitBeforeMs = kBetweenLoginsMs,
                                         .exitCommand = ExitCommand()});
  if (!console) return false;
  Services().writeLog("Connected");
  std::string reply;
  const std::string mode = ModelCommand("WLAN_GATE", "MODE").value_or("");
  const std::string client = ModelCommand("CH_INTERNET_ANSWER", "WLAN_MODE_CLIENT").value_or("");
  if (!mode.empty() && console->SendCommand(mode, reply) && !client.empty() &&
      reply.find(client) != std::string::npos) {
    Services().writeLog("The router is a Wi-Fi client: it goes back to router mode");
    for (const std::string& line : {ModelCommand("WAN_CLONE", "SYS_OPERATION_0").value_or(""),
                                    ModelCommand("RELOAD", "RELOAD").value_or("")})
      if (!line.empty()) console->SendCommand(line, reply);
  }
  console.Close();
  Services().writeLog("Disconnected");
  return true;
}
