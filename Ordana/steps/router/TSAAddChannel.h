#pragma once
// Appends a channel with the editor's defaults (at most eight) and edits it.

#include "Ordana/steps/base/DecisionStep.h"

class TSAAddChannel : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 15; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
