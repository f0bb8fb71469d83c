/*
 * Restarts the WAN side over one console, then reads the route listing over a second, paused
 * login. Both happen only for a dynamic tunnel with routes wanted, and only a listed address
 * replaces the gateway.
 */
#include "Ordana/steps/routes/TSA_WAN_SROUTE_GET_GATE.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"

StepResult TSA_WAN_SROUTE_GET_GATE::Work() {
  TSetup& state = *Services().setup;
  // WanType 1 to 3 without a static address counts as dynamic, e.g. WanType 2 with Static false.
  const bool dynamicTunnel =
      state.WanType >= 1 && state.WanType <= 3 && !state.WanIpSettings.Static;
  if (!state.RoutesWanted || state.Routes.empty() || !dynamicTunnel)
    return StepResult::Outcome("Next");
  if (const std::optional<std::string> gate = LearnGate()) {
    state.WanIpSettings.Gate = *gate;
    Log("The gateway of the static routes: " + *gate);
  }
  return StepResult::Outcome("Next");
}

std::optional<std::string> TSA_WAN_SROUTE_GET_GATE::LearnGate() {
  {
    BlockingConsole console = LoginOnce();
    if (!console) {
      Log("No login to learn the routes' gateway: the gateway stays as it was");
      return std::nullopt;
    }
    SendLines(console,
              ModelLinesOf({{"DNS", "AUTO"}, {"ETHERNET", "DYNAMIC"}, {"RELOAD", "RELOAD_WAN"}}),
              RoutePolicy());
    Log("Telnet3: reload");
  }
  const std::optional<SentLines> sent =
      SendAfterLogin("learn the routes' gateway", ModelLines("SROUTE", "STATUS"));
  if (!sent) return std::nullopt;
  // A SentLines that tests false gives an empty listing, which GateOfListing refuses with its
  // reason.
  const routes::ListedGate listed = routes::GateOfListing(*sent ? sent->lastReply : std::string());
  if (!listed.gate) Log(listed.why);
  return listed.gate;
}
