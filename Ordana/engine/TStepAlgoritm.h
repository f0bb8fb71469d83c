#pragma once
// Base class of every step action: hides the navigation buttons and shows the
// shared progress panel before the action does its work. An action's Execute()
// calls TStepAlgoritm::Execute() first, works, and ends with RunOutcome().

#include "TStep.h"

class TStepAlgoritm : public TStep {
 public:
  using TStep::TStep;
  void Execute() override;
  bool IsDirectAction() const override { return true; }

 protected:
  // Runs the target of the transition named outcome (step 0 when there is none).
  void RunOutcome(std::string_view outcome) { RunStep(FindTransition(outcome)); }
};
