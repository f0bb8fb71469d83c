#include "Ordana/steps/router/TSAGetParams.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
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
  TSetup& state = *Services().setup;
  TDev& device = Device();
  device.GetExitCommand(state, Devices().Models(), exitCommand_);
  const std::string& model = device.Model;
  if (model == "SALVANTO" || model == "SALVANTO 4G" || model == "SALVANTO LITE")
    return StepResult::Outcome(ReadByOvTel());
  return StepResult::Outcome(ReadByTelnet3());
}

std::string TSAGetParams::ReadByTelnet3() {
  TSetup& state = *Services().setup;
  BlockingConsole console = Consoles().OpenBlocking(
      Device(), 50000,
      {.attempts = 1, .retries = 1, .retryDelayMs = 1000, .exitCommand = exitCommand_});
  if (!console) {
    Services().writeLog(kNotAvailable);
    return "GetParamsError";
  }
  std::string reply;
  console.Send(state.SysAtshCommand, reply);
  ReadIdentification(reply, Device(), state);
  LoadReplyConstants(Devices().Models());
  // The device set-up goes on in this session.
  console.Keep();
  return "AlgorithmDeviceSetup";
}

std::string TSAGetParams::ReadByOvTel() {
  KestrumConsole console =
      OpenConsole({.attempts = 2, .retries = 1, .retryDelayMs = 500, .exitCommand = exitCommand_});
  if (!console) {
    console.Close();
    Services().writeLog(kNotAvailable);
    return "GetParamsError";
  }
  std::string reply;
  Send(console, "sys atsh", 20000, &reply);
  Take(reply, ReplyLabels.FirmwareVersion, Device().Firmware);
  return "AlgorithmDeviceSetup";
}
