// The gateway's Internet check through the factory against the sample VoIP gateway of data/ over
// the real Kestrum.so: the lines of the step's own sessions in order, its outcome and the result
// texts it writes. The PC's checks are the test's answers: the rig has no network of its own that
// a ping could reach, so the branches they decide are also covered by the verdict's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"

namespace gateway_internet_rig_test {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5301VL-Q1";
constexpr const char* kCheck = "vog_sa_check_internet_connection";
const std::vector<std::string> kOutcomes = {"WAN_CableNotConnected",
                                            "InternetConnectionSuccess",
                                            "InternetConnectionNotSuccess_M",
                                            "InternetConnectionNotSuccess_A",
                                            "STATUS_4M",
                                            "STATUS_4A",
                                            "STATUS_5M",
                                            "STATUS_5A",
                                            "PING_ERROR_M",
                                            "PING_ERROR_A",
                                            "PING_ERROR_PC",
                                            "PING_ERROR_URL_DEVICE",
                                            "PING_ERROR_PROVIDER",
                                            "PING_ERROR_ORVEK",
                                            "PING_ERROR_DHCP_CLIENT"};

// The sample gateway after a PPPoE set-up from the provider database, its WAN address from DHCP;
// the PC's checks answer as the case says and are counted.
struct CheckRig : OwnModelRig {
  explicit CheckRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile), {.kestrum = true}) {
    State().WanType = 1;
    State().WanIpSettings.Static = false;
    State().ManualMode = false;
    State().InternetOk = false;
    PcCalls& pc = rig.Services().pc;
    pc.internetByName = [this] { return ++byName, pcByName; };
    pc.internetByAddress = [this] { return ++byAddress, pcByAddress; };
    pc.pingAddress = [this](const std::string& address) {
      pinged.push_back(address);
      return false;
    };
  }

  std::vector<std::string> SessionLines(unsigned session) const {
    return GatewaySessionLines(*this, session);
  }
  bool Logged(const std::string& part) const { return GatewayLogged(*this, part); }

  bool pcByName = true, pcByAddress = false;
  int byName = 0, byAddress = 0;
  std::vector<std::string> pinged;
};

// The sample gateway whose pings answer reply, the device's calls numbered answer otherwise.
devsim::DeviceProfile WithPings(const std::string& reply,
                                std::vector<std::pair<int, std::string>> numbered = {}) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule ping;
  ping.command = "ip ping ";
  ping.prefix = true;
  ping.reply = reply;
  ping.numberedReplies = std::move(numbered);
  profile.commands.push_back(ping);
  return profile;
}

// An Ethernet WAN where the PC reaches addresses but no names.
void PcReachesAddressesOnly(CheckRig& gateway) {
  gateway.State().WanType = 0;
  gateway.pcByName = false;
  gateway.pcByAddress = true;
}

TEST(GatewayInternetCheck, APppoeConnectionRefusedAtFirstThenConnectedIsChecked) {
  CheckRig gateway;
  const StepRun run = gateway.Run(kCheck, kOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  gateway.LinesUpTo("sys quit");
  // One state command a poll: the refusal, then the connection.
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys ethctl disp enet1", "ip dhcp enif1 status", "wan status",
                                      "wan status", "sys quit"}));
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 1000), 2);
  EXPECT_TRUE(gateway.Logged("WAN states 031, taken as 1"));
  EXPECT_TRUE(gateway.Logged("Disconnected"));
  EXPECT_EQ(gateway.byName, 1);
  EXPECT_EQ(gateway.byAddress, 0);

  const TSetup& state = gateway.State();
  EXPECT_TRUE(state.InternetOk);
  EXPECT_EQ(state.ResultWanIp, "10.0.0.5");
  EXPECT_EQ(state.ResultWanMask, "255.255.255.0");
  EXPECT_EQ(state.ResultDns1, "10.0.0.53");
  EXPECT_EQ(state.ResultDns2, "10.0.0.54");
  EXPECT_EQ(state.ResultDns3, "");

  // For the record only: the console's connect and one command's round trip (the cable line
  // in, its reply read, the next line in) against the simulated gateway.
  const std::vector<devsim::JournalEntry> entries = gateway.console->Journal().Entries();
  const auto cable = ArrivalOf(entries, "sys ethctl disp enet1");
  const auto dhcp = ArrivalOf(entries, "ip dhcp enif1 status");
  std::cout << "Against the simulated gateway: connect to the first command "
            << (cable - entries.front().at).count() << " ms, one command round trip "
            << (dhcp - cable).count() << " ms\n";
}

