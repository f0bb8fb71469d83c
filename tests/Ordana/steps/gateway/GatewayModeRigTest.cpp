// The gateway's mode, codec and console idle time steps and its WAN state check through the
// factory against the sample VoIP gateway of data/ over the real Kestrum.so: the lines of each
// step's own sessions, its outcome and what it leaves in the wizard state.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"

namespace gateway_mode_rig_test {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5301VL-Q1";
const std::vector<std::string> kModeOutcomes = {"DeviceNotResponse", "Bridge", "Router"};
const std::vector<std::string> kCodecOutcomes = {"SetCodec", "Next"};
const std::vector<std::string> kIdleOutcomes = {"NotChanged", "Changed"};
const std::vector<std::string> kWanOutcomes = {"1", "not1"};
constexpr const char* kNoFreeSubnet = "Не могу найти свободную подсеть!";

// The sample gateway with the sample SIP providers; the case names the chosen one.
struct GatewayRig : OwnModelRig {
  explicit GatewayRig(devsim::DeviceProfile profile = ModelProfile(kModel),
                      const OwnModelParts& parts = {.kestrum = true})
      : OwnModelRig(SampleModel{kModel}, std::move(profile), parts) {
    QFile::copy(QString(build_paths::kProgramDir) + "/providersip.xml",
                rig.ProgramDir() + "providersip.xml");
    sip = std::make_unique<TXMLProviderSIP>(rig.ProgramDir().toStdString());
    sip->Load();
    rig.Devices().sipProviders = sip.get();
  }
  void ChooseProvider(const std::string& name) {
    TProviderSIP& provider = *sip->Providers.front();
    provider.NAME_PROVIDER = name;
    State().SipProviderIndex = provider.NUM_PP;
  }
  std::vector<std::string> SessionLines(unsigned session) const {
    return GatewaySessionLines(*this, session);
  }
  bool Logged(const std::string& part) const { return GatewayLogged(*this, part); }

