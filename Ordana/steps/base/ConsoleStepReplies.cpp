#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/base/ConsoleStep.h"
#include "Ordana/steps/base/ReplyText.h"

bool ConsoleStep::ReplyShows(const std::string& reply, const std::string& section,
                             const std::string& key) const {
  return replytext::Holds(reply, ModelCommand(section, key).value_or(""));
}

std::vector<std::string> ConsoleStep::ModelScript(const CommandKeys& keys) const {
  std::vector<std::string> lines;
  for (const auto& [section, key] : keys)
    for (std::string& line : ModelLines(section, key)) lines.push_back(std::move(line));
  return lines;
}

std::string ConsoleStep::ModeOutcome(const std::string& outcome) const {
  return outcome + (Services().setup->ManualMode ? "M" : "A");
}

void ConsoleStep::Log(const std::string& text) const { Services().writeLog(text); }
