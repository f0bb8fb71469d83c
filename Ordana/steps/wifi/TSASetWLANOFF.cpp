#include "Ordana/steps/wifi/TSASetWLANOFF.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASetWLANOFF::Work() {
  TSetup& state = *Services().setup;
  state.WlanOff = true;
  if (state.NeedFirmwareUpdate) return StepResult::Outcome("Next");
  Session();
  const std::vector<std::string> lines = Devices().Commands().AddCommands("WLAN", "OFF");
  if (lines.empty()) {
    Services().writeLog("No command WLAN/OFF for " + state.Model + ": nothing to send");
    return StepResult::Outcome(
        AddedOutcome("DeviceNotSupported", FailureOutcome(), "the model has no command for it"));
  }
  if (!SendBatch(lines, [this] { End("Next"); }))
    return StepResult::Outcome(AddedOutcome("DeviceNotResponse", NoAnswerOutcome(),
                                            "Wi-Fi off: the lines could not be sent"));
  return StepResult::Later();
}
