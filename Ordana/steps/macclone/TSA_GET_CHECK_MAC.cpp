#include "Ordana/steps/macclone/TSA_GET_CHECK_MAC.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/CloneMacReader.h"

StepResult TSA_GET_CHECK_MAC::Work() {
  BlockingConsole console = OpenConsole(CloneLogin(1, kBeforeLoginMs));
  // A cancel while the step waited to log in ends it before it asks the device anything.
  if (Stopped()) return StepResult::None();
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  IStepWaits& waits = *Services().waits;
  const std::optional<std::string> mac = ReadDeviceCloneMac(console);
  if (!mac) {
    waits.Wait(200);
    return OutcomeThenClose(console, "Menu3", 0);
  }
  TSetup& state = *Services().setup;
  const TDev& device = Device();
  state.CloneMac = device.AdapterMac;
  state.DeviceWanMac = macclone::FormatMacDashes(*mac);
  // The clone MAC the device uses now: the "current" choice keeps it, and the result page names
  // it.
  state.CheckMac = macclone::FormatMacColons(*mac);
  waits.Wait(500);
  if (clonemac::IsZeroMac(*mac) || macclone::SameMac(*mac, device.AdapterMac))
    return OutcomeThenClose(console, "Menu2", 0);
  waits.Wait(200);
  return OutcomeThenClose(console, "Menu3", 0);
}
