#pragma once
// Writes the chosen operator's SIP account into the gateway's first SIP line: the city line's
// port and the line made ready, the account, then STUN, the outbound proxy and NAT keep-alive as
// the gateway's WAN address calls for (SipDiagFlag tells the diagnosis whether STUN was chosen),
// the DTMF mode some operators need and the model's own signal and phone-port lines. The
// operator's dial-rule codes go to the registry. Every line is built before the gateway is
// reached: a value that cannot go into its line sends nothing. The password line shows in the
// log only masked; a model command the record lacks is left out and logged.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class TVOG_SIP_SA_SETUP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;

 private:
  void RememberDialCodes(const std::string& p8, const std::string& p);
};
