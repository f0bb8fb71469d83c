#pragma once
// The write of a router's HomePlug AV network password and the keys of the user's adapters:
// "OK" once the password's lines were answered. A password or key that cannot be sent sends
// nothing and goes back to its page ("Error"); a router that took nothing says so
// ("DeviceNotResponse"). Anywhere but back on the key page the state then shows only what the
// router has.

#include "Ordana/steps/powerline/RouterPowerlineAction.h"

class THQL_PW_A_Setup : public RouterPowerlineAction {
 public:
  using RouterPowerlineAction::RouterPowerlineAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "OK"; }
  StepResult Work() override;

 private:
  // The writes. Written: logged in and the password's lines answered (keys refused are in
  // DakErrors); else why nothing was written.
  enum class Result { Written, ValueRefused, NotWritten };
  Result Write();
  // Whether every line of a write was answered and every key taken.
  bool whole_ = false;
};
