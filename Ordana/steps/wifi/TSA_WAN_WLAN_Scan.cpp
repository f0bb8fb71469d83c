#include "Ordana/steps/wifi/TSA_WAN_WLAN_Scan.h"

#include <QString>

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/wifi/WifiSurvey.h"

void TSA_WAN_WLAN_Scan::Log(const std::string& text) const { Services().writeLog(text); }

void TSA_WAN_WLAN_Scan::TakeSurvey(const std::string& reply) {
  TSetup& state = *Services().setup;
  try {
    state.WlanNetworks = wifi::ParseSurveyTable(reply, wifi::AdHoc::LeaveOut);
    state.WlanScanResult = wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep);
    Log("The survey lists " + std::to_string(state.WlanScanResult->size()) + " networks, " +
        std::to_string(state.WlanNetworks->size()) + " of them access points");
  } catch (const std::exception& e) {
    Log(std::string("The survey table cannot be read: ") + e.what());
    state.WlanNetworks.emplace();
    state.WlanScanResult.emplace();
  }
  state.WlanChannelNo = state.BestWlanChannel();
}

StepResult TSA_WAN_WLAN_Scan::Work() {
  TSetup& state = *Services().setup;
  if (state.ManualMode && Services().pages) ShowProviderLogo(*Services().pages, QString());
  if (!state.WlanScanAgain) return StepResult::Outcome("OK");

  const std::string exit = ExitCommand();
  Consoles().EndBusyEvents(exit);
  Consoles().LeaveKeptBlocking(exit);
  if (!Pause(kBeforeLoginMs)) {
    Log("Stopped: the Wi-Fi survey ends before the router is asked");
    return StepResult::None();
  }
  BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = exit, .progress = {}});
  if (!console) {
    console.Close();
    Log("No session for the Wi-Fi survey");
    return StepResult::Outcome("Absent");
  }

  if (state.WlanScanOn) {
    std::vector<std::string> lines;
    for (auto [section, key] :
         {std::pair{"WAN_WLAN_SCAN", state.WlanScanKind ? "PRECOM1A" : "PRECOM1M"},
          std::pair{"WAN_WLAN_SCAN", "PRECOM2"}, std::pair{"RELOAD", "RELOAD"}})
      for (std::string& line : ModelLines(section, key, {}, IfMissing::Log))
        lines.push_back(std::move(line));
    // Once begun, the router takes the preparation whole.
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
  }
  if (Stopped()) {
    console.Close();
    Log("Stopped: the Wi-Fi survey ends before the router is asked");
    return StepResult::None();
  }

  std::string reply;
  const std::optional<std::string> scan = ModelCommand("WAN_WLAN_SCAN", "SCAN");
  if (!scan || !console.Send(*scan, reply)) {
    console.Close();
    Log(scan ? "The router did not answer the Wi-Fi survey"
             : "The model has no command WAN_WLAN_SCAN/SCAN: no survey");
    return StepResult::Outcome("ConnectError");
  }
  Log("Telenet3: " + ReplyLogText(reply));
  TakeSurvey(reply);
  state.WlanScanAgain = false;
  console.Close();
  return StepResult::Outcome("OK");
}
