/*
 * Builds the password check for the dialog's chosen mode. The returned function reads HpavMode and
 * DefaultNmk from the wizard state on each call, so it sees the latest choice. It holds the state
 * by reference, so the state must outlive the function.
 */
#include "Ordana/steps/powerline/NetworkModeRules.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace powerline {

std::function<std::string(std::string_view)> ModeNmkRule(const TSetup& state,
                                                         DialogGeneration generation) {
  return [&state, generation](std::string_view nmk) {
    const bool secured = state.HpavMode == 0;
    return generation == DialogGeneration::kSecond
               ? powerlinekeys::SecondGenerationNmkProblem(nmk, state.DefaultNmk, secured)
               : powerlinekeys::ThirdGenerationNmkProblem(nmk, state.DefaultNmk, secured);
  };
}

}  // namespace powerline
