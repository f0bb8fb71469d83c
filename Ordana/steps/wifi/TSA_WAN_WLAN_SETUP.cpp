#include "Ordana/steps/wifi/TSA_WAN_WLAN_SETUP.h"

#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The lines that make the router a client of the network.
wan::WanPlan LinkPlan(const TSetup& state, const TWLAN& network) {
  wan::WanPlan plan;
  wan::PlanValues& values = plan.values;
  const auto line = [&plan](const char* section, const std::string& key) {
    plan.lines.push_back({section, key, {}});
  };
  line("WLAN_AP", "PRECOM");
  values.Set("NUM_OPERATION", "1");
  line("WLAN_COM1", "WLAN_BAND");
  values.Set("BAND", wifisummary::BandValue(network.Band));
  line("WLAN_COM1", "WLAN_ESSID");
  values.Set("SSID", network.Ssid);
  // A security the router has no line for sends none.
  const std::string security = wifisummary::SecurityLineKey(network.Security, network.Key);
  if (!security.empty()) line("WLAN_COM1", security);
  values.Set("KEY", network.Key);
  line("WAN_CLONE", "WAN_CLONE");
  const TWLAN_IP& ip = state.WanIpSettings;
  if (ip.Static) {
    line("WLAN_COM2", "WLAN_STATIC");
    values.Set("WAN_IP", ip.Ip);
    values.Set("WAN_MASK", ip.Mask);
    values.Set("WAN_GATE", ip.Gate);
  }
  return plan;
}

}  // namespace

std::vector<std::string> TSA_WAN_WLAN_SETUP::Render(const wan::WanPlan& plan) const {
  const wan::RenderedPlan rendered =
      wan::RenderWanPlan(plan, [this](const std::string& section, const std::string& key) {
        std::optional<std::string> text = ModelCommand(section, key, IfMissing::Log);
        if (text && section == "WAN_CLONE" && key == "WAN_CLONE")
          *text += std::string(" ") + wifisummary::kFactoryCloneMac;
        return text;
      });
  return rendered.lines;
}

void TSA_WAN_WLAN_SETUP::Reload(BlockingConsole& console) {
  std::string reply;
  // The router may hang up as it reloads: its answer tells nothing.
  if (const std::optional<std::string> reload = ModelCommand("RELOAD", "RELOAD", IfMissing::Log))
    console.Send(*reload, reply);
}

bool TSA_WAN_WLAN_SETUP::LearnGate(BlockingConsole& console, std::string& gate) {
  Reload(console);
  console.Close();
  // A cut wait ends early; the set-up goes on.
  Services().waits->Wait(kBeforeRouteLoginMs);
  if (!console.Reopen()) {
    Log("No session after the reload to read the router's routes");
    return false;
  }
  for (int query = 1;; ++query) {
    const SentLines sent = SendModelCommand(console, "SROUTE", "STATUS", {}, kWhole);
    if (!sent) {
      Log("The router did not answer the query of its routes");
      return false;
    }
    const wan::RouteLine last = wan::LastRouteLine(sent.lastReply);
    Log("Telnet3 Destination=" + last.destination + ", Gate=" + last.gateway);
    gate = last.gateway;
    // The default route through a gateway: the connection is up.
    if (Contains(last.destination, "0.0.0.0") && !Contains(last.gateway, "0.0.0.0")) return true;
    if (query == kRouteQueries) return true;
    if (!Pause(kRouteQueryPauseMs)) {
      Log("Stopped: the router's routes are not read again");
      return true;
    }
  }
}

bool TSA_WAN_WLAN_SETUP::RoutesListed(BlockingConsole& console) {
  if (!console.Reopen()) {
    Log("No session to read the router's routes: they are written");
    return false;
  }
  const SentLines sent = SendModelCommand(console, "SROUTE", "STATUS", {}, kWhole);
  console.Close();
  const bool listed = sent && wan::ListsRoutes(sent.lastReply, wan::kRouterLan, wan::kRouterWan);
  if (listed) Log("The router lists the routes already: none are written");
  return listed;
}

