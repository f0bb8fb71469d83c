/*
 * Work checks the chosen network and fills the summary, then builds the gateway lines through
 * BuiltLines before opening any session. It then sends either the off lines or the gateway lines,
 * each followed by the bridge reload.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_GATE_SETUP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/JoinPlans.h"

StepResult TSA_WAN_WLAN_GATE_SETUP::Work() {
  const TWLAN* network = ChosenNetwork("the gateway");
  if (!network) return StepResult::Outcome("ConnectError");
  // kOtherSecurity selects the OFF path. The summary is filled before that, so the result page has
  // it either way.
  const bool off = network->Security == wifisummary::kOtherSecurity;
  wifisummary::FillSummary(Services(), network->Security, network->Ssid, network->Key);
  // Every value goes through the model's lines before the router is touched.
  const auto gate = BuiltLines(
      [&] {
        // The off path builds no lines, so no value is checked for it.
        if (off) return std::vector<std::string>();
        joinplans::CheckNetworkKey(*network, Lookup());
        return wan::RenderWanPlan(joinplans::GatePlan(*network), Lookup(IfMissing::Log)).lines;
      },
      "The Wi-Fi gateway settings");
  if (!gate) return RefusedBeforeWrite("ConnectError", "Nothing was written to the router");

  BlockingConsole console = OpenSetupConsole();
  if (!console) return LoggedOutcome("ConnectError", "No session for the Wi-Fi gateway set-up");
  // Once begun, the router takes the set-up whole.
  const SendPolicy whole = {.onCancel = OnCancel::Finish};
  const std::vector<std::string> reload = ModelLines("RELOAD", "RELOAD_BRIDGE", {}, IfMissing::Log);
  if (off) {
    Log("The network's security cannot be taken: the Wi-Fi gateway is switched off");
    std::vector<std::string> lines = ModelLines("WLAN_GATE", "OFF", {}, IfMissing::Log);
    lines.insert(lines.end(), reload.begin(), reload.end());
    // The off lines and the reload go out in one send. Its result is not checked, and OFF is
    // returned either way.
    SendLines(console, lines, whole);
    return StepResult::Outcome("OFF");
  }

  // The gateway path reopens the session before sending, and a failed reopen is reported like no
  // session at all.
  if (!console.Reopen())
    return LoggedOutcome("ConnectError", "No session for the Wi-Fi gateway set-up");
  if (!SendWhole(console, *gate, "the Wi-Fi gateway")) return StepResult::Outcome("ConnectError");
  // The reload's answer is not checked. The parameter file is saved only on this path.
  SendLines(console, reload, whole);
  console.Close();
  wifisummary::SaveParameterFile(Services());
  return StepResult::Outcome("Next");
}
