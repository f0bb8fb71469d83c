#include "Ordana/steps/wifi/TSA_WAN_WLAN_GATE_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace {

// The lines that make the router a gateway into the network.
wan::WanPlan GatePlan(const TWLAN& network) {
  wan::WanPlan plan;
  wan::PlanValues& values = plan.values;
  const auto line = [&plan](const char* section, const std::string& key) {
    plan.lines.push_back({section, key, {}});
  };
  line("WAN_CLONE", "SYS_OPERATION_0");
  line("WLAN_COM1", "WLAN_ESSID");
  values.Set("SSID", network.Ssid);
  const std::string security = wifisummary::SecurityLineKey(network.Security, network.Key);
  if (!security.empty()) line("WLAN_COM1", security);
  values.Set("KEY", network.Key);
  line("WLAN_GATE", "CHID");
  values.Set("CHANNEL_ID", std::to_string(network.Channel));
  line("WLAN_GATE", "ON");
  return plan;
}

}  // namespace

std::vector<std::string> TSA_WAN_WLAN_GATE_SETUP::Render(const wan::WanPlan& plan) const {
  const wan::RenderedPlan rendered = wan::RenderWanPlan(plan, Lookup(IfMissing::Log));
  return rendered.lines;
}

StepResult TSA_WAN_WLAN_GATE_SETUP::Work() {
  TSetup& state = *Services().setup;
  if (!state.CurrentWlan)
    return LoggedOutcome("ConnectError",
                         "No Wi-Fi network was chosen for the gateway: nothing is set up");
  const TWLAN& network = *state.CurrentWlan;
  const bool off = network.Security == kUnknownSecurity;
  wifisummary::FillSummary(Services(), network.Security, network.Ssid, network.Key);
  // Every value goes through the model's lines before the router is touched.
  const auto gate =
      BuiltLines([&] { return off ? std::vector<std::string>() : Render(GatePlan(network)); },
                 "The Wi-Fi gateway settings");
  if (!gate) return StepResult::Outcome("ConnectError");

  BlockingConsole console =
      OpenConsole({.attempts = 1, .exitCommand = ExitCommand(), .progress = {}});
  if (!console) return LoggedOutcome("ConnectError", "No session for the Wi-Fi gateway set-up");
  // Once begun, the router takes the set-up whole.
  const SendPolicy whole = {.onCancel = OnCancel::Finish};
  const std::vector<std::string> reload = ModelLines("RELOAD", "RELOAD_BRIDGE", {}, IfMissing::Log);
  if (off) {
    Log("The network's security cannot be taken: the Wi-Fi gateway is switched off");
    std::vector<std::string> lines = ModelLines("WLAN_GATE", "OFF", {}, IfMissing::Log);
    lines.insert(lines.end(), reload.begin(), reload.end());
    SendLines(console, lines, whole);
    return StepResult::Outcome("OFF");
  }

  if (!console.Reopen())
    return LoggedOutcome("ConnectError", "No session for the Wi-Fi gateway set-up");
  if (!SendLines(console, *gate, {.onFailure = LineFailure::Stop, .onCancel = OnCancel::Finish}))
    return LoggedOutcome(
        "ConnectError",
        "The router did not answer a line of the Wi-Fi gateway: the rest is not sent");
  SendLines(console, reload, whole);
  console.Close();
  wifisummary::SaveParameterFile(Services());
  return StepResult::Outcome("Next");
}
