#pragma once
// Whether the gateway's firmware is updated from the PC: the firmware it runs is out of date, or
// the user chose the update, and the program folder holds firmware. Keeps the firmware the search
// found and points the wizard state at the model's newest firmware, the target of the update.

#include "Ordana/steps/base/DecisionStep.h"

class TSA_SIP_UPDATE_FW_CHECK : public DecisionStep {
 public:
  using DecisionStep::DecisionStep;

 protected:
  int GaugeSeconds() const override { return 120; }
  std::string Decide(TSetup& state, const DecisionStores& stores) const override;
};