  std::unique_ptr<TXMLProviderSIP> sip;
};

// ---- Codecs

struct CodecCase {
  const char* name;
  int choice;
  const char* provider;
  std::vector<std::string> written;  // the payload numbers of the three codec lines
  int readBack;
};

void PrintTo(const CodecCase& c, std::ostream* out) { *out << c.name; }

class GatewayCodecs : public ::testing::TestWithParam<CodecCase> {};

// The order written is the one the gateway's listing then shows to the reading step.
TEST_P(GatewayCodecs, AreWrittenInTheChosenOrderAndReadBack) {
  const CodecCase& c = GetParam();
  GatewayRig gateway;
  gateway.ChooseProvider(c.provider);
  gateway.State().SipCodecChoice = static_cast<uint8_t>(c.choice);
  EXPECT_EQ(gateway.Run("vog_sip_sa_set_codec", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(
      gateway.SessionLines(1),
      (std::vector<std::string>{
          "voice config codec index 1", "voice config codec primary 1 " + c.written[0],
          "voice config codec second 1 " + c.written[1],
          "voice config codec third 1 " + c.written[2], "voice config codec save 1", "sys quit"}));

  gateway.State().SipCodecChoice = 1;
  EXPECT_EQ(gateway.Run("vog_sip_sa_get_codec", kCodecOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(gateway.State().SipCodecChoice, c.readBack);
  EXPECT_EQ(gateway.SessionLines(2),
            (std::vector<std::string>{"voice config codec disp 1", "sys quit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, GatewayCodecs,
    ::testing::Values(CodecCase{"G729First", 0, "Манго Телеком", {"18", "8", "0"}, 0},
                      CodecCase{"G711FirstMango", 2, "Манго Телеком", {"8", "18", "0"}, 2},
                      CodecCase{"G711FirstOther", 2, "Другой оператор", {"8", "0", "18"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewayCodecChoice, TwoProvidersFixItWithoutASession) {
  for (const auto& [provider, choice] : {std::pair{"Гравител", 2}, std::pair{"МТТ", 0}}) {
    GatewayRig gateway;
    gateway.ChooseProvider(provider);
    gateway.State().SipCodecChoice = 1;
    EXPECT_EQ(gateway.Run("vog_sip_sa_get_codec", kCodecOutcomes).outcome,
              std::optional<std::string>("SetCodec"));
    EXPECT_EQ(gateway.State().SipCodecChoice, choice) << provider;
    EXPECT_EQ(gateway.console->SessionCount(), 0u) << provider;
  }
}

TEST(GatewayCodecChoice, ASilentGatewayKeepsIt) {
  GatewayRig gateway;
  gateway.ChooseProvider("Другой оператор");
  gateway.State().SipCodecChoice = 2;
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run("vog_sip_sa_get_codec", kCodecOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(gateway.State().SipCodecChoice, 2);
  EXPECT_EQ(gateway.Run("vog_sip_sa_set_codec", {"Next"}).outcome,
            std::optional<std::string>("Next"));
}

// ---- The mode

struct ModeCase {
  const char* name;
  std::function<void(devsim::DeviceProfile&)> arrange;
  const char* outcome;
  std::vector<std::vector<std::string>> sessions;  // the lines of each session
  bool dialRulesSet = false;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class GatewayMode : public ::testing::TestWithParam<ModeCase> {};

const std::vector<std::string> kModeLines = {"sys atsh", "voice config outcallpolicy disp 18",
                                             "sys opmode disp", "sys opmode disp", "sys quit"};

TEST_P(GatewayMode, IsReadOnceTheGatewayAnswers) {
  const ModeCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(kModel);
  c.arrange(profile);
  GatewayRig gateway(std::move(profile));
  gateway.State().BridgeMode = 1;
  gateway.State().DialRulesSet = !c.dialRulesSet;
  const StepRun run = gateway.Run("vog_sa_check_mode_router_bridge", kModeOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  gateway.LinesUpTo("sys quit");
  ASSERT_EQ(gateway.console->SessionCount(), c.sessions.size());
  for (unsigned s = 0; s < c.sessions.size(); ++s)
    EXPECT_EQ(gateway.SessionLines(s + 1), c.sessions[s]) << "session " << s + 1;
  // A mode that was not read leaves the flag as it was.
  const std::string outcome = c.outcome;
  EXPECT_EQ(gateway.State().BridgeMode, outcome == "Bridge" || outcome == "DeviceNotResponse");
  EXPECT_EQ(gateway.State().DialRulesSet, c.dialRulesSet);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, GatewayMode,
    ::testing::Values(
        ModeCase{"Router", [](devsim::DeviceProfile&) {}, "Router", {kModeLines}},
        ModeCase{"Bridge",
                 [](devsim::DeviceProfile& p) { SetVariable(p, "mode", "bridge"); },
                 "Bridge",
                 {kModeLines}},
        // The first listing still shows the mode of before: only the second counts.
        ModeCase{"FirstListingDropped",
                 [](devsim::DeviceProfile& p) {
                   RuleOf(p, "sys opmode disp").numberedReplies = {{1, "Device Mode: bridge"}};
                 },
                 "Router",
                 {kModeLines}},
        ModeCase{"DialRulesWritten",
                 [](devsim::DeviceProfile& p) {
                   SetVariable(p, "slot18-active", "1");
                   SetVariable(p, "slot18-number", "<8>");
                 },
                 "Router",
                 {kModeLines},
                 true},
        // A reply that shows neither mode is no mode.
        ModeCase{"NeitherMode",
                 [](devsim::DeviceProfile& p) {
                   RuleOf(p, "sys opmode disp").reply = "Unknown command";
                 },
                 "DeviceNotResponse",
                 {kModeLines}},
        // The gateway hangs up on its liveness line: the next round counts without it.
        ModeCase{"LivenessLineLost",
                 [](devsim::DeviceProfile& p) { RuleOf(p, "sys atsh").dropOnCall = 1; },
                 "Router",
                 {{"sys atsh"},
                  {"voice config outcallpolicy disp 18", "sys opmode disp", "sys opmode disp",
                   "sys quit"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewayModeCheck, ASilentGatewayIsTriedThreeTimesThenNotResponding) {
  GatewayRig gateway;
  gateway.console->Stop();
  const StepRun run = gateway.Run("vog_sa_check_mode_router_bridge", kModeOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 3000), 2);
  ASSERT_FALSE(run.waits.empty());
  EXPECT_EQ(run.waits.back(), 1000);
}

TEST(GatewayModeCheck, InServiceModeOnlyTheLogoGoes) {
  GatewayRig gateway;
  gateway.State().ServiceMode = true;
  EXPECT_EQ(gateway.Run("vog_sa_check_mode_router_bridge", kModeOutcomes).outcome, std::nullopt);
  EXPECT_EQ(gateway.console->SessionCount(), 0u);
}

// ---- The console idle time

TEST(GatewayIdleTime, IsSetInTheGatewaysOwnUnitAndThenFoundSet) {
  GatewayRig gateway;
  EXPECT_EQ(gateway.Run("vog_sa_check_hostname", kIdleOutcomes).outcome,
            std::optional<std::string>("NotChanged"));
  const StepRun set = gateway.Run("vog_sa_set_hostname", {"Next"});
  EXPECT_EQ(set.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(set.waits.front(), 1000);
  EXPECT_EQ(gateway.Run("vog_sa_check_hostname", kIdleOutcomes).outcome,
            std::optional<std::string>("Changed"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1), (std::vector<std::string>{"sys stdio", "sys quit"}));
  // The sample counts seconds: six minutes are 360 of them.
  EXPECT_EQ(gateway.SessionLines(2),
            (std::vector<std::string>{"sys stdio", "sys stdio 360", "sys quit"}));
}

TEST(GatewayIdleTime, AGatewayCountingMinutesGetsSix) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "sys stdio").reply = "console idle timeout = 5 minutes";
  GatewayRig gateway(std::move(profile));
  EXPECT_EQ(gateway.Run("vog_sa_set_hostname", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys stdio", "sys stdio 6", "sys quit"}));
}

TEST(GatewayIdleTime, ASilentGatewayIsLeftAsItIs) {
  GatewayRig gateway;
  gateway.console->Stop();
  EXPECT_EQ(gateway.Run("vog_sa_check_hostname", kIdleOutcomes).outcome,
            std::optional<std::string>("NotChanged"));
  const StepRun set = gateway.Run("vog_sa_set_hostname", {"Next"});
  EXPECT_EQ(set.outcome, std::optional<std::string>("Next"));
  // A second round a second after the first.
  EXPECT_EQ(std::count(set.waits.begin(), set.waits.end(), 1000), 2);
}

// ---- The WAN state and the LAN subnet (on loopback: the gateway does not move here)

const std::string kStatus1 = "WAN state: connected";
const std::string kStatus6 = "WAN state: same subnet as LAN";

// The sample gateway whose WAN state reads "same subnet as LAN" first, then as given; refusing
// every LAN subnet when refuseAll.
devsim::DeviceProfile SameSubnetProfile(const std::string& then, bool refuseAll) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& state = RuleOf(profile, "wan status");
  state.numberedReplies = {{1, kStatus6}};
  state.reply = then;
  if (refuseAll) RuleOf(profile, "ip lanAddress ").guards.clear();
  return profile;
}

// The state the gateway reported, in its own words and by its number in the model's list, stays
// for the page that follows.
TEST(GatewayWanState, IsReadOnASessionOfItsOwn) {
  const struct {
    std::string reply;
    const char* outcome;
    std::string reported;
    int number;
  } cases[] = {{kStatus1, "1", kStatus1, 1},
               {"WAN state: login refused\r\n# ", "not1", "WAN state: login refused", 3},
               {"WAN state: dialling\r\n# ", "not1", "WAN state: dialling", -1},
               {"nonsense", "not1", "", -1}};
  for (const auto& [reply, outcome, reported, number] : cases) {
    devsim::DeviceProfile profile = ModelProfile(kModel);
    RuleOf(profile, "wan status").numberedReplies.clear();
    RuleOf(profile, "wan status").reply = reply;
    GatewayRig gateway(std::move(profile));
    gateway.rig.Setup().GatewayWanState = "from an earlier run";
    gateway.rig.Setup().GatewayWanStateNumber = 5;
    gateway.rig.Setup().GatewayLanMovedTo = "192.168.9.1";
    EXPECT_EQ(gateway.Run("vog_sa_check_wan_status", kWanOutcomes).outcome,
              std::optional<std::string>(outcome))
        << reply;
    EXPECT_EQ(gateway.rig.Setup().GatewayWanState, reported) << reply;
    EXPECT_EQ(gateway.rig.Setup().GatewayWanStateNumber, number) << reply;
    EXPECT_EQ(gateway.rig.Setup().GatewayLanMovedTo, "") << "no move in this run";
    gateway.LinesUpTo("sys quit");
    EXPECT_EQ(gateway.SessionLines(1), (std::vector<std::string>{"wan status", "sys quit"}));
    EXPECT_TRUE(gateway.rig.Messages().empty());
  }
}

TEST(GatewayWanState, ThreeRefusedSubnetsEndTheMove) {
  GatewayRig gateway(SameSubnetProfile(kStatus1, true));
  EXPECT_EQ(gateway.Run("vog_sa_check_wan_status", kWanOutcomes).outcome,
            std::optional<std::string>("not1"));
  gateway.LinesUpTo("sys quit");
  ASSERT_EQ(gateway.console->SessionCount(), 2u);
  EXPECT_EQ(gateway.SessionLines(2),
            (std::vector<std::string>{"ip lanAddress 127.0.1.1 255.255.255.0",
                                      "ip lanAddress 127.0.2.1 255.255.255.0",
                                      "ip lanAddress 127.0.3.1 255.255.255.0", "sys quit"}));
  EXPECT_EQ(gateway.rig.Messages(), std::vector<QString>{kNoFreeSubnet});
  EXPECT_EQ(gateway.device.IP, "127.0.0.1");
}

// The subnet after 254 is not tried: the search ends as after three refusals.
TEST(GatewayWanState, NoSubnetAbove254IsTried) {
  GatewayRig gateway(SameSubnetProfile(kStatus1, true), {.kestrum = true, .startDevice = false});
  devsim::ConsoleServer device(SameSubnetProfile(kStatus1, true));
  device.Start("127.0.253.1");
  gateway.ovTel->SetPort(device.Port());
  gateway.device.IP = "127.0.253.1";
  EXPECT_EQ(gateway.Run("vog_sa_check_wan_status", kWanOutcomes).outcome,
            std::optional<std::string>("not1"));
  device.Journal().WaitFor("sys quit\r", std::chrono::seconds(5));
  ASSERT_EQ(device.SessionCount(), 2u);
  const std::vector<std::string> lines = ConsoleLines(device, 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ip lanAddress 127.0.254.1 255.255.255.0"),
            lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("ip lanAddress"); }),
            1);
  EXPECT_EQ(gateway.rig.Messages(), std::vector<QString>{kNoFreeSubnet});
  EXPECT_EQ(gateway.device.IP, "127.0.253.1");
}

// The gateway at each subnet the move tries, all on one port, as the session reaches a moved
// gateway on the port it knows. The port is free on the first address; another test may hold it on
// a later one, so the four start again on a new port until all are bound.
std::uint16_t SubnetsOnOnePort(std::vector<std::unique_ptr<devsim::ConsoleServer>>& subnets) {
  for (int attempt = 1;; ++attempt) {
    subnets.clear();
    std::uint16_t port = 0;
    try {
      for (const char* address : {"127.0.0.1", "127.0.1.1", "127.0.2.1", "127.0.3.1"}) {
        subnets.push_back(
            std::make_unique<devsim::ConsoleServer>(SameSubnetProfile(kStatus6, false)));
        // The web and FTP sides on free ports too, never the profile's fixed ones.
        subnets.back()->SetWebPort(0);
        subnets.back()->SetFtpPort(0);
        subnets.back()->Start(address, port);
        port = subnets.back()->Port();
      }
      return port;
    } catch (const std::runtime_error&) {
      if (attempt == 20) throw;
    }
  }
}

// A gateway that takes every subnet but keeps reporting the clash is moved three times, each
// time followed by the device record, then given up; a cancel after a move ends the step there.
TEST(GatewayWanState, TheMoveIsBoundedAndACancelEndsIt) {
  OwnModelParts parts{.kestrum = true, .startDevice = false};
  GatewayRig gateway(ModelProfile(kModel), parts);
  std::vector<std::unique_ptr<devsim::ConsoleServer>> subnets;
  const std::uint16_t port = SubnetsOnOnePort(subnets);
  gateway.ovTel->SetPort(port);
  gateway.device.IP = "127.0.0.1";
  const StepRun run = gateway.Run("vog_sa_check_wan_status", kWanOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("not1"));
  EXPECT_EQ(gateway.device.IP, "127.0.3.1");
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 5000), 3);
  EXPECT_EQ(gateway.rig.Messages(), std::vector<QString>{kNoFreeSubnet});
  EXPECT_TRUE(gateway.Logged("Release/Renew"));
  EXPECT_EQ(subnets[3]->SessionCount(), 1u) << "only the state is read at the last subnet";

  GatewayRig cancelled(ModelProfile(kModel), parts);
  cancelled.ovTel->SetPort(port);
  cancelled.device.IP = "127.0.0.1";
  CancelAtWaitOf waits(cancelled.rig.Waits(), cancelled.State(), 5000);
  cancelled.rig.Services().waits = &waits;
  EXPECT_EQ(cancelled.Run("vog_sa_check_wan_status", kWanOutcomes).outcome, std::nullopt);
  EXPECT_EQ(cancelled.device.IP, "127.0.1.1");
  EXPECT_TRUE(cancelled.rig.Messages().empty());
}

}  // namespace gateway_mode_rig_test
