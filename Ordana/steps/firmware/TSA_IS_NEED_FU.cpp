/*
 * Decides whether the firmware update runs now and, when it does not, which branch the device
 * takes, by its address and wireless mode.
 */
#include "Ordana/steps/firmware/TSA_IS_NEED_FU.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"

#include <stdexcept>
#include <utility>

namespace {

constexpr const char* kFactoryAddress = "192.168.1.1";

}  // namespace

std::string TSA_IS_NEED_FU::Decide(TSetup& state, const DecisionStores& stores) const {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  TDev& device = *state.CurrentDevice;
  device.SearchFirmware = device.Firmware;
  const bool chosen = state.UpdateFirmwareChosen && !state.UpdateFirmware.empty();
  // The user's choice to keep the firmware stands: the update and its factory reset are declined.
  const bool kept = std::exchange(state.UpdateFirmwareKept, false);
  // CheckFirmware runs only when no update was chosen, and only after the image folders were
  // found.
  if (!kept && FirmwareFoldersPresent(QString::fromStdString(state.ProgramDir)) &&
      (chosen || device.CheckFirmware(state, stores.Models()) == 0))
    return "YES";
  // A device still at the factory address always gets "NO", whatever its wireless mode.
  if (device.IP != kFactoryAddress) {
    if (device.WirelessMode == 1) return "NO_AP";
    if (device.WirelessMode == 2) return "NO_BRIDGE";
  }
  return "NO";
}