bool TSA_WAN_WLAN_SETUP::WriteRoutes(BlockingConsole& console, const std::string& gate,
                                     std::vector<std::string>& written) {
  if (!console.Reopen()) {
    Log("No session to write the static routes: none is written");
    return true;
  }
  if (!SendModelCommand(console, "SROUTE", "CLEAR_ALL", {}, kWhole)) return false;
  wan::WanPlan routes;
  wan::AddRouteLines(routes, *Services().setup, gate);
  for (const std::string& leftOut : routes.leftOut) Log(leftOut);
  const std::vector<std::string> lines = Render(routes);
  if (!SendLines(console, lines, kWhole)) return false;
  // A model without the route line wrote none.
  if (!lines.empty()) written = wan::PlannedRoutes(routes);
  return true;
}

StepResult TSA_WAN_WLAN_SETUP::Work() {
  TSetup& state = *Services().setup;
  // The result page names only the routes and the NAT line this set-up writes.
  state.ResultRoutes.clear();
  state.ResultNat.clear();
  if (!state.CurrentWlan)
    return LoggedOutcome("ConnectError",
                         "No Wi-Fi network was chosen for the uplink: nothing is set up");
  const TWLAN& network = *state.CurrentWlan;
  // Every value goes through the model's lines before the router is touched: a value no console
  // line can take stops the set-up with nothing changed.
  const auto batches = BuiltLines(
      [&] {
        std::vector<std::string> link = Render(LinkPlan(state, network));
        std::vector<std::string> connection = Render(wan::MakeUplinkPlan(state));
        wan::WanPlan routes;
        wan::AddRouteLines(routes, state, state.WanIpSettings.Gate);
        wan::RenderWanPlan(routes, Lookup());
        return std::pair(std::move(link), std::move(connection));
      },
      "The Wi-Fi uplink settings");
  if (!batches) return StepResult::Outcome("ConnectError");
  const auto& [link, connection] = *batches;
  if (wifisummary::SecurityLineKey(network.Security, network.Key).empty())
    Log("The network's security (" + std::to_string(network.Security) +
        ") has no console line: none is sent");

  BlockingConsole console =
      OpenConsole({.attempts = 1, .exitCommand = ExitCommand(), .progress = {}});
  if (!console) return LoggedOutcome("ConnectError", "No session for the Wi-Fi uplink set-up");
  if (!SendLines(console, link, kWhole))
    return LoggedOutcome(
        "ConnectError", "The router did not answer a line of the Wi-Fi link: the rest is not sent");
  if (wifisummary::ResetsCloneMac(link)) wifisummary::NoteFactoryCloneMac(state);

  const bool routesWanted = state.RoutesWanted && !state.Routes.empty();
  std::string gate = state.WanIpSettings.Gate;
  if (routesWanted && !state.WanIpSettings.Static && state.WanType >= 1 && state.WanType <= 3) {
    if (!LearnGate(console, gate))
      return LoggedOutcome("ConnectError", "The provider's gateway is not learnt");
    if (wan::IsGatewayAddress(gate)) state.WanIpSettings.Gate = gate;
  }
  if (routesWanted) {
    if (!wan::IsGatewayAddress(gate))
      Log("No gateway for the static routes (\"" + gate + "\"): none is written");
    else if (!RoutesListed(console) && !WriteRoutes(console, gate, state.ResultRoutes))
      return LoggedOutcome("ConnectError",
                           "The router did not answer while the static routes were written");
  }

  if (!console.Reopen())
    return LoggedOutcome("ConnectError",
                         "No session for the Internet connection over the Wi-Fi uplink");
  // The routes went out in their own batch: each is sent once.
  if (!SendLines(console, connection, kWhole))
    return LoggedOutcome(
        "ConnectError",
        "The router did not answer a line of the Internet connection: the rest is not "
        "sent");
  // The closing lines went out with the connection: the page names the one that switched the NAT.
  state.ResultNat = wan::ClosingNatLine(wan::MakeUplinkPlan(state), Lookup());

  // Cut waits end early; the router still reloads into its new settings.
  Services().waits->Wait(kBeforeReloadMs);
  Reload(console);
  Services().waits->Wait(kAfterReloadMs);
  PostUsageReport(StatReport::kWlan);
  return StepResult::Outcome("OK");
}
