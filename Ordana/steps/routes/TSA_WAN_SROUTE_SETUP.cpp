/*
 * Writes the route list only when routes are wanted and the list is not empty. The gateway is
 * checked first, each unwritable route is dropped with a log line, and every line is made before
 * one paused login sends them.
 */
#include "Ordana/steps/routes/TSA_WAN_SROUTE_SETUP.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"

StepResult TSA_WAN_SROUTE_SETUP::Work() {
  const TSetup& state = *Services().setup;
  if (state.RoutesWanted && !state.Routes.empty()) WriteRoutes();
  return StepResult::Outcome("Next");
}

void TSA_WAN_SROUTE_SETUP::WriteRoutes() {
  const TSetup& state = *Services().setup;
  const std::string& gate = state.WanIpSettings.Gate;
  if (const std::optional<std::string> refused = wan::GatewayRefused(gate)) {
    Log(*refused);
    return;
  }
  std::vector<std::string> leftOut;
  const std::vector<const TSRoute*> routes = wan::WritableRoutes(state.Routes, leftOut);
  for (const std::string& why : leftOut) Log(why);
  // The lines are made before the login, so a value the console cannot take sends nothing.
  std::vector<std::string> lines;
  try {
    // The clear comes first, then one ADD group per route with the route's address, its Bits as
    // the mask and the shared gateway.
    lines = ModelLines("SROUTE", "CLEAR_ALL");
    for (const TSRoute* route : routes)
      for (std::string& line : ModelLines(
               "SROUTE", "ADD",
               {{"SROUTE_IP", route->Net}, {"SROUTE_MASK", route->Bits}, {"SROUTE_GATE", gate}}))
        lines.push_back(std::move(line));
  } catch (const CommandValueError& e) {
    Log(std::string("No static route is written: ") + e.what());
    return;
  }
  // The pause runs only when a login succeeded and the lines went out.
  if (SendAfterLogin("write the static routes", lines)) Services().waits->Wait(kAfterExitMs);
}
