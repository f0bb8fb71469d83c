/*
 * Opens one blocking session with a single attempt and sends the apply line first, then the
 * model's SAMPLE/SAVE lines; a reply matching "Error" fails a line, and how the send ended picks
 * the outcome.
 */
#include "tests/Ordana/steps/sample/TSampleSaveSettings.h"

StepResult TSampleSaveSettings::Work() {
  std::vector<Line> lines = {{"wlan apply", LineFailure::Ignore}};
  for (std::string& line : ModelLines("SAMPLE", "SAVE"))
    lines.push_back({std::move(line), LineFailure::Stop});

  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = 1,
                                         .probe = ConnectPolicy::Probe::OnFailure,
                                         .exitCommand = ExitCommand()});
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  // A save begun is finished: a half-written configuration is worse than a late cancel.
  const SentLines sent =
      SendLines(console, lines, {.onCancel = OnCancel::Finish, .failurePattern = "Error"});
  switch (sent.end) {
    case SentLines::End::Complete:
      return StepResult::Outcome("Next");
    case SentLines::End::Failed:
      return StepResult::Outcome("SaveError");
    // Any other end of the send, such as a session lost midway, reads as the device not
    // responding.
    default:
      return StepResult::Outcome("DeviceNotResponse");
  }
}
