/*
 * Runs the router's Wi-Fi survey and stores its table in the set-up state. Work takes the console
 * over from earlier sessions, pauses, and logs in with a single attempt. It may then send the
 * preparation and reload lines, and finally sends the survey command, whose reply goes to
 * TakeSurvey. TakeSurvey parses that reply twice and then picks the channel. WlanScanAgain is
 * cleared only after a reply has arrived, so a survey that failed stays due.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_Scan.h"

#include <QString>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/shared/WifiSurvey.h"

void TSA_WAN_WLAN_Scan::TakeSurvey(const std::string& reply) {
  TSetup& state = *Services().setup;
  try {
    state.WlanNetworks = wifi::ParseSurveyTable(reply, wifi::AdHoc::LeaveOut);
    state.WlanScanResult = wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep);
    Log("The survey lists " + std::to_string(state.WlanScanResult->size()) + " networks, " +
        std::to_string(state.WlanNetworks->size()) + " of them access points");
  } catch (const std::exception& e) {
    Log(std::string("The survey table cannot be read: ") + e.what());
    // A table that cannot be read leaves both lists empty rather than stale, and the step still
    // ends "OK".
    state.WlanNetworks.emplace();
    state.WlanScanResult.emplace();
  }
  // Runs after either branch, so the channel is also chosen when the lists are empty.
  state.WlanChannelNo = state.BestWlanChannel();
}

StepResult TSA_WAN_WLAN_Scan::Work() {
  TSetup& state = *Services().setup;
  if (state.ManualMode && Services().pages) HideProviderLogo(*Services().pages);
  // With no survey due, the step ends "OK" without touching the console.
  if (!state.WlanScanAgain) return StepResult::Outcome("OK");

  const std::string exit = ExitCommand();
  Consoles().EndBusyEvents(exit);
  Consoles().LeaveKeptBlocking(exit);
  const char* const stopped = "the Wi-Fi survey ends before the router is asked";
  if (!Pause(kBeforeLoginMs)) return LoggedStop(stopped);
  BlockingConsole console = OpenConsole({.attempts = 1, .exitCommand = exit, .progress = {}});
  // Left before the log says why, as on every early way out.
  if (!console) {
    console.Close();
    return LoggedOutcome("Absent", "No session for the Wi-Fi survey");
  }
  // Once begun, the router takes the preparation whole.
  if (state.WlanScanOn)
    SendLines(console,
              ModelLinesOf({{"WAN_WLAN_SCAN", state.WlanScanKind ? "PRECOM1A" : "PRECOM1M"},
                            {"WAN_WLAN_SCAN", "PRECOM2"},
                            {"RELOAD", "RELOAD"}},
                           IfMissing::Log),
              {.onCancel = OnCancel::Finish});
  // With OnCancel::Finish, a stop asked during the preparation is seen only here, after every
  // preparation line was sent.
  if (Stopped()) {
    console.Close();
    return LoggedStop(stopped);
  }

  std::string reply;
  const std::optional<std::string> scan = ModelCommand("WAN_WLAN_SCAN", "SCAN");
  const Reading reading(*this);
  // The table goes to the log once, below.
  if (!scan || !console.SendLoggedByCaller(*scan, reply)) {
    console.Close();
    return LoggedOutcome("ConnectError",
                         scan ? "The router did not answer the Wi-Fi survey"
                              : "The model has no command WAN_WLAN_SCAN/SCAN: no survey");
  }
  Log("Telenet3: " + ReplyLogText(reply));
  TakeSurvey(reply);
  // Cleared only on this path: every earlier return leaves the survey due for the next pass.
  state.WlanScanAgain = false;
  return StepResult::Outcome("OK");
}
