#pragma once
// Switches PPPoE pass-through on. A model whose command table has POE_PASS_SEL gets its three
// lines over the console; any other is set by the companion program Tessaly of the program folder,
// started with the device's address and fed the device password on its standard input (never on
// its command line), then given 70 s to finish. A console session an earlier step left busy is
// closed first. The outcome is "Next" whatever the device did.

#include "Ordana/steps/base/BlockingConsoleAction.h"

#include <string>
#include <vector>

class TSA_PPPoE_pass_through : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // The companion program's name in the program folder.
  static constexpr const char* kCompanion = "Tessaly";
  // How long the companion program is given.
  static constexpr int kCompanionMs = 70000;

  // The companion program's argument vector: the program and the device address.
  static std::vector<std::string> CompanionArguments(const std::string& programDir,
                                                     const std::string& address);

 protected:
  int GaugeSeconds() const override { return 15; }
  int TimeOutMs() const override { return 70000; }
  StepResult Work() override;

 private:
  void SetOnDevice();
  void StartCompanion();
};
