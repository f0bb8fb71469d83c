#pragma once
// The sample action over the blocking session: applies the Wi-Fi settings and saves them. A new
// blocking action copies its list of lines, each with its own failure policy (a failed apply is
// let go, a failed save ends the list), and the rule that a change begun is sent whole.

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSampleSaveSettings : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 20; }
  int TimeOutMs() const override { return 5000; }
  StepResult Work() override;
};
