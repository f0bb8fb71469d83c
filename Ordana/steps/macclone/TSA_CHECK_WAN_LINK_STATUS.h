#pragma once
// Whether the router's WAN cable is plugged in and whether the router clones a MAC on its WAN
// port: "OFF" (the cable is out), "ON" (no clone MAC, or the factory one), "ON_BUT_CLONE" (another
// MAC is cloned) or "DeviceNotPresent" (no login). The console stays open while the chain the
// outcome starts runs, and is left once it returns.

#include "Ordana/steps/macclone/CloneConsoleAction.h"

class TSA_CHECK_WAN_LINK_STATUS : public CloneConsoleAction {
 public:
  using CloneConsoleAction::CloneConsoleAction;

  static constexpr int kBeforeLoginMs = 1500;
  static constexpr int kLogins = 4;
  static constexpr int kBeforeCloseMs = 200;

 protected:
  int GaugeSeconds() const override { return 30; }
  StepResult Work() override;

 private:
  // Whether the device's answer to the cable query says the link is down.
  bool CableOut(BlockingConsole& console);
};
