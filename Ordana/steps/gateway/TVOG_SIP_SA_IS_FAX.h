#pragma once
// Whether to ask about faxes: only where the chosen SIP provider has a STUN server, the one thing
// the answer changes.

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class TVOG_SIP_SA_IS_FAX : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override {
    const TProviderSIP* provider = stores.SipProviders().GetByNumber(state.SipProviderIndex);
    return provider && !provider->SERVER_STUN.empty() ? "Fax" : "Skip";
  }
};
