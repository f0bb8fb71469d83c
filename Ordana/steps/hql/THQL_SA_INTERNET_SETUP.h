#pragma once
// Writes the HQL router's WAN connection: with the WAN cable linked, the provider's gateway is
// learnt where the tariff's static routes need it, and the script goes out (the WAN reset, the
// route slots cleared, UPnP, IGMP, 802.1X, DNS, the connection by type with its address and
// account, the routes, the PPPoE service). The result page's texts and the WAN MAC are kept.
//
// The connection type and every value of the script are tried before the router is touched: an
// unknown type or a value no console line can take writes nothing. A line the router leaves
// unanswered is not sent again: the session is opened again and the next line follows, and the
// result page shows what it writes as not confirmed; a failed reconnect ends the set-up with
// "DeviceNotResponse". Outcomes in pairs end in M for a manual set-up, A otherwise.
//
// The router's route list is read first, nothing written yet: a router that holds static routes
// of its own names "RouterRoutes" (where the scenario has it): its page names them, and the set-up
// run again for the same routes writes the script; the result page names those its slot clears
// removed beside those written, and says nothing was removed where the list showed none.

#include <string>

#include "Ordana/steps/shared/WanSetupAction.h"
#include "Ordana/steps/shared/WanText.h"

class THQL_SA_INTERNET_SETUP : public WanSetupAction {
 public:
  using WanSetupAction::WanSetupAction;

 protected:
  int GaugeSeconds() const override { return 285; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  static constexpr const char* kRouterRoutes = "RouterRoutes";

  // The router's route list (SROUTE/STATUS), read before anything is written; not read where
  // the model lacks the command.
  wan::ListedRoutes ListOwnRoutes(KestrumConsole& console);
  // The provider's gateway for the routes: a static address's own, else the one the router shows
  // once its WAN is dynamic. False when it shows none.
  bool GetRouteGate(KestrumConsole& console);
  // Whether the router lists the static routes already (more than five br0/eth1 entries); the log
  // says those listed are dropped by the script's slot clears.
  bool CountDeviceRoutes(KestrumConsole& console);
};
