#pragma once
// Checks whether the SIP adapter registered with its provider: after the adapter's reload it asks
// for the SIP state and names the first reply text of the model that the answer holds (the
// Internet text split by whether the SIP server answers a ping from the PC), "No" when none. The
// retail chain's adapters show no SIP state: there the ping alone decides. Every outcome but
// "Yes" goes to the usage report as a failure, with the ping's result in the log.

#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSASIPDiag : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // The adapter's time to register after its reload.
  static constexpr int kRegisterMs = 20000;

 protected:
  bool ChecksTheChain() const override { return true; }
  // Registered passes; a device that never answered reached no verdict.
  std::optional<bool> CheckVerdict(const std::string& outcome) const override {
    if (outcome == "ConnectError") return std::nullopt;
    return outcome == "Yes";
  }
  int GaugeSeconds() const override { return 50; }
  int TimeOutMs() const override { return 40000; }
  std::string FailureOutcome() const override { return "ConnectError"; }
  StepResult Work() override;
};
