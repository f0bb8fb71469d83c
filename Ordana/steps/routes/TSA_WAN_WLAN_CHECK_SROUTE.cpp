/*
 * Judges the route made on the route page before it is saved, and sets RouteCheckFailed only when
 * it fails.
 */
#include "Ordana/steps/routes/TSA_WAN_WLAN_CHECK_SROUTE.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"

StepResult TSA_WAN_WLAN_CHECK_SROUTE::Work() {
  TSetup& state = *Services().setup;
  // Reset first, so a failure from an earlier check does not remain.
  state.RouteCheckFailed = false;
  const bool passes =
      state.CurrentRoute && !state.CurrentRoute->Net.empty() && !state.CurrentRoute->Bits.empty() &&
      !routes::RepeatsAnEntry(state.Routes, *state.CurrentRoute) &&
      !routes::IsDeviceLan(state.CurrentRoute->Net) && IsValidNetmask(state.CurrentRoute->Bits) &&
      state.CurrentRoute->Net == state.RouteAddressEntry;
  if (passes) return StepResult::Outcome("OK");
  state.RouteCheckFailed = true;
  return StepResult::Outcome("Error");
}
