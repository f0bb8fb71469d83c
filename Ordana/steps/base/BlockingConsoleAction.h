#pragma once
// Base of the actions that work over the blocking console session: the current device's
// console opened with the step's time-out and a connect policy of one line, and lines sent with
// a policy each: a failure ignored, the run stopped, or the session reconnected and the line
// skipped; a device that leaves three such lines in a row unanswered ends the run. The device is
// left on every path out of the step unless the step hands the session on (Keep()).
//
//   int TimeOutMs() const override { return 30000; }
//   StepResult Work() override {
//     auto console = OpenConsole({.attempts = 1, .retries = 1,
//                                 .probe = ConnectPolicy::Probe::OnFailure,
//                                 .exitCommand = ExitCommand()});
//     if (!console) return StepResult::Outcome("DeviceNotResponse");
//     if (!SendLines(console, {{"wan node index 1"}, {"wan node save", LineFailure::Stop}}))
//       return StepResult::Outcome("DeviceNotResponse");
//     return StepResult::Outcome("Next");
//   }

#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"

class BlockingConsoleAction : public ConsoleStep {
 public:
  using ConsoleStep::ConsoleStep;

  // Lines a device leaves unanswered in a row, reconnects included, before the run gives up.
  static constexpr int kUnansweredInARow = 3;

  enum class LineFailure {
    Ignore,
    // The run ends with the line.
    Stop,
    // The session is closed and opened again; the line is not sent again.
    ReconnectAndSkip,
  };
  struct Line {
    std::string text;
    LineFailure onFailure = LineFailure::Ignore;
    // The line's own time-out; 0: the session's.
    int timeOutMs = 0;
    // Waited after the line.
    int pauseAfterMs = 0;
  };

 protected:
  // Each operation of the session is bounded by this, in milliseconds.
  virtual int TimeOutMs() const = 0;

  // The current device's console with the step's time-out.
  BlockingConsole OpenConsole(ConnectPolicy policy);
  // Whether cancel, exit or the wizard's end stop a list of lines under way; a change the device
  // must take whole once begun ignores them.
  enum class OnCancel { Stop, Finish };
  // Sends the lines in order; false when a Stop line failed, the device left
  // kUnansweredInARow lines in a row unanswered (ignored lines not counted), or the run stopped
  // on cancel, exit or the wizard's end.
  bool SendLines(BlockingConsole& console, const std::vector<Line>& lines,
                 OnCancel onCancel = OnCancel::Stop);
};
