#include "Ordana/steps/router/TSACheckPath.h"

#include "Ordana/steps/router/DiagFolder.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"

StepResult TSACheckPath::Work() {
  if (Services().serviceMode()) return StepResult::None();
  if (IMainView* view = Services().view; view && view->GaugeExists()) view->SetGaugeMax(15);
  const DiagFolderProblem problem = CheckDiagFolder(Services().setup->DiagDir);
  if (problem != DiagFolderProblem::None) {
    Services().writeLog(std::string("Diagnostic folder refused: ") +
                        DiagFolderProblemText(problem)->key);
    return StepResult::Outcome("StepPath");
  }
  Services().waits->Wait(500);
  return StepResult::Outcome("AlgoritmDiag");
}
