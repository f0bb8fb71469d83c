#pragma once
// Checks that the gateway registered with the SIP operator and, when it did not, says where it
// fails: the login or password, the number, the WAN cable, the Internet, or a NAT that STUN
// cannot pass. At most three passes ask the registration state: the first, one after a restart
// of a gateway in bridge mode, and one after STUN was switched off again behind a symmetric NAT;
// the last always names an outcome. The codes the gateway reports are read as numbers. The
// gateway's pings reuse those of its Internet check.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/gateway/GatewaySip.h"
#include "Ordana/steps/gateway/TVOG_SA_CheckInternetConnection.h"

class TVOG_SIP_SA_DIAG : public TVOG_SA_CheckInternetConnection {
 public:
  using TVOG_SA_CheckInternetConnection::TVOG_SA_CheckInternetConnection;

 protected:
  bool ChecksTheChain() const override { return true; }
  // Registered passes; an outcome before the registration was read is no verdict.
  std::optional<bool> CheckVerdict(const std::string& outcome) const override {
    if (!registrationRead_) return std::nullopt;
    return outcome == "Yes";
  }
  int GaugeSeconds() const override { return 200; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // Restarts the gateway: the lines before it (none, or the STUN fallback's), "sys reboot", the
  // waits, and the session opened again (retryDelayMs before the second try); the end of the check
  // when a stop came (during names when) or the gateway did not come back (after names after what).
  std::optional<StepResult> Restart(KestrumConsole& console, const std::vector<Line>& before,
                                    int retryDelayMs, const std::string& during,
                                    const std::string& after);
  // The usage report and the outcome of a pass that ends the check.
  StepResult Reported(const std::string& outcome, bool success);
  bool registrationRead_ = false;
};