// A static WAN address keeps the result page's texts: the DHCP client is not asked.
TEST(GatewayInternetCheck, AStaticWanSkipsTheDhcpClient) {
  CheckRig gateway;
  gateway.State().WanIpSettings.Static = true;
  gateway.State().ResultWanIp = "198.51.100.7";
  EXPECT_EQ(gateway.Run(kCheck, kOutcomes).outcome,
            std::optional<std::string>("InternetConnectionSuccess"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{"sys ethctl disp enet1", "wan status", "wan status", "sys quit"}));
  EXPECT_EQ(gateway.State().ResultWanIp, "198.51.100.7");
}

TEST(GatewayInternetCheck, NoLinkOnTheWanPortEndsAtTheCable) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "sys ethctl disp enet1").reply =
      "enet1 Port Status:\r\nLinkSt         =          0";
  CheckRig gateway(std::move(profile));
  gateway.State().ManualMode = true;
  // As an earlier check that succeeded left it.
  gateway.State().InternetOk = true;
  EXPECT_EQ(gateway.Run(kCheck, kOutcomes).outcome,
            std::optional<std::string>("WAN_CableNotConnected"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys ethctl disp enet1", "sys quit"}));
  EXPECT_EQ(gateway.byName, 0);
  EXPECT_FALSE(gateway.State().InternetOk);
}

// Ethernet is not polled. The PC reaches addresses but no names: the gateway pings by name on a
// session of its own, the third ping answers, so the PC's names are at fault.
TEST(GatewayInternetCheck, TheGatewaysOwnPingsTellThePcsNamesAtFault) {
  CheckRig gateway(WithPings("ping: no answer", {{3, "3 packets, 3 rcvd  rate 100%"}}));
  PcReachesAddressesOnly(gateway);
  const StepRun run = gateway.Run(kCheck, kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("PING_ERROR_PC"));
  EXPECT_FALSE(gateway.State().InternetOk);
  EXPECT_EQ(gateway.console->SessionCount(), 2u);
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{"sys ethctl disp enet1", "ip dhcp enif1 status", "sys quit"}));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(
      gateway.SessionLines(2),
      (std::vector<std::string>{"ip ping www.routelynx.example", "ip ping search.routelynx.example",
                                "ip ping www.routelynx.example", "sys quit"}));
  // The PC's check by name was tried for its 1 min 30 s, 10 s apart.
  EXPECT_EQ(gateway.byName, 9);
  EXPECT_EQ(gateway.byAddress, 1);
}

// The gateway's pings run and show their table of counts, but every row counts no answer: the
// gateway does not reach the names either, and all six pings are tried.
TEST(GatewayInternetCheck, PingsWhoseCountsShowNoAnswerAreUnanswered) {
  CheckRig gateway(
      WithPings("sent  rcvd  rate   rtt\r\n   1     0     0      0\r\n   2     0     0      0"));
  PcReachesAddressesOnly(gateway);
  const StepRun run = gateway.Run(kCheck, kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("PING_ERROR_URL_DEVICE"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(2).size(), 7u);
}

// A gateway that hangs up on the state command: the command is sent again once after a
// reconnect, the poll ends with no state, and the PC's checks decide; the WAN address cannot be
// read on the lost session, so the connection is not working.
TEST(GatewayInternetCheck, AGatewayThatHangsUpOnThePollEndsItAndThePcDecides) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan status").action = devsim::CommandAction::Drop;
  CheckRig gateway(std::move(profile));
  gateway.pcByName = false;
  const StepRun run = gateway.Run(kCheck, kOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionNotSuccess_A"));
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{"sys ethctl disp enet1", "ip dhcp enif1 status", "wan status"}));
  EXPECT_EQ(gateway.SessionLines(2), (std::vector<std::string>{"wan status"}));
  EXPECT_EQ(gateway.byAddress, 1);
  EXPECT_TRUE(gateway.pinged.empty());
}

// An earlier check left the Internet flag set: a gateway that no longer answers clears it, so
// the final menu and the exit summary do not call the connection working.
TEST(GatewayInternetCheck, ASilentGatewayIsNoWorkingConnection) {
  CheckRig gateway;
  gateway.State().InternetOk = true;
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run(kCheck, kOutcomes).outcome,
            std::optional<std::string>("InternetConnectionNotSuccess_A"));
  EXPECT_EQ(gateway.byName, 0);
  EXPECT_FALSE(gateway.State().InternetOk);
}

// The user cancels as the poll's first wait begins: the check ends there, no state command goes
// out, the PC is not asked and the gateway is left.
TEST(GatewayInternetCheck, ACancelDuringThePollEndsTheCheckAtOnce) {
  CheckRig gateway;
  CancelAtWaitOf waits(gateway.rig.Waits(), gateway.State(), 1000);
  gateway.rig.Services().waits = &waits;
  const StepRun run = gateway.Run(kCheck, kOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{"sys ethctl disp enet1", "ip dhcp enif1 status", "sys quit"}));
  EXPECT_EQ(gateway.byName, 0);
  EXPECT_FALSE(gateway.State().InternetOk);
}

}  // namespace gateway_internet_rig_test
