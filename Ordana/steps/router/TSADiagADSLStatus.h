#pragma once
// Watches the ADSL line come up over the blocking session: polls the line state for up to two
// minutes, then tries the other modulations one by one and restores the chosen one when none
// brings the line up. Cancel, exit or the wizard ending stop it at the next poll: the scope
// leaves the device and no outcome is named.

#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSADiagADSLStatus : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 350; }
  int TimeOutMs() const override { return 50000; }
  std::string FailureOutcome() const override { return "ADSLStatusConnectError"; }

 private:
  // The outcome of the watch (a stop ends it early).
  std::string Watch();
  // Sets AdslDiagState: 0 down, 1 up, 2 initialising, 3 no connection.
  void Poll(int waitMs);
  void SetModulation(const std::string& modulation);
  std::string DetectAdsl2Name();
  // The device's console, opened on first use and again by the policy where it dropped.
  bool Connected();

  // The step's console for the whole watch (Work's own scope).
  std::optional<BlockingConsole>* console_ = nullptr;
};
