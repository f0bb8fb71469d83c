#include "Ordana/steps/router/TSASetInternetSettings.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

StepResult TSASetInternetSettings::Work() {
  if (Services().setup->ServiceMode) return StepResult::None();
  routersteps::SetGauge(Services(), 15);
  // Only the user running the wizard: other users' settings are theirs.
  try {
    if (Services().registry) SetDirectInternetSettings(*Services().registry, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Internet settings: ") + e.what());
  }
  return StepResult::Outcome("ACheckInternetConnection");
}
