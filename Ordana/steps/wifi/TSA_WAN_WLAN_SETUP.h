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

#include "Ordana/steps/base/BlockingConsoleAction.h"

namespace wan {
struct WanPlan;
}

class TSA_WAN_WLAN_SETUP : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

  // Every connect and line of the set-up may take this long: the router applies Wi-Fi settings
  // slowly.
  static constexpr int kTimeOutMs = 200000;
  // After the reload that precedes the reading of the route list, before the new login.
  static constexpr int kBeforeRouteLoginMs = 3000;
  static constexpr int kRouteQueries = 2;
  // Between two readings of the route list, for the connection to come up.
  static constexpr int kRouteQueryPauseMs = 60000;
  static constexpr int kBeforeReloadMs = 4000;
  static constexpr int kAfterReloadMs = 90000;

 protected:
  int GaugeSeconds() const override { return 170; }
  int TimeOutMs() const override { return kTimeOutMs; }
  std::string FailureOutcome() const override { return "ConnectError"; }
  StepResult Work() override;

 private:
  // The console lines of a plan through the model's commands; those the model lacks logged.
  std::vector<std::string> Render(const wan::WanPlan& plan) const;
  // A line left unanswered ends its batch; once the first batch has begun, the router takes
  // the set-up whole.
  inline static const SendPolicy kWhole = {.onFailure = LineFailure::Stop,
                                           .onCancel = OnCancel::Finish};
  // Sends the model's reload command; the router may hang up on it.
  void Reload(BlockingConsole& console);
  // Reloads the router and reads the gateway from its route list; false when the router cannot
  // be reached again or leaves the query unanswered.
  bool LearnGate(BlockingConsole& console, std::string& gate);
  // Whether the router lists the routes already (the session left); false without a session.
  bool RoutesListed(BlockingConsole& console);
  // Clears the router's routes and adds the wanted ones through gate; the routes written go into
  // written, each as "network/mask". False when the clearing or a route went unanswered (nothing
  // written without a session is no failure).
  bool WriteRoutes(BlockingConsole& console, const std::string& gate,
                   std::vector<std::string>& written);
};
