/*
 * Moves a parsed password reply into the wizard state and builds the mode's password check. Both
 * Nmk and PrevNmk take the reply's password, and a reply that cannot be parsed leaves both as they
 * were.
 */
#include "Ordana/steps/powerline/NetworkPassword.h"

#include <optional>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/shared/PowerlineReplies.h"

namespace powerline {

void TakeNmkReply(TSetup& state, std::string_view reply) {
  if (const std::optional<std::string> nmk = ParseNmkReply(reply)) {
    state.Nmk = *nmk;
    state.PrevNmk = *nmk;
  }
}

std::function<std::string(std::string_view)> ModeNmkRule(const TSetup& state,
                                                         DialogGeneration generation) {
  // Secured mode is read on each call, not when the rule is built, so a mode changed afterwards
  // still counts.
  return [&state, generation](std::string_view nmk) {
    const bool secured = state.HpavMode == 0;
    return generation == DialogGeneration::kSecond
               ? powerlinekeys::SecondGenerationNmkProblem(nmk, state.DefaultNmk, secured)
               : powerlinekeys::ThirdGenerationNmkProblem(nmk, state.DefaultNmk, secured);
  };
}

}  // namespace powerline
