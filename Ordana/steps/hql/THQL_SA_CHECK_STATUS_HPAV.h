#pragma once
// The final menu's powerline branch: open only while the status reading found the powerline
// network on the default password, the part switched on and the menu not yet final.

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/DecisionStep.h"

class THQL_SA_CHECK_STATUS_HPAV : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

  // The powerline part reported itself switched off.
  static constexpr uint8_t kPartOff = 2;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores&) const override {
    state.PowerlineCheck = 0;
    const bool closed = !state.HpavStatusOpen || state.FinalMenu || state.HpavMode == kPartOff;
    return closed ? "HPAV_CLOSED" : "HPAV_OPEND";
  }
};
