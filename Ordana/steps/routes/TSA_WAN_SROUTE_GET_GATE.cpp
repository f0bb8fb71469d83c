#include "Ordana/steps/routes/TSA_WAN_SROUTE_GET_GATE.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"
#include "Platform/net/Ipv4Address.h"

StepResult TSA_WAN_SROUTE_GET_GATE::Work() {
  TSetup& state = *Services().setup;
  const bool dynamicTunnel =
      state.WanType >= 1 && state.WanType <= 3 && !state.WanIpSettings.Static;
  if (!state.RoutesWanted || state.Routes.empty() || !dynamicTunnel)
    return StepResult::Outcome("Next");
  if (const std::optional<std::string> gate = LearnGate()) {
    state.WanIpSettings.Gate = *gate;
    Services().writeLog("The gateway of the static routes: " + *gate);
  }
  return StepResult::Outcome("Next");
}

std::optional<std::string> TSA_WAN_SROUTE_GET_GATE::LearnGate() {
  {
    BlockingConsole console = LoginOnce();
    if (!console) {
      Services().writeLog("No login to learn the routes' gateway: the gateway stays as it was");
      return std::nullopt;
    }
    std::vector<std::string> lines;
    for (const auto& [section, key] : {std::pair{"DNS", "AUTO"}, std::pair{"ETHERNET", "DYNAMIC"},
                                       std::pair{"RELOAD", "RELOAD_WAN"}})
      for (std::string& line : ModelLines(section, key)) lines.push_back(std::move(line));
    SendLines(console, lines, RoutePolicy());
    Services().writeLog("Telnet3: reload");
  }
  std::optional<BlockingConsole> console = LoginWithPauses("learn the routes' gateway");
  if (!console) return std::nullopt;
  const SentLines sent = SendLines(*console, ModelLines("SROUTE", "STATUS"), RoutePolicy());
  const std::string& listing = sent.lastReply;
  if (!sent || listing.empty()) {
    Services().writeLog("No route listing: the gateway stays as it was");
    return std::nullopt;
  }
  const std::string gate = routes::ParseLastRouteLine(listing);
  if (!platform::net::Ipv4Address::Parse(gate)) {
    Services().writeLog("The route listing's last line names no gateway address (\"" + gate +
                        "\"): the gateway stays as it was");
    return std::nullopt;
  }
  return gate;
}
