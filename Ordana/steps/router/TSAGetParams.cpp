#include "Ordana/steps/router/TSAGetParams.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/ReplyText.h"

namespace {

const char* const kNotAvailable = "[017] Device information not available (device setup).";

// A value read from the reply replaces the field only when there is one: a label on the last
// line, without its line end, must not blank what the search found.
bool Take(const std::string& reply, const std::string& label, std::string& field) {
  return replytext::TakeValue(reply, label, replytext::LineEnd::Required, field);
}

}  // namespace

bool TSAGetParams::ExtractLabelValue(const std::string& reply, const std::string& label,
                                     std::string& value) {
  const auto found = replytext::ValueAfter(reply, label, replytext::LineEnd::Required);
  if (found) value = *found;
  return found.has_value();
}

void TSAGetParams::ReadIdentification(const std::string& reply, const ReplyLabelTexts& labels,
                                      TDev& device, TSetup& state) {
  for (const std::string* label : {&labels.RasVersion, &labels.OsVersion, &labels.FirmwareVersion})
    if (Take(reply, *label, device.Firmware)) {
      device.FirmwareUnconfirmed.clear();  // the device named its version
      break;
    }
  Take(reply, labels.BootbaseVersion, state.BootbaseVersion);
  Take(reply, labels.RomFileVersion, state.RomFileVersion);
  Take(reply, labels.RomFileChecksum, state.RomFileChecksum);
  Take(reply, labels.FirmwareChecksum, state.RasChecksum);
}

StepResult TSAGetParams::Work() {
  TSetup& state = *Services().setup;
  TDev& device = Device();
  device.GetExitCommand(state, Devices().Models(), exitCommand_);
  const std::string& model = device.Model;
  if (IsSalvantoFamily(model)) return StepResult::Outcome(ReadByOvTel());
  return StepResult::Outcome(ReadByTelnet3());
}

std::string TSAGetParams::ReadByTelnet3() {
  TSetup& state = *Services().setup;
  BlockingConsole console = Consoles().OpenBlocking(
      Device(), 50000,
      {.attempts = 1, .retries = 1, .retryDelayMs = 1000, .exitCommand = exitCommand_});
  if (!console) {
    Log(kNotAvailable);
    return "GetParamsError";
  }
  std::string reply;
  {
    // The menu's way to the prompt and "sys atsh": the step only reads.
    const Reading reading(*this);
    console.Send(state.SysAtshCommand, reply);
  }
  ReadIdentification(reply, Devices().ReplyLabels(), Device(), state);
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
    Log(kNotAvailable);
    return "GetParamsError";
  }
  std::string reply;
  Read(console, "sys atsh", 20000, &reply);
  if (Take(reply, Devices().ReplyLabels().FirmwareVersion, Device().Firmware))
    Device().FirmwareUnconfirmed.clear();  // the device named its version
  return "AlgorithmDeviceSetup";
}
