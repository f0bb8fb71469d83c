// The WAN state a gateway reports, read by its model's markers: the state's number where the
// model names it, the gateway's own line where the model does not, nothing where the reply shows
// no state line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Ordana/steps/gateway/GatewayWanState.h"

namespace gatewaywan {

void PrintTo(const ReportedState& state, std::ostream* out) {
  *out << state.number << " \"" << state.words << "\"";
}

}  // namespace gatewaywan

namespace {

using gatewaywan::ReportedState;
using gatewaywan::StateOf;

// The sample gateway's markers, STATUS_0 to STATUS_6.
const std::vector<std::string> kGatewayMarkers = {"WAN state: idle",
                                                  "WAN state: connected",
                                                  "WAN state: no server",
                                                  "WAN state: login refused",
                                                  "WAN state: no answer",
                                                  "WAN state: connecting",
                                                  "WAN state: same subnet as LAN"};

TEST(GatewayWanStateReply, IsTheModelsStateOrTheGatewaysOwnLine) {
  const struct {
    const char* reply;
    ReportedState reported;
  } cases[] = {
      {"wan status\r\nWAN state: login refused\r\nras> ", {3, "WAN state: login refused"}},
      {"WAN state: idle\r\n# ", {0, "WAN state: idle"}},
      {"WAN state: same subnet as LAN", {6, "WAN state: same subnet as LAN"}},
      // A state the model does not list: the gateway's line, as it put it.
      {"wan status\r\n  WAN state: authenticating <b>now</b>  \r\nras> ",
       {-1, "WAN state: authenticating <b>now</b>"}},
      // No state line: nothing reported.
      {"WAN state:\r\nras> ", {}},
      {"Invalid command\r\nras> ", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(StateOf(c.reply, kGatewayMarkers), c.reported) << c.reply;
}

TEST(GatewayWanStateReply, TakesOnlyTheMarkersAModelHas) {
  // A model without the list reads no state, whatever its reply.
  EXPECT_EQ(StateOf("WAN state: login refused", {}), ReportedState{});
  EXPECT_EQ(StateOf("WAN state: login refused", std::vector<std::string>(7)), ReportedState{});
  // Markers without a common beginning that ends in a colon know only their own states.
  const std::vector<std::string> bare = {"idle", "up"};
  EXPECT_EQ(StateOf("state up", bare), (ReportedState{1, "up"}));
  EXPECT_EQ(StateOf("state down", bare), ReportedState{});
}

}  // namespace
