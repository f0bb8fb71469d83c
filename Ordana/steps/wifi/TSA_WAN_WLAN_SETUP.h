#pragma once
// Makes the router a Wi-Fi client of the network chosen for its uplink and sets up the Internet
// connection that runs over that link, in two batches of console lines from the model database.
// The first joins the network (band, name, the security line with the key, no cloned MAC, the
// static address when one was given); once the router took it, the result page names the
// router's own WAN MAC (the clone MAC of an earlier walk is gone). When static routes are wanted
// over a dynamic PPPoE, PPTP or L2TP connection, the router reloads and its route list gives the
// provider's gateway; the routes then go through that gateway (or the one typed) unless the router
// lists them already. The second batch writes the connection (802.1X, PPPoE, PPTP or L2TP with its
// account; none for plain IP), the DNS servers and the model's closing lines; then the router
// reloads and the usage report goes out.
//
// Every value is tried on the model's lines before the router is touched. A gateway that is no
// IPv4 address (or 0.0.0.0) takes no route. Once the first batch has begun the router takes the
// set-up whole: cancel, exit or the wizard's end cut the waits and the route polls short.
//
// Outcomes: "OK", "ConnectError" (no network chosen, a value no console line can take, no
// session, or a line, the route query or a route left unanswered: the rest is not sent).

#include <string>
#include <vector>

#include "Ordana/steps/wifi/NetworkSetupAction.h"
#include "Ordana/steps/wifi/UplinkRoutes.h"

class TSA_WAN_WLAN_SETUP : public NetworkSetupAction {
 public:
  using NetworkSetupAction::NetworkSetupAction;

  // Every connect and line of the set-up may take this long: the router applies Wi-Fi settings
  // slowly.
  static constexpr int kTimeOutMs = 200000;
  static constexpr int kBeforeReloadMs = 4000;
  static constexpr int kAfterReloadMs = 90000;

 protected:
  int GaugeSeconds() const override { return 170; }
  int TimeOutMs() const override { return kTimeOutMs; }
  StepResult Work() override;

 private:
  // The model's commands, those it lacks logged; the clone line back to the router's own MAC.
  wan::CommandLookup Commands() const;
  // Sends the model's reload command; the router may hang up on it.
  void Reload(BlockingConsole& console);
  // The route work over this session, by the set-up's policy.
  uplinkroutes::Router RouterOf(BlockingConsole& console);
};
