#pragma once
// Writes the R-720W's Internet connection: its static routes cleared, the provider's gateway
// learnt over DHCP where the tariff's routes need it, then the WAN plan in the line's dialect
// (DNS, routes, the connection by type, the closing commands), and a restart that takes it. The
// type and every value are tried before the router is touched: a connection that cannot be
// written writes nothing and names "ValuesRefused", whose page says the values typed were
// refused ("DeviceNotResponse" where the scenario has no such page). A plan line the router
// leaves unanswered is skipped after a new login, and the result page shows what it writes as not
// confirmed; a router that stops answering ends the set-up with "DeviceNotResponse", and no
// restart is sent.

#include <string>

#include "Ordana/steps/shared/WanSetupAction.h"

class T720_SA_INTERNET_SETUP : public WanSetupAction {
 public:
  using WanSetupAction::WanSetupAction;

 protected:
  int GaugeSeconds() const override { return 100; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The outcome of values the router's lines cannot take, why logged.
  StepResult ValuesRefused(const std::string& why);
  // The provider's gateway from the router's default route, once its DHCP client runs, into
  // RouteGate; false when the router shows none.
  bool LearnGateway(KestrumConsole& console);
  // The router lists enough routes already that the tariff's are taken as there; false, and
  // nothing asked, when a stop cuts the wait before the count.
  bool HasManyRoutes(KestrumConsole& console);
};
