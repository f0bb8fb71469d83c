#pragma once
// Writes the Internet connection of an Ethernet router over its console. The WAN cable must be
// up; the router's static routes are listed (for the log) and cleared; when routes are to go
// through the provider's gateway and the WAN is dynamic, the router takes a dynamic address and the
// gateway of its default route is read. Then one script sets the DNS servers, the routes (unless
// the router lists them already), the connection (Ethernet, PPPoE, PPTP, L2TP or 802.1X, static or
// dynamic), the model's closing commands and, when the user asked for it and the model has the
// command, the DMZ for the PC, and the router reloads. The result page's WAN texts are filled on
// the way (the password masked), the DMZ's among them.
//
// A router that holds static routes of its own names "RouterRoutes" first, nothing changed (where
// the scenario has it): its page names them, and the set-up run again for the same routes clears
// them; the result page names those removed.
//
// Outcomes: "CheckWAN" (the cable is down: nothing was changed), "GetGateErrorM" and
// "GetGateErrorA" (no gateway learnt, manual and tariff mode), "DeviceNotResponse" (no login,
// no answer to the cable check, an unknown connection type or a value no console line can take,
// or the device stopping in the middle of the script), "DeviceNotSupported" (the model has no
// command of the script: nothing was written; "DeviceNotResponse" where the scenario lacks it),
// "Next". Cancel, exit or the wizard's end stop the waits and polls and end the chain at the
// step unless the script has begun: the router then takes it whole.

#include <memory>

#include "Ordana/steps/shared/WanSetupAction.h"
#include "Ordana/steps/wan/EthernetRoutes.h"

class TSAStaticRouteSetup : public WanSetupActionOn<BlockingConsoleAction> {
 public:
  using WanSetupActionOn::WanSetupActionOn;

  static constexpr int kTimeOutMs = 100000;
  // Once the router has been asked for its routes, each operation may take this long.
  static constexpr int kLongTimeOutMs = 200000;
  static constexpr const char* kRouterRoutes = "RouterRoutes";

 protected:
  int GaugeSeconds() const override { return 200; }
  int TimeOutMs() const override { return timeOut_; }
  StepResult Work() override;

 private:
  // The model's commands go whole once the session is open; their replies are logged.
  inline static const SendPolicy kWhole = {.onCancel = OnCancel::Finish};
  // The route work's way to the router: this session and the base's readers, pauses and log.
  ethernetroutes::Router RouteWork(BlockingConsole& console);
  // Cancel, exit or the wizard's end before the script: the chain ends here.
  StepResult Stop(BlockingConsole& console);
  // One login, the connection lines logged; the first ends a busy event-driven session and waits
  // ethernetroutes::kBeforeLoginMs before it (a stop in the wait ends the set-up).
  ConnectPolicy Login(bool first) const;

  int timeOut_ = kTimeOutMs;
  // The WAN's restart to learn the gateway, while it lasts.
  std::unique_ptr<DeviceWrite> wanRestart_;
};
