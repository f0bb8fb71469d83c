// The base of the set-ups of a chosen Wi-Fi network: the chosen network or the logged refusal
// when none was chosen, and a batch sent whole over a console table of the test's own, the first
// line left unanswered ending it with the set-up's log line.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/wifi/NetworkSetupAction.h"
#include "tests/Ordana/steps/ReplyTableChannel.h"
#include "tests/Ordana/steps/wifi/UplinkModel.h"

namespace network_setup_action_test {

// A set-up of the base whose pieces the test calls.
class SetupStep : public NetworkSetupAction {
 public:
  using NetworkSetupAction::ChosenNetwork;
  using NetworkSetupAction::NetworkSetupAction;
  using NetworkSetupAction::SendWhole;

 protected:
  // The step is never run: the tests reach ChosenNetwork and SendWhole through the
  // using-declarations above, so Work only has to satisfy the override.
  StepResult Work() override { return StepResult::None(); }
  // A fixed two-second time-out for the base to read from the step.
  int TimeOutMs() const override { return 2000; }
};

struct SetupRig : uplinktest::UplinkRig {
  // Bases are initialised before members, so rig.Services() is ready when the step is built.
  SetupStep step{rig.Services(), 0};
};

// Each case gives the chosen network's name (or none), the text passed as forWhat, and the log
// line expected.
struct ChosenCase {
  const char* name;
  std::optional<std::string> chosenSsid;  // none: no network chosen
  const char* forWhat;
  const char* logged;  // empty: nothing logged
};

void PrintTo(const ChosenCase& c, std::ostream* out) { *out << c.name; }

class ChosenNetwork : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ChosenNetwork, IsTheStatesOrNoneWithTheRefusalLogged) {
  const ChosenCase& c = GetParam();
  SetupRig rig;
  if (c.chosenSsid) {
    TWLAN network;
    network.Ssid = *c.chosenSsid;
    rig.State().CurrentWlan = network;
  }
  // The result points into the state's CurrentWlan, or is nullptr when none is set; forWhat
  // becomes the end of the refusal line, as in "...chosen for the uplink: nothing is set up".
  const TWLAN* network = rig.step.ChosenNetwork(c.forWhat);
  if (c.chosenSsid) {
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network, &*rig.State().CurrentWlan) << "the state's own network, no copy";
    EXPECT_EQ(network->Ssid, *c.chosenSsid);
  } else {
    EXPECT_EQ(network, nullptr);
  }
  const std::string log = rig.LogText();
  // An empty expected text means no refusal at all, checked by the absence of its opening words.
  if (*c.logged) {
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
  } else {
    EXPECT_EQ(log.find("No Wi-Fi network"), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    States, ChosenNetwork,
    ::testing::Values(ChosenCase{"NoneChosen", std::nullopt, "the gateway",
                                 "No Wi-Fi network was chosen for the gateway: nothing is set up"},
                      ChosenCase{"NoneChosenForTheUplink", std::nullopt, "the uplink",
                                 "No Wi-Fi network was chosen for the uplink: nothing is set up"},
                      ChosenCase{"OneChosen", std::string("ExampleNet"), "the gateway", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case gives the batch, the lines the channel never answers, the expected return value and
// the lines that must never reach the channel.
struct WholeCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> unanswered;  // lines the router never answers
  bool sent;
  std::vector<std::string> notSent;  // lines that must not reach the router
};

void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.name; }

class SendWhole : public ::testing::TestWithParam<WholeCase> {};

TEST_P(SendWhole, EndsAtALineLeftUnansweredAndSaysSo) {
  const WholeCase& c = GetParam();
  SetupRig rig;
  ReplyTableChannel channel("OK");
  // Every other line gets the channel's default "OK" reply.
  for (const std::string& line : c.unanswered) channel.replies[line] = {std::nullopt};
  // True only when every line was answered; the label names the batch in the log line.
  EXPECT_EQ(rig.step.SendWhole(channel, c.lines, "the Wi-Fi gateway"), c.sent);
  for (const std::string& line : c.notSent)
    EXPECT_EQ(std::count(channel.sent.begin(), channel.sent.end(), line), 0) << line;
  // The full sent list, order included, is compared only when every line is answered.
  if (c.unanswered.empty()) {
    EXPECT_EQ(channel.sent, c.lines);
  }
  const bool logged = rig.LogText().find(
                          "The router did not answer a line of the Wi-Fi gateway: the rest is not "
                          "sent") != std::string::npos;
  // The refusal line is logged exactly when SendWhole returns false, so an empty batch counts as
  // sent and logs nothing.
  EXPECT_EQ(logged, !c.sent);
}

// In the middle case "sys reload" must never go out once "wlan gate on" gets no answer; in the
// first-line case, the second line must never go out.
INSTANTIATE_TEST_SUITE_P(
    Batches, SendWhole,
    ::testing::Values(
        WholeCase{"AllAnswered", {"wlan essid Net", "wlan gate on", "sys reload"}, {}, true, {}},
        WholeCase{"NothingToSend", {}, {}, true, {}},
        WholeCase{"TheMiddleLineUnanswered",
                  {"wlan essid Net", "wlan gate on", "sys reload"},
                  {"wlan gate on"},
                  false,
                  {"sys reload"}},
        WholeCase{"TheFirstLineUnanswered",
                  {"wlan essid Net", "wlan gate on"},
                  {"wlan essid Net"},
                  false,
                  {"wlan gate on"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace network_setup_action_test
