#include "Ordana/steps/sipadapter/TSASIPDiag.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"

std::string TSASIPDiag::Judge(const std::string& reply,
                              const std::function<bool()>& serverAnswers) const {
  if (ReplyShows(reply, "SIP", "DIAG_SIP_REPLY_YES")) return "Yes";
  if (ReplyShows(reply, "SIP", "DIAG_SIP_PASSWORD_ERROR")) return "PasswordError";
  if (ReplyShows(reply, "SIP", "DIAG_SIP_LOGIN_ERROR")) return "LoginError";
  if (ReplyShows(reply, "SIP", "DIAG_SIP_INTERNET_ERROR"))
    return serverAnswers() ? "TrafficError" : "InternetError";
  if (ReplyShows(reply, "SIP", "DIAG_SIP_WAIT_SERVER")) return "WaitServer";
  return "No";
}

StepResult TSASIPDiag::Work() {
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .waitBeforeMs = kRegisterMs,
                                         .waitBeforeStops = true,
                                         .exitCommand = sipadapter::kExitCommand});
  if (console.OpenCut()) return LoggedStop("before the SIP state was asked");
  if (!console) return StepResult::Outcome("ConnectError");
  TSetup& state = *Services().setup;
  state.TargetFirmware = Device().Firmware;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  const std::string server = provider ? provider->SERVER : std::string();
  const auto serverAnswers = [&server] { return !server.empty() && PingHostName(server); };

  std::string outcome;
  if (provider && provider->NAME_PROVIDER == TXMLProviderSIP::kRetailChainProvider) {
    // The retail chain's adapters show no SIP state.
    outcome = serverAnswers() ? "Yes" : "InternetError";
  } else {
    const SentLines sent = SendModelCommand(console, "SIP", "SHOW_SIP");
    outcome = Judge(sent.lastReply, serverAnswers);
    if (outcome == "Yes") PostUsageReport(StatReport::kVoip, true, true);
  }
  if (outcome != "Yes") {
    PostUsageReport(StatReport::kVoip, false, true);
    Log("Ping SIP-server: " + server + " - " + (serverAnswers() ? "-1" : "0"));
  }
  return Leave(console, outcome);
}
