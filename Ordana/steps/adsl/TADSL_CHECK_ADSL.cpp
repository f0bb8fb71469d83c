/*
 * Takes the model's status command and its not-up text from the command store. It sends the
 * command once over a session that is retried after a two-second pause. LineOutcome classifies the
 * reply, and every failure on the way gives "Off" with a log line.
 */
#include "Ordana/steps/adsl/TADSL_CHECK_ADSL.h"

namespace {

constexpr int kStatusTimeOutMs = 50000;
constexpr int kRetryDelayMs = 2000;

bool Contains(const std::string& text, const std::string& part) {
  // An empty part never matches, so a model without a Cdsl_modem_not_up text relies on "not up"
  // alone.
  return !part.empty() && text.find(part) != std::string::npos;
}

}  // namespace

std::string TADSL_CHECK_ADSL::LineOutcome(const std::string& reply, const std::string& notUp) {
  // "not up" holds " up": it is looked for first.
  if (Contains(reply, notUp) || Contains(reply, "not up")) return "Off";
  // Examples: "ADSL not up" gives Off through the first test; "line is up" and "initializing" give
  // On. "setup done" gives Off, because " up" needs the leading space.
  return Contains(reply, " up") || Contains(reply, "initializing") ? "On" : "Off";
}

StepResult TADSL_CHECK_ADSL::Work() {
  const std::string command = ModelCommand("DIAG", "CURRENT_MODEM_STATUS").value_or("");
  const std::string notUp = ModelCommand("CONST", "Cdsl_modem_not_up").value_or("");
  if (command.empty())
    return LoggedOutcome(
        "Off", "No command DIAG/CURRENT_MODEM_STATUS for the model: the line counts as off");
  KestrumConsole console = OpenConsole(UsualPolicy(1, kRetryDelayMs));
  if (!console) return LoggedOutcome("Off", "Line state not known: no connection to the device");
  std::string reply;
  if (Read(console, command, kStatusTimeOutMs, &reply) != 0)
    return LoggedOutcome("Off", "Line state not known: no answer to " + command);
  const std::string outcome = LineOutcome(reply, notUp);
  // Repeats the not-up tests only to tell a reply that said "not up" apart from one that matched
  // nothing; the outcome stays the same.
  if (outcome == "Off" && !Contains(reply, notUp) && !Contains(reply, "not up"))
    Log("The line state reply names no state: the line counts as off");
  return StepResult::Outcome(outcome);
}
