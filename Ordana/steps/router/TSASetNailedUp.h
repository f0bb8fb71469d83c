#pragma once
// Writes whether the PPP channel stays up (nailed-up) or dials on demand, over the blocking
// session; on models that reboot for a PPPoA change only the system log is switched off.

#include <string>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSASetNailedUp : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 60; }
  int TimeOutMs() const override { return 30000; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }

 private:
  std::vector<Line> lines_;
  bool pppoaReboot_ = false;
};
