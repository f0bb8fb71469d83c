#include "Ordana/steps/wifi/TSA_WAN_WLAN_WAD_CHECK.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"

StepResult TSA_WAN_WLAN_WAD_CHECK::Work() {
  StepServices& services = Services();
  if (!Pause(kRestartMs)) return StepResult::None();

  const TDev* device = services.setup->CurrentDevice;
  const std::string adapterId = device ? device->AdapterId : std::string();
  if (adapterId.empty()) {
    services.writeLog("WAD check: the PC adapter of the device is not known");
    return StepResult::Outcome("No");
  }
  // Only the adapter the device was found through is checked: another adapter's gateway says
  // nothing about the bridge.
  if (!RenewPcAdapterLease(adapterId)) {
    services.writeLog("WAD check: no PC adapter " + adapterId);
    return StepResult::Outcome("No");
  }
  if (Stopped()) return StepResult::None();

  const PcAdapterData adapter = TADS4::FindAdapterById(adapterId);
  if (adapter.InterfaceId.empty()) {
    services.writeLog("WAD check: the PC adapter " + adapterId + " is gone");
    return StepResult::Outcome("No");
  }
  services.writeLog("Ping: " + adapter.Gate);
  // An adapter without a gateway shows 0.0.0.0, which the PC would answer itself.
  if (!TSA_WAN_WLAN_CHECK_IP::IsHostAddress(adapter.Gate)) {
    services.writeLog("WAD check: the PC adapter has no gateway");
    return StepResult::Outcome("No");
  }
  return StepResult::Outcome(PingAddress(adapter.Gate) ? "Yes" : "No");
}
