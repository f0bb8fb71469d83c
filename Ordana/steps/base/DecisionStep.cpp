#include "Ordana/steps/base/DecisionStep.h"

StepResult DecisionStep::Work() {
  // Without a wired context every store is missing, which matters only to a rule that reads one.
  const DeviceContext none;
  const DeviceContext& devices = Services().device ? *Services().device : none;
  std::string outcome = Decide(*Services().setup, DecisionStores(devices));
  if (outcome.empty()) return StepResult::None();
  return StepResult::Outcome(std::move(outcome));
}
