#pragma once
// Learns the provider's gateway for the static routes of a dynamic Ethernet connection (PPPoE,
// PPTP or L2TP over a DHCP address): the device's WAN side is set to automatic DNS and a dynamic
// address and restarted, then, once the device takes a login again, the gateway of the last
// line of its route listing becomes the routes' gateway. Runs only when the user keeps a
// non-empty route list. A gateway that cannot be learned (no login, no usable listing) is
// logged and leaves the routes' gateway as it was: no error marker ever stands in for it.
// "Next" in every case.

#include <optional>
#include <string>

#include "Ordana/steps/routes/RouteConsoleAction.h"

class TSA_WAN_SROUTE_GET_GATE : public RouteConsoleAction {
 public:
  using RouteConsoleAction::RouteConsoleAction;

 protected:
  int GaugeSeconds() const override { return 120; }
  int TimeOutMs() const override { return 50000; }
  StepResult Work() override;

 private:
  std::optional<std::string> LearnGate();
};
