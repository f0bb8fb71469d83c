#include "Ordana/steps/line720/T720_SA_WLAN_SETUP.h"

#include <exception>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/WifiKeys.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace {

constexpr int kLineMs = 30000;
constexpr int kLinePauseMs = 100;
constexpr int kReloadBridgeMs = 60000;
constexpr int kAfterReloadMs = 5000;
constexpr int kReloadMs = 80000;
constexpr int kOff = 4;
constexpr int kOpen = 3;

}  // namespace

std::vector<std::string> T720_SA_WLAN_SETUP::BuildWlanCommands(int mode) const {
  const TSetup& state = *Services().setup;
  const CommandValues values = {{"SSID", state.WlanSsid},
                                {"WLAN_NAME", state.WlanSsid},
                                {"KEY", state.WlanKey},
                                {"WLAN_KEY", state.WlanKey},
                                {"CHANNEL_ID", state.WlanChannel}};
  static const char* const kSecurity[] = {"WLAN_SEC_WPA2", "WLAN_SEC_WPA", "WLAN_SEC_WEP128",
                                          "WLAN_SEC_NO"};
  std::string security = mode >= 0 && mode < kOff ? kSecurity[mode] : "";
  if (mode == 2 && wifikeys::IsWep64Key(state.WlanKey)) security = "WLAN_SEC_WEP64";
  std::vector<std::string> lines;
  const auto add = [&](const char* section, const std::string& key) {
    for (std::string& line : ModelLines(section, key, values, IfMissing::Log))
      lines.push_back(std::move(line));
  };
  add("WAN_CLONE", "SYS_OPERATION_0");
  add("WLAN_COM1", "WLAN_ESSID");
  add("WLAN_COM1", security);
  add("WLAN_GATE", "CHID");
  add("WLAN_GATE", "ON");
  // The key goes out as typed, or nothing does.
  wifikeys::CheckKey(wifikeys::KindOfOwnMode(mode), state.WlanKey, wifikeys::OwnKeyLines(Lookup()));
  return lines;
}

void T720_SA_WLAN_SETUP::FillSummary(int mode) {
  TSetup& state = *Services().setup;
  if (mode == kOff) {
    wifisummary::Fill(state, {"-", "-", "-", "-", "-"});
    return;
  }
  if (const auto security = wifisummary::SecurityOfOwnMode(mode))
    wifisummary::FillSummary(Services(), *security, state.WlanSsid, state.WlanKey);
  // An open network is one the final summary names as unprotected.
  state.WlanStatusOpen = mode == kOpen;
}

StepResult T720_SA_WLAN_SETUP::Work() {
  TSetup& state = *Services().setup;
  // The switch-off the user asked for on its own page, else the settings page's mode.
  const int mode = state.WlanOff ? kOff : state.WlanSecurity;
  // Built before the router is touched: a value no console line can take sends nothing.
  const std::optional<std::vector<std::string>> lines =
      BuiltLines([&] { return BuildWlanCommands(mode); }, "The Wi-Fi settings");
  if (!lines) return RefusedBeforeWrite("DeviceNotResponse", "Nothing was written to the router");

  std::optional<KestrumConsole> session = line720::LogInWithWebLogout<KestrumConsole>(
      line720::WlanPolicy(ExitCommand()),
      [this](const ConnectPolicy& policy) { return OpenConsole(policy); });
  if (!*session) return StepResult::Outcome("DeviceNotResponse");
  KestrumConsole& console = *session;
  FillSummary(mode);
  WritingUntilDone(DeviceWrite::Kind::Setup);
  if (mode == kOff) {
    SendLines(console, ModelLinesOf({{"WLAN_GATE", "OFF"}}), {.timeOutMs = kLineMs});
    const std::vector<std::string> reload = ModelLines("RELOAD", "RELOAD_BRIDGE");
    SendLines(console, reload, {.timeOutMs = kReloadBridgeMs});
    Pause(kAfterReloadMs);
    console.CloseWith(reload.empty() ? ExitCommand() : reload.front());
    return StepResult::Outcome("Off");
  }
  std::vector<Line> sending;
  for (const std::string& text : *lines) sending.push_back({text, LineFailure::Stop, kLineMs});
  if (const SentLines sent =
          SendLines(console, sending, {.pauseAfterMs = kLinePauseMs, .onCancel = OnCancel::Finish});
      !sent)
    return LoggedOutcome("DeviceNotResponse", "No answer to \"" + sent.failedLine +
                                                  "\": the Wi-Fi settings are not kept");
  Send(console, "reload", kReloadMs);
  console.Close();
  // Before the outcome, so that the result page its chain shows can say whether it was written.
  wifisummary::SaveParameterFile(Services());
  try {
    Devices().Wlan().Save();
  } catch (const std::exception& e) {
    // The router has its settings; only the offer of them on the next run is lost.
    Log(std::string("Wi-Fi settings not kept: ") + e.what());
  }
  PostUsageReport(StatReport::kWlan);
  return StepResult::Outcome("Next");
}
