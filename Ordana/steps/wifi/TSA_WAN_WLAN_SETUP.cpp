#include "Ordana/steps/wifi/TSA_WAN_WLAN_SETUP.h"

#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/JoinPlans.h"

wan::CommandLookup TSA_WAN_WLAN_SETUP::Commands() const {
  return joinplans::WithFactoryClone(Lookup(IfMissing::Log));
}

void TSA_WAN_WLAN_SETUP::Reload(BlockingConsole& console) {
  std::string reply;
  // The router may hang up as it reloads: its answer tells nothing.
  if (const std::optional<std::string> reload = ModelCommand("RELOAD", "RELOAD", IfMissing::Log))
    console.Send(*reload, reply);
}

uplinkroutes::Router TSA_WAN_WLAN_SETUP::RouterOf(BlockingConsole& console) {
  return {.reload = [this, &console] { Reload(console); },
          .reopen = [&console] { return console.Reopen(); },
          .close = [&console] { console.Close(); },
          .command =
              [this, &console](const std::string& section, const std::string& key) {
                return SendModelCommand(console, section, key, {}, kWhole);
              },
          .send =
              [this, &console](const std::vector<std::string>& lines) {
                return SendLines(console, lines, kWhole);
              },
          .lookup = Commands(),
          .pause = [this](int ms) { return Pause(ms); },
          .log = [this](const std::string& text) { Log(text); }};
}

StepResult TSA_WAN_WLAN_SETUP::Work() {
  TSetup& state = *Services().setup;
  // The result page names only the routes and the NAT line this set-up writes.
  wan::ForgetWrittenRoutes(state);
  const TWLAN* network = ChosenNetwork("the uplink");
  if (!network) return StepResult::Outcome("ConnectError");
  // Every value goes through the model's lines before the router is touched: a value no console
  // line can take stops the set-up with nothing changed.
  const auto batches = BuiltLines(
      [&] {
        joinplans::CheckNetworkKey(*network, Lookup());
        std::vector<std::string> link =
            wan::RenderWanPlan(joinplans::LinkPlan(state, *network), Commands()).lines;
        std::vector<std::string> connection =
            wan::RenderWanPlan(wan::MakeUplinkPlan(state), Commands()).lines;
        wan::WanPlan routes;
        wan::AddRouteLines(routes, state, state.WanIpSettings.Gate);
        wan::RenderWanPlan(routes, Lookup());
        return std::pair(std::move(link), std::move(connection));
      },
      "The Wi-Fi uplink settings");
  if (!batches) return RefusedBeforeWrite("ConnectError", "Nothing was written to the router");
  const auto& [link, connection] = *batches;
  if (wifisummary::SecurityLineKey(network->Security, network->Key).empty())
    Log("The network's security (" + std::to_string(network->Security) +
        ") has no console line: none is sent");

  BlockingConsole console = OpenSetupConsole();
  if (!console) return LoggedOutcome("ConnectError", "No session for the Wi-Fi uplink set-up");
  // From the first batch on the router takes the set-up whole, its reload and restart included: a
  // stop asked meanwhile waits for the end.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::WifiUplink, {network->Ssid});
  if (!SendWhole(console, link, "the Wi-Fi link")) return StepResult::Outcome("ConnectError");
  if (wifisummary::ResetsCloneMac(link)) wifisummary::NoteFactoryCloneMac(state);

  if (!uplinkroutes::SetUp(RouterOf(console), state)) return StepResult::Outcome("ConnectError");

  if (!console.Reopen())
    return LoggedOutcome("ConnectError",
                         "No session for the Internet connection over the Wi-Fi uplink");
  // The routes went out in their own batch: each is sent once.
  if (!SendWhole(console, connection, "the Internet connection"))
    return StepResult::Outcome("ConnectError");
  // The closing lines went out with the connection: the page names the one that switched the NAT.
  state.ResultNat = wan::ClosingNatLine(wan::MakeUplinkPlan(state), Lookup());

  // Cut waits end early; the router still reloads into its new settings.
  Services().waits->Wait(kBeforeReloadMs);
  Reload(console);
  Chain().Written(ChainWrite::WifiUplink);
  Services().waits->Wait(kAfterReloadMs);
  PostUsageReport(StatReport::kWlan);
  return StepResult::Outcome("OK");
}
