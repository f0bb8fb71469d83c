/*
 * Routes the scenario by the current device's Status: 7 or 8 lead to "Password", any other status
 * to "Next".
 */
#include "Ordana/steps/search/TSA_CheckIdentedDevice.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TSA_CheckIdentedDevice::Decide(TSetup& state, const DecisionStores&) const {
  // A decision with no current device throws instead of answering.
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  const int32_t status = state.CurrentDevice->Status;
  return status == 7 || status == 8 ? "Password" : "Next";
}
