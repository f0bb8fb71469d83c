/*
 * Validates the set-up's DiagDir. A problem is logged by its text key and leads back to
 * "StepPath". A usable folder leads, after a half-second wait, to "AlgoritmDiag".
 */
#include "Ordana/steps/router/TSACheckPath.h"

#include "Ordana/steps/shared/DiagFolder.h"
#include "Ordana/engine/TSetup.h"

StepResult TSACheckPath::Work() {
  const DiagFolderProblem problem = CheckDiagFolder(Services().setup->DiagDir);
  if (problem != DiagFolderProblem::None) {
    Services().writeLog(std::string("Diagnostic folder refused: ") +
                        DiagFolderProblemText(problem)->key);
    return StepResult::Outcome("StepPath");
  }
  Services().waits->Wait(500);
  return StepResult::Outcome("AlgoritmDiag");
}
