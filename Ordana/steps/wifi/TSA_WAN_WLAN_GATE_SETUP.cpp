#include "Ordana/steps/wifi/TSA_WAN_WLAN_GATE_SETUP.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/wifi/WifiSummary.h"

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

wan::WanPlan OneLine(const char* section, const char* key) {
  wan::WanPlan plan;
  plan.lines.push_back({section, key, {}});
  return plan;
}

}  // namespace

void TSA_WAN_WLAN_GATE_SETUP::Log(const std::string& text) const { Services().writeLog(text); }

std::vector<std::string> TSA_WAN_WLAN_GATE_SETUP::Render(const wan::WanPlan& plan) const {
  const wan::RenderedPlan rendered =
      wan::RenderWanPlan(plan, [this](const std::string& section, const std::string& key) {
        return ModelCommand(section, key, IfMissing::Log);
      });
  return rendered.lines;
}

StepResult TSA_WAN_WLAN_GATE_SETUP::Work() {
  TSetup& state = *Services().setup;
  if (!state.CurrentWlan) {
    Log("No Wi-Fi network was chosen for the gateway: nothing is set up");
    return StepResult::Outcome("ConnectError");
  }
  const TWLAN& network = *state.CurrentWlan;
  const bool off = network.Security == kUnknownSecurity;
  const auto text = [this](const char* key) { return Services().languageText(key).toStdString(); };
  if (const auto summary =
          wifisummary::SummaryOf(network.Security, network.Ssid, network.Key, text))
    wifisummary::Fill(state, *summary);
  // Every value goes through the model's lines before the router is touched.
  std::vector<std::string> gate;
  try {
    if (!off) gate = Render(GatePlan(network));
  } catch (const CommandValueError& e) {
    Log(std::string("The Wi-Fi gateway settings cannot be sent: ") + e.what());
    return StepResult::Outcome("ConnectError");
  }

  BlockingConsole console =
      OpenConsole({.attempts = 1, .exitCommand = ExitCommand(), .progress = {}});
  if (!console) {
    Log("No session for the Wi-Fi gateway set-up");
    return StepResult::Outcome("ConnectError");
  }
  std::vector<Line> reload;
  for (std::string& line : Render(OneLine("RELOAD", "RELOAD_BRIDGE"))) reload.push_back({line});
  if (off) {
    Log("The network's security cannot be taken: the Wi-Fi gateway is switched off");
    std::vector<Line> lines;
    for (std::string& line : Render(OneLine("WLAN_GATE", "OFF"))) lines.push_back({line});
    lines.insert(lines.end(), reload.begin(), reload.end());
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
    console.Close();
    return StepResult::Outcome("OFF");
  }

  if (!console.Reopen()) {
    Log("No session for the Wi-Fi gateway set-up");
    return StepResult::Outcome("ConnectError");
  }
  std::vector<Line> lines;
  for (std::string& line : gate) lines.push_back({line, LineFailure::Stop});
  // Once begun, the router takes the set-up whole.
  if (!SendLines(console, lines, {.onCancel = OnCancel::Finish})) {
    Log("The router did not answer a line of the Wi-Fi gateway: the rest is not sent");
    console.Close();
    return StepResult::Outcome("ConnectError");
  }
  SendLines(console, reload, {.onCancel = OnCancel::Finish});
  console.Close();
  wifisummary::SaveParameterFile(
      state, [this](const char* key) { return Services().languageText(key).toStdString(); },
      [this](const std::string& line) { Log(line); });
  return StepResult::Outcome("Next");
}
