#pragma once
// Which MAC choice the user is offered: "Menu2" when the router clones no MAC or the PC's
// adapter MAC, "Menu3" when it clones another one or shows none, "DeviceNotPresent" without a
// login. The PC's MAC becomes the MAC to clone and the device's clone MAC is kept, also as the
// clone MAC it uses now (CheckMac, which the "current" choice clones). The console
// stays open while the chain the outcome starts runs, and is left once it returns.

#include "Ordana/steps/macclone/CloneConsoleAction.h"

class TSA_GET_CHECK_MAC : public CloneConsoleAction {
 public:
  using CloneConsoleAction::CloneConsoleAction;

  static constexpr int kBeforeLoginMs = 1500;

 protected:
  int GaugeSeconds() const override { return 30; }
  StepResult Work() override;
};
