/*
 * Copies the current device's AdapterMac into CloneMac, marks source 0, and answers Next; throws
 * when no device is current.
 */
#include "Ordana/steps/macclone/TSA_MAC_PC.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TSA_MAC_PC::Decide(TSetup& state, const DecisionStores&) const {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  state.CloneMac = state.CurrentDevice->AdapterMac;
  state.MacSource = 0;
  return "Next";
}
