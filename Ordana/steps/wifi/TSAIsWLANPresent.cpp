/*
 * Answers "Present" when the current device's model has at least one Wi-Fi interface, else
 * "Absent".
 */
#include "Ordana/steps/wifi/TSAIsWLANPresent.h"

#include <stdexcept>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TSAIsWLANPresent::Decide(TSetup& state, const DecisionStores&) const {
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  return state.CurrentDevice->Device.NUM_WIFI > 0 ? "Present" : "Absent";
}
