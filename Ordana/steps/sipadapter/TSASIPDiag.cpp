/*
 * Waits for the SIP adapter to register, asks it for its SIP state and names the outcome through
 * sipstate::Outcome, pinging the chosen provider's server for the Internet case and for the retail
 * chain. Every outcome but "Yes" is reported and logged as a failure.
 */
#include "Ordana/steps/sipadapter/TSASIPDiag.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/sipadapter/SipState.h"

StepResult TSASIPDiag::Work() {
  // A single attempt after the registration wait; OpenCut below reports a stop that came before
  // the console was open.
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .waitBeforeMs = kRegisterMs,
                                         .waitBeforeStops = true,
                                         .exitCommand = sipadapter::kExitCommand});
  if (console.OpenCut()) return LoggedStop("before the SIP state was asked");
  if (!console) return StepResult::Outcome("ConnectError");
  TSetup& state = *Services().setup;
  state.TargetFirmware = Device().Firmware;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  // With no provider the server stays empty, so serverAnswers is false without any ping.
  const std::string server = provider ? provider->SERVER : std::string();
  // The ping runs again on each call, so the log line below pings a second time.
  const auto serverAnswers = [&server] { return !server.empty() && PingHostName(server); };

  std::string outcome;
  if (provider && provider->NAME_PROVIDER == TXMLProviderSIP::kRetailChainProvider) {
    // The retail chain's adapters show no SIP state.
    outcome = serverAnswers() ? "Yes" : "InternetError";
  } else {
    const SentLines sent = SendModelCommand(console, "SIP", "SHOW_SIP");
    outcome = sipstate::Outcome(
        [&](const std::string& key) { return ReplyShows(sent.lastReply, "SIP", key); },
        serverAnswers);
    // Only the SIP state path reports a success; a "Yes" from the retail chain's ping sends no
    // usage report.
    if (outcome == "Yes") PostUsageReport(StatReport::kVoip, true, true);
  }
  if (outcome != "Yes") {
    PostUsageReport(StatReport::kVoip, false, true);
    // Logs "-1" when the server answers the new ping and "0" when it does not.
    Log("Ping SIP-server: " + server + " - " + (serverAnswers() ? "-1" : "0"));
  }
  return Leave(console, outcome);
}
