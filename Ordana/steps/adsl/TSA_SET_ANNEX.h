#pragma once
// Writes the chosen annex (A or B) over the blocking session to the current device: a login
// checked with "sys atsh", a second login when that fails, the model's annex command, and
// "sys quit". The wizard goes on whether or not the device took it; the log says which.

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_SET_ANNEX : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // The console's own leave command, whatever the model's exit command is.
  static constexpr const char* kQuit = "sys quit";

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 10; }
  int TimeOutMs() const override { return 10000; }
  std::string FailureOutcome() const override { return "Next"; }
};
