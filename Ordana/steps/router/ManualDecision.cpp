#include "Ordana/steps/router/ManualDecision.h"

#include "Ordana/engine/IMainView.h"

// The gauge is sized even in service mode; Decide runs only outside it, on the shared setup.
StepResult ManualDecision::Work() {
  if (Services().view) Services().view->SetGaugeMax(GaugeMax());
  if (Services().serviceMode()) return StepResult::None();
  return StepResult::Outcome(Decide(*Services().setup));
}
