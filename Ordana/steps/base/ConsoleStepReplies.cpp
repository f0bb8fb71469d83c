/*
 * Answers the reply and outcome questions from the model database and the wizard's manual flag.
 */
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/ConsoleStep.h"
#include "Ordana/steps/base/ReplyText.h"

bool ConsoleStep::ReplyShows(const std::string& reply, const std::string& section,
                             const std::string& key) const {
  // A missing command becomes an empty marker for replytext::Holds.
  return replytext::Holds(reply, ModelCommand(section, key).value_or(""));
}

std::string ConsoleStep::ModeOutcome(const std::string& outcome) const {
  return outcome + (Services().setup->ManualMode ? "M" : "A");
}
