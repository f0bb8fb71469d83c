#pragma once
// Writes the 9108 router's WAN connection: with the WAN cable linked, the provider's gateway is
// learnt where the tariff's static routes need it, and the script goes out (the route list
// cleared, UPnP off, DNS, the address, the connection by type with its account, the routes), the
// PPP link dropped before it and the settings applied after it. The result page's texts and the
// WAN MAC are kept.
//
// The connection type and every value of the script are tried before the router is touched: an
// unknown type or a value no console line can take writes nothing, and a gateway the router
// does not show ends the set-up before its first script line. A script line left unanswered is
// skipped after a new login, what it writes shown as not confirmed; a failed reconnect ends the
// set-up with "DeviceNotResponse".

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/WanSetupAction.h"

class T9108_SA_INTERNET_SETUP : public WanSetupAction {
 public:
  using WanSetupAction::WanSetupAction;

 protected:
  int GaugeSeconds() const override { return 300; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // The provider's gateway for the routes: a static address's own, else the one the router shows
  // once its WAN address is dynamic and has come. False when it shows none (or the step is to
  // stop).
  bool LearnGateway(KestrumConsole& console);
  bool SendScript(KestrumConsole& console, const wan::RenderedPlan& script);
};
