/*
 * Clears the route list and RoutesWanted, which the writers test, then goes on.
 */
#include "Ordana/steps/routes/TSA_WAN_NO_SROUTE.h"

#include "Ordana/engine/TSetup.h"

StepResult TSA_WAN_NO_SROUTE::Work() {
  TSetup& state = *Services().setup;
  state.Routes.clear();
  state.RoutesWanted = false;
  return StepResult::Outcome("Next");
}
