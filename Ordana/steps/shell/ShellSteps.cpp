// The step classes of the wizard's shell: the HTML and text pages, the menu and language pages and
// the exit action.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/engine/TStepAlgoritmExit.h"
#include "Ordana/shell/TStepText.h"
#include "Ordana/shell/TStepWeb.h"
#include "Ordana/steps/shell/TStepLang.h"
#include "Ordana/steps/shell/TStepMenu.h"
#include "Ordana/steps/shell/TStepMenuMain.h"

namespace {

const StepFamily kShellSteps{"shell",
                             {
                                 STEP_ROW(TStepWeb),
                                 STEP_ROW(TStepText),
                                 STEP_ROW(TStepAlgoritmExit),
                                 STEP_ROW(TStepMenu),
                                 STEP_ROW(TStepMenuMain),
                                 STEP_ROW(TStepLang),
                             }};
const StepFamilyRegistration kRegistered(kShellSteps);

}  // namespace
