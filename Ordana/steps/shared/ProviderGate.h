#pragma once
// The provider's gateway that a tariff's static routes go through: which connections need one,
// and how a router's routing table shows it once its WAN takes a dynamic address. The routers'
// WAN set-ups of every line share these rules; the asking is handed in, so the reading runs over
// either console, a test's table included.

#include <functional>
#include <optional>
#include <string>

class TSetup;

namespace wan {

// The tariff's routes go through the provider's gateway: a PPPoE, PPTP or L2TP connection with
// routes to write.
bool RoutesWanted(const TSetup& state);
// A PPPoE link without an address of its own: it takes no routes.
bool NoWanIp(const TSetup& state);
// The gateway of a static WAN address that the routes go through: the one typed in a manual
// set-up, the tariff's fixed one otherwise.
std::string StaticRouteGate(const TSetup& state);

// How the routing table is read, read after read, and the WAN address waited for before it.
struct GateAsking {
  // The router's routing table as it lists it now (empty when unanswered).
  std::function<std::string()> table;
  // Waits ms; false when the wait was cut and the step is to stop.
  std::function<bool(int ms)> pause;
  std::function<void(const std::string& text)> log;
  int reads = 10;
  // Between two reads (none after the last), and before each poll of the address.
  int pauseMs = 10000;
  // Whether a cut wait, an address that never came and the last read without a gateway are
  // logged.
  bool sayWhyNone = true;
  // Whether the router shows the dynamic address of its WAN now (asked anew each time); none:
  // the table is read at once.
  std::function<bool()> addressShown;
  int addressPolls = 20;
};

// The gateway of the first table whose default route (ParseDefaultGate) goes through a gateway
// address, logged as "The provider's gateway: <gate>"; a default route through anything else is
// logged (GatewayRefused) and the table read again. With addressShown, the table is read only
// once the address shows, polled up to addressPolls times. nullopt when the address never came,
// no read shows a gateway or a wait was cut.
std::optional<std::string> ReadProviderGate(const GateAsking& ask);

}  // namespace wan
