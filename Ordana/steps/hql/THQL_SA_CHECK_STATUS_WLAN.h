#pragma once
// The final menu's Wi-Fi branch: open when the status reading found the router's Wi-Fi without
// security. Entering the menu's checks starts them afresh: no powerline error kept, the menu not
// yet final, and no provider logo over the status.

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/ProviderLogo.h"
#include "Ordana/steps/base/DecisionStep.h"

class THQL_SA_CHECK_STATUS_WLAN : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.PowerlineCheck = 0;
    state.FinalMenu = false;
    if (Services().pages) HideProviderLogo(*Services().pages);
    return state.WlanStatusOpen ? "WLAN_OPEND" : "WLAN_CLOSED";
  }
};
