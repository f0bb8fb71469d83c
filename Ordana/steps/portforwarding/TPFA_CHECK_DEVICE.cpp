/*
 * Decides "ON" only when a current device is set and its record has PORT_FORWARDING set.
 */
#include "Ordana/steps/portforwarding/TPFA_CHECK_DEVICE.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

std::string TPFA_CHECK_DEVICE::Decide(TSetup& state, const DecisionStores&) const {
  return state.CurrentDevice && state.CurrentDevice->Device.PORT_FORWARDING ? "ON" : "OFF";
}
