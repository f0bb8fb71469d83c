#pragma once
// Restarts the bridge's powerline part over the blocking session and logs its station table: a
// login with "sys atsh" tried when the first one fails and a second login after that, the switch
// off and on, a pause for the adapters to find each other, and the table. Next in every case.

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TPW_A_Check : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // Waited between the switch and the station table.
  static constexpr int kSettleMs = 5000;

 protected:
  int GaugeSeconds() const override { return 15; }
  int TimeOutMs() const override { return 50000; }
  std::string FailureOutcome() const override { return "Next"; }
  StepResult Work() override;
};
