#pragma once
// Writes the user's static routes to the device: once logged in (each login after a 30 s wait,
// at most RouteConsoleAction::kLoginTries of them, stopped by cancel or the wizard's end), the
// device's routes are cleared and each route of the list is added through the routes' gateway.
// A gateway that is no IPv4 address (one that could not be learned) writes nothing, and a route
// whose address or mask is no IPv4 address is left out; both are logged. "Next" in every case.

#include <string>

#include "Ordana/steps/routes/RouteConsoleAction.h"

class TSA_WAN_SROUTE_SETUP : public RouteConsoleAction {
 public:
  using RouteConsoleAction::RouteConsoleAction;

  // Waited after leaving the console, so the device has taken the routes before the next step.
  static constexpr int kAfterExitMs = 2000;

 protected:
  int GaugeSeconds() const override { return 100; }
  int TimeOutMs() const override { return 15000; }
  StepResult Work() override;

 private:
  void WriteRoutes();
};
