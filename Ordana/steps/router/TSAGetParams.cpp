#include "Ordana/steps/router/TSAGetParams.h"

#include "Ordana/engine/IMainView.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"

#include <stdexcept>

namespace {

const char* const kNotAvailable = "[017] Device information not available (device setup).";

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A value read from the reply replaces the field only when there is one: a label on the last
// line, without its line end, must not blank what the search found.
void Take(const std::string& reply, const std::string& label, std::string& field) {
  std::string value;
  if (!label.empty() && TSAGetParams::ExtractLabelValue(reply, label, value) && !value.empty())
    field = value;
}

}  // namespace

bool TSAGetParams::ExtractLabelValue(const std::string& reply, const std::string& label,
                                     std::string& value) {
  const auto at = reply.find(label);
  if (at == std::string::npos) return false;
  const auto start = at + label.size();
  // A value ends with its line, whichever line end the device uses.
  const auto end = reply.find_first_of("\r\n", start);
  const std::string taken =
      end == std::string::npos ? std::string() : reply.substr(start, end - start);
  value = TrimBlanks(taken);
  return true;
}

void TSAGetParams::ReadIdentification(const std::string& reply, TDev& device, TSetup& state) {
  for (const std::string* label :
       {&ReplyLabels.RasVersion, &ReplyLabels.OsVersion, &ReplyLabels.FirmwareVersion}) {
    std::string value;
    if (!label->empty() && ExtractLabelValue(reply, *label, value) && !value.empty()) {
      device.Firmware = value;
      break;
    }
  }
  Take(reply, ReplyLabels.BootbaseVersion, state.BootbaseVersion);
  Take(reply, ReplyLabels.RomFileVersion, state.RomFileVersion);
  Take(reply, ReplyLabels.RomFileChecksum, state.RomFileChecksum);
  Take(reply, ReplyLabels.FirmwareChecksum, state.RasChecksum);
}

StepResult TSAGetParams::Work() {
  StepServices& svc = Services();
  if (svc.view) svc.view->SetGaugeMax(50);
  TSetup& state = *svc.setup;
  if (!state.CurrentDevice || !XMLDevice) throw std::runtime_error("no identified device");
  state.CurrentDevice->GetExitCommand(state, *XMLDevice, exitCommand_);
  const std::string& model = state.CurrentDevice->Model;
  if (model == "SALVANTO" || model == "SALVANTO 4G" || model == "SALVANTO LITE")
    return StepResult::Outcome(ReadByOvTel());
  return StepResult::Outcome(ReadByTelnet3());
}

std::string TSAGetParams::ReadByTelnet3() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  if (!Telnet3R) throw std::runtime_error("the console session is not set up");
  TTelnet3R& session = *Telnet3R;
  state.CurrentDevice->GetTelnetParams(params_);
  params_.TimeOut = 50000;
  bool connected = session.Connect(params_);
  if (!connected) {
    session.Disconnect(exitCommand_);
    svc.waits->Wait(1000);
    connected = session.Connect(params_);
  }
  if (!connected) {
    session.Disconnect(exitCommand_);
    svc.writeLog(kNotAvailable);
    return "GetParamsError";
  }
  std::string reply;
  session.SendCommand(state.SysAtshCommand, reply);
  ReadIdentification(reply, *state.CurrentDevice, state);
  LoadReplyConstants(*XMLDevice);
  return "AlgorithmDeviceSetup";
}

std::string TSAGetParams::ReadByOvTel() {
  StepServices& svc = Services();
  TSetup& state = *svc.setup;
  if (!OvTel) throw std::runtime_error("the console session is not set up");
  TOvTel& session = *OvTel;
  TDev& device = *state.CurrentDevice;
  session.SetOnProgress(nullptr);
  session.SetHost(device.IP);
  session.SetPassword(device.Password);
  if (session.Connect(2, exitCommand_) != 0) {
    session.Disconnect();
    svc.waits->Wait(500);
    if (session.Connect(2, exitCommand_) != 0) {
      session.Disconnect();
      svc.writeLog("Disconnected");
      svc.writeLog(kNotAvailable);
      return "GetParamsError";
    }
  }
  std::string reply;
  session.SendCommandReply("sys atsh", 20000, reply);
  svc.writeLog(reply);
  Take(reply, ReplyLabels.FirmwareVersion, device.Firmware);
  session.Disconnect();
  svc.writeLog("Disconnected");
  return "AlgorithmDeviceSetup";
}
