#pragma once
// Writes the WAN MAC the R-720W clones (CloneMac), unless it clones that MAC already; twelve zeros
// take it back to its factory MAC. Nothing chosen: the router is not asked. The console loses
// fast input here, so each line goes a character at a time; "reload wan" takes the new MAC.

#include "Ordana/steps/base/ConsoleAction.h"

class T720_SA_WAN_CLONE : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  int GaugeSeconds() const override { return 17; }
  std::string FailureOutcome() const override { return "DeviceNotPresent"; }
  StepResult Work() override;

 private:
  // Sends the line slowly and logs the reply.
  void SendSlowly(KestrumConsole& console, const std::string& line, int timeOutMs, int pauseMs);
};
