/*
 * Looks for the gateway's MAC on the PC interface recorded for it, logging each scan line; when
 * the MAC is found, the device record moves to that address and the outcome is On.
 */
#include "Ordana/steps/gateway/TVOG_SA_CHECK_ETHERNET.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/steps/shared/AdapterInterface.h"

StepResult TVOG_SA_CHECK_ETHERNET::Work() {
  const TDev& device = Device();
  const std::optional<std::string> found = sipadapter::ScanForDeviceMac(
      device.AdapterId, device.MAC, [this](const std::string& line) { Log(line); });
  if (Stopped()) return LoggedStop("while the gateway was looked for");
  if (!found) return LoggedOutcome("Off", "The gateway's MAC was not found on the PC's network");
  DeviceMovedTo(*found);
  return StepResult::Outcome("On");
}
