/*
 * Puts CurrentRoute into Routes. A new route goes in as a copy at the end, and an edited one has
 * its Net and Bits written into the entry at CurrentRouteIndex.
 */
#include "Ordana/steps/routes/TSA_WAN_SROUTE_SAVE.h"

#include <memory>

#include "Ordana/engine/TSetup.h"

StepResult TSA_WAN_SROUTE_SAVE::Work() {
  TSetup& state = *Services().setup;
  if (!state.CurrentRoute) {
    Services().writeLog("No route to save: the route list stays as it is");
    return StepResult::Outcome("Next");
  }
  const TSRoute& route = *state.CurrentRoute;
  if (!route.Edited) {
    // A copy is stored, so later changes to CurrentRoute do not reach the list.
    state.Routes.push_back(std::make_unique<TSRoute>(route));
    return StepResult::Outcome("Next");
  }
  const int32_t index = state.CurrentRouteIndex;
  if (index < 0 || index >= static_cast<int32_t>(state.Routes.size()) || !state.Routes[index]) {
    // The log counts positions from one: index 2 reads "route 3".
    Services().writeLog("The edited route " + std::to_string(index + 1) +
                        " is no longer in the list: nothing is changed");
    return StepResult::Outcome("Next");
  }
  state.Routes[index]->Net = route.Net;
  state.Routes[index]->Bits = route.Bits;
  return StepResult::Outcome("Next");
}
