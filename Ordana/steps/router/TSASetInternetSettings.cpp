#include "Ordana/steps/router/TSASetInternetSettings.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASetInternetSettings::Work() {
  // Only the user running the wizard: other users' settings are theirs.
  try {
    if (Services().registry) SetDirectInternetSettings(*Services().registry, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Internet settings: ") + e.what());
  }
  return StepResult::Outcome("ACheckInternetConnection");
}
