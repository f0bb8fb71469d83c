#pragma once
// What the console actions of the clone steps share: an event-driven session an earlier step
// left busy is ended first, each operation is bounded by 50 s, the model's commands are read
// from the model database, and the device's clone MAC is read over the blocking session.
//
// Two of them hand the scenario on while their console is still open: the chain their outcome
// starts runs inside the step, and the console is left only when that chain returns (at the next
// page). A step further down that chain finds the session connected and works in it.

#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class CloneConsoleAction : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int TimeOutMs() const override { return 50000; }

  // Logs in by attempts after waitBeforeMs, a busy event-driven session ended first with the
  // model's exit command; the connection lines logged.
  ConnectPolicy CloneLogin(int attempts, int waitBeforeMs) const;
  // The clone MAC the device shows (zeros included); nullopt without a value.
  std::optional<std::string> ReadDeviceCloneMac(BlockingConsole& console);
  // Names the outcome with the console open, so its chain runs now; once the chain has returned,
  // waits pauseMs and leaves the device with the model's exit command. The step names nothing
  // more.
  StepResult OutcomeThenClose(BlockingConsole& console, const std::string& outcome, int pauseMs);
};
