#pragma once
// Base of the actions that work over the blocking console session: the current device's
// console opened with the step's time-out and a connect policy of one line; its lines go through
// the shared sender (SendLines), each with its failure policy. The device is left on every path
// out of the step unless the step hands the session on (Keep()).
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

#include <optional>

#include "Ordana/steps/base/ConsoleStep.h"

class BlockingConsoleAction : public ConsoleStep {
 public:
  using ConsoleStep::ConsoleStep;

 protected:
  // Each operation of the session is bounded by this, in milliseconds.
  virtual int TimeOutMs() const = 0;

  // The current device's console with the step's time-out.
  BlockingConsole OpenConsole(ConnectPolicy policy);
  // Another device's console (a factory address), the current record left as it is.
  BlockingConsole OpenConsole(const ConsoleDevice& device, ConnectPolicy policy);

  // The session to go on with once a part of the step may have left the device: the console while
  // it is connected, else a new login by the policy, held in again. Unconnected when that login
  // failed.
  BlockingConsole& ConnectedOrAgain(BlockingConsole& console, std::optional<BlockingConsole>& again,
                                    ConnectPolicy policy);
  // Leaves the device now (the exit command, then the disconnect) and names the outcome: the
  // close comes before the step's last log lines.
  static StepResult Leave(BlockingConsole& console, const std::string& outcome);
};
