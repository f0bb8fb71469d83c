#include "Ordana/steps/wan/EthernetRoutes.h"

#include "Ordana/engine/TSetup.h"

namespace ethernetroutes {

namespace {

// Waits for the WAN's dynamic address, then reads the default route's gateway into RouteGate.
bool LearnProviderGate(const Router& router, TSetup& state) {
  state.RouteGate.clear();
  if (!router.lookup("STATIC_ROUTE_STATUS", "WAN_DHCP")) return false;
  return router.readGate({.table = [&] { return router.command("SROUTE", "STATUS"); },
                          .addressShown =
                              [&] {
                                return router.shows({"STATIC_ROUTE_STATUS", "WAN_DHCP"},
                                                    {"CH_INTERNET_ANSWER", "WAN_DHCP"});
                              }});
}

// The gateway the routes go through; false when a dynamic WAN's was not learnt.
bool GateSet(const Router& router, TSetup& state, bool wanted) {
  if (state.WanIpSettings.Static) {
    state.RouteGate = wan::StaticRouteGate(state);
    return true;
  }
  if (!wanted) return true;
  if (!router.reopen()) {
    // A gateway left from an earlier run is not the provider's: no route goes through it.
    state.RouteGate.clear();
    router.step.log("No login to learn the provider's gateway: the routes go without one");
    return true;
  }
  router.command("DNS", "AUTO");
  router.command("ETHERNET", "DYNAMIC");
  if (router.restarting) router.restarting(true);
  router.command("RELOAD", "RELOAD_WAN");
  const bool learnt = LearnProviderGate(router, state);
  if (router.restarting) router.restarting(false);
  return learnt;
}

// Whether the router lists the routes already; leaves the session.
bool Listed(const Router& router) {
  router.step.wait(kBeforeLoginMs);
  if (!router.connected() || !router.reopen()) {
    router.step.log("No login to read the router's routes: they are written");
    router.close();
    return false;
  }
  const std::string reply = router.command("SROUTE", "STATUS");
  router.close();
  return router.listed(reply);
}

}  // namespace

Routes Prepare(const Router& router, TSetup& state) {
  const bool wanted = wan::RoutesWanted(state);
  if (!GateSet(router, state, wanted))
    return {.end = router.step.stopped() ? End::Stopped : End::NoGate};
  const bool add = wanted && !Listed(router);
  // The script is not sent yet: a stop ends the set-up here.
  return {.end = router.step.stopped() ? End::Stopped : End::Script, .add = add, .counted = wanted};
}

}  // namespace ethernetroutes
