#pragma once
// The static route of an ADSL tariff that needs one: the device is asked for the addresses of
// its two WAN interfaces, and a provider-network address (10.253.x.x or 10.254.x.x; the second
// interface's wins) gives the provider's gateway, the .1 address of that network, through which
// the model's route script is sent. Only addresses go into the script: a provider value that is
// no address is not taken, and a route whose network, mask (made from the tariff's prefix length
// when none is given) or gateway is none is not sent; each is logged. The console is left on
// every path, also when no provider-network address was found. "Next" in every case.

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSAIsNeedStaticRoute : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // Waited before the first login.
  static constexpr int kWaitBeforeMs = 3000;
  // Logins after a failed first one.
  static constexpr int kMoreLogins = 3;

 protected:
  int GaugeSeconds() const override { return 9; }
  int TimeOutMs() const override { return 50000; }
  StepResult Work() override;

 private:
  void Probe();
  void SendStaticRouteScript(BlockingConsole& console);
};
