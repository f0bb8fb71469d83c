#include "Ordana/steps/macclone/TSA_CHECK_WAN_LINK_STATUS.h"

#include "Ordana/steps/shared/CloneMacReader.h"

StepResult TSA_CHECK_WAN_LINK_STATUS::Work() {
  BlockingConsole console = OpenConsole(CloneLogin(kLogins, kBeforeLoginMs));
  // A cancel while the step waited to log in ends it before it asks the device anything.
  if (Stopped()) return StepResult::None();
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  std::string outcome = "OFF";
  if (!CableOut(console)) {
    const std::optional<std::string> mac = ReadDeviceCloneMac(console);
    outcome = !mac || clonemac::IsZeroMac(*mac) ? "ON" : "ON_BUT_CLONE";
  }
  return OutcomeThenClose(console, outcome, kBeforeCloseMs);
}

bool TSA_CHECK_WAN_LINK_STATUS::CableOut(BlockingConsole& console) {
  // The first answer of some firmware is stale: the second one counts.
  const Cable cable = ReadCable(console, {.reads = 2, .logMissing = false, .logReplies = false});
  if (!cable.asked) Log("The model has no cable query: the cable is taken as plugged in");
  return !cable.linked;
}
