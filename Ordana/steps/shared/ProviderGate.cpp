#include "Ordana/steps/shared/ProviderGate.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"

namespace wan {

namespace {

constexpr int kPppoeType = 1;
constexpr int kL2tpType = 3;

// Polls the address, each poll after a wait; false when it never came or a wait was cut.
bool AddressCame(const GateAsking& ask) {
  for (int poll = 1; poll <= ask.addressPolls; ++poll) {
    if (!ask.pause(ask.pauseMs)) {
      if (ask.sayWhyNone) ask.log("Stopped while the WAN waited for its address");
      return false;
    }
    if (ask.addressShown()) return true;
  }
  if (ask.sayWhyNone)
    ask.log("The WAN got no address after " + std::to_string(ask.addressPolls) + " polls");
  return false;
}

}  // namespace

bool RoutesWanted(const TSetup& state) {
  return state.WanType >= kPppoeType && state.WanType <= kL2tpType && !state.Routes.empty();
}

bool NoWanIp(const TSetup& state) { return state.WanType == kPppoeType && state.WanPppoe.NoWanIp; }

std::string StaticRouteGate(const TSetup& state) {
  return state.ManualMode ? state.WanIpSettings.Gate : state.FixedWanGate;
}

std::optional<std::string> ReadProviderGate(const GateAsking& ask) {
  if (ask.addressShown && !AddressCame(ask)) return std::nullopt;
  for (int read = 1; read <= ask.reads; ++read) {
    if (const std::optional<std::string> gate = ParseDefaultGate(ask.table())) {
      // Only an address is a gateway: other words in its column are no route's gateway.
      if (const std::optional<std::string> refused = GatewayRefused(*gate)) {
        ask.log(*refused);
      } else {
        ask.log("The provider's gateway: " + *gate);
        return gate;
      }
    }
    if (read < ask.reads && !ask.pause(ask.pauseMs)) {
      if (ask.sayWhyNone) ask.log("Stopped while waiting for the default route");
      return std::nullopt;
    }
  }
  if (ask.sayWhyNone)
    ask.log("The router lists no default route after " + std::to_string(ask.reads) + " reads");
  return std::nullopt;
}

}  // namespace wan
