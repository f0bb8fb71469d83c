#pragma once
// Switches PPPoE pass-through on. A model whose command table has POE_PASS_SEL gets its three
// lines over the console; any other is set by the companion program Tessaly of the program folder,
// started with the device's address and fed the device password on its standard input (never on
// its command line), then given 70 s to finish. A console session an earlier step left busy is
// closed first. The outcome is "Next" whatever the device did.

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_PPPoE_pass_through : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 15; }
  int TimeOutMs() const override { return 70000; }
  StepResult Work() override;

 private:
  void SetOnDevice();
  void StartCompanion();
};
