#include "Ordana/steps/router/TSACheckPVC.h"

#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"

StepResult TSACheckPVC::Work() {
  if (Services().serviceMode()) return StepResult::None();
  if (Services().view) Services().view->SetGaugeMax(15);
  if (Services().setup->ManualMode || !XMLProvider) return StepResult::Outcome("Next");
  for (const auto& group : XMLProvider->Groups)
    if (group->PvcType != 0 && group->Ports.size() > 1) return StepResult::Outcome("CheckPVC2");
  return StepResult::Outcome("Next");
}
