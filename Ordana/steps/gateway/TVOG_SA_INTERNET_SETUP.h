#pragma once
// Writes the gateway's Internet connection: with the WAN cable linked, the 25 route slots are
// cleared, the provider's gateway is learnt where the tariff's static routes need it, and the
// script goes out (DNS, the always-on link, the connection by type with its address and account,
// the routes), then the application gateways are switched off and the services' access set.
//
// The connection type and every value of the script are tried before the gateway is touched: an
// unknown type (L2TP included) or a value no console line can take writes nothing. A line the
// gateway leaves unanswered is sent again, then once more after a reconnect; a failed reconnect
// ends the set-up with "DeviceNotResponse". Outcomes in pairs end in M for a manual set-up, A
// otherwise.
//
// A gateway whose route list shows static routes of its own names "RouterRoutes" first, nothing
// changed (where the scenario has it, which is where the list is read): its page names them, and
// the set-up run again for the same routes clears the slots; the result page names those removed
// beside those written.

#include <string>
#include <vector>

#include "Ordana/steps/shared/WanSetupAction.h"

class TVOG_SA_INTERNET_SETUP : public WanSetupAction {
 public:
  using WanSetupAction::WanSetupAction;

 protected:
  static constexpr const char* kRouterRoutes = "RouterRoutes";

  int GaugeSeconds() const override { return 50; }
  std::string FailureOutcome() const override { return "DeviceNotResponse"; }
  StepResult Work() override;

 private:
  // Logs why, waits 3 s and names the outcome; the scope leaves the device.
  StepResult Failed(const std::string& outcome, const std::string& why);
};
