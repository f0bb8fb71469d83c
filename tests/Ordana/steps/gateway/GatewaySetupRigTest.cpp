// The gateway's Internet set-up steps through the factory against the sample VoIP gateway of
// data/ over the real Kestrum.so: the lines of each step's own sessions in order, its outcome,
// what it leaves in the wizard state and in LOG.TXT; the PC's own dial-up check with the real
// Pelix.so in the network lab's PC namespace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/Ordana/steps/gateway/GatewayRigLines.h"
#include "tests/netlab/NetLab.h"

namespace gateway_setup_rig_test {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-5301VL-Q1";
const std::vector<std::string> kSetupOutcomes = {"DeviceNotResponse", "CheckWAN", "GetGateErrorM",
                                                 "GetGateErrorA", "Next"};
const std::vector<std::string> kCloneOutcomes = {"DeviceNotPresent", "Next"};
constexpr const char* kPassword = "pa$s<x>word";

void SetVariable(devsim::DeviceProfile& profile, const std::string& name,
                 const std::string& value) {
  for (devsim::Assignment& variable : profile.variables)
    if (variable.name == name) {
      variable.value = value;
      return;
    }
  profile.variables.push_back({name, value});
}

// The sample gateway, its wizard log in LOG.TXT.
struct GatewayRig : OwnModelRig {
  explicit GatewayRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile),
                    {.providers = true, .kestrum = true, .programLog = true}) {}

  std::vector<std::string> SessionLines(unsigned session) const {
    return GatewaySessionLines(*this, session);
  }
};

// ---- The clone MAC ----

struct CloneCase {
  const char* name;
  const char* cloneMac;
  const char* deviceActive;
  const char* deviceMac;
  std::vector<std::string> lines;  // of the step's one session
  std::string checkMac;            // afterwards
  std::string deviceWanMac;
};

void PrintTo(const CloneCase& c, std::ostream* out) { *out << c.name; }

class CloneMac : public ::testing::TestWithParam<CloneCase> {};

TEST_P(CloneMac, IsWrittenUnlessTheGatewayClonesItAlready) {
  const CloneCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(kModel);
  SetVariable(profile, "spoof-active", c.deviceActive);
  SetVariable(profile, "spoof-mac", c.deviceMac);
  GatewayRig gateway(std::move(profile));
  gateway.State().CloneMac = c.cloneMac;
  gateway.State().CheckMac = "left alone";
  const StepRun run = gateway.Run("vog_sa_wan_clone", kCloneOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  EXPECT_EQ(gateway.SessionLines(1), c.lines);
  EXPECT_EQ(gateway.State().CheckMac, c.checkMac);
  EXPECT_EQ(gateway.State().DeviceWanMac, c.deviceWanMac);
}

INSTANTIATE_TEST_SUITE_P(
    Macs, CloneMac,
    ::testing::Values(
        CloneCase{"DashesAreSentAsColons",
                  "00-1a-2B-3c-4d-5e",
                  "no",
                  "00:00:00:00:00:00",
                  {"wan spoofmac disp", "wan spoofmac set 00:1a:2B:3c:4d:5e",
                   "wan spoofmac active yes", "sys quit"},
                  "00:1a:2B:3c:4d:5e",
                  "00:00:00:00:00:00"},
        CloneCase{"TwelveDigitsAreSentUnchanged",
                  "001A2B3C4D5E",
                  "yes",
                  "00:11:22:33:44:55",
                  {"wan spoofmac disp", "wan spoofmac set 001A2B3C4D5E", "wan spoofmac active yes",
                   "sys quit"},
                  "001A2B3C4D5E",
                  "00:11:22:33:44:55"},
        // The same MAC in other case and separators: nothing is written.
        CloneCase{"TheMacClonedAlreadyIsLeft",
                  "00-1a-2b-3c-4d-5e",
                  "yes",
                  "00:1A:2B:3C:4D:5E",
                  {"wan spoofmac disp", "sys quit"},
                  "left alone",
                  "00:1A:2B:3C:4D:5E"},
        // Twelve zeros however written switch cloning off, never clone 00:00:00:00:00:00.
        CloneCase{"ZerosWithDashesSwitchCloningOff",
                  "00-00-00-00-00-00",
                  "yes",
                  "00:11:22:33:44:55",
                  {"wan spoofmac disp", "wan spoofmac active no", "sys quit"},
                  "",
                  "00:11:22:33:44:55"},
        CloneCase{"BareZerosSwitchCloningOff",
                  "000000000000",
                  "no",
                  "00:00:00:00:00:00",
                  {"wan spoofmac disp", "wan spoofmac active no", "sys quit"},
                  "",
                  "00:00:00:00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloneMacSteps, NothingChosenAsksNothingAndASilentGatewayIsNotPresent) {
  GatewayRig nothing;
  EXPECT_EQ(nothing.Run("vog_sa_wan_clone", kCloneOutcomes).outcome,
            std::optional<std::string>("Next"));
  EXPECT_EQ(nothing.console->SessionCount(), 0u);

  GatewayRig silent;
  silent.State().CloneMac = "00-1a-2b-3c-4d-5e";
  silent.console->Stop();
  EXPECT_EQ(silent.Run("vog_sa_wan_clone", kCloneOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));

  // A MAC text no console line can take is not sent: the gateway is not touched.
  GatewayRig refused;
  refused.State().CloneMac = "00-1a-2b\r\nsys reboot";
  EXPECT_EQ(refused.Run("vog_sa_wan_clone", kCloneOutcomes).outcome,
            std::optional<std::string>("DeviceNotPresent"));
  EXPECT_EQ(refused.console->SessionCount(), 0u);
}

// A gateway that hangs up as the step starts answers none of its lines: the clone MAC, or its
// switch-off, is not recorded as written.
TEST(CloneMacSteps, AGatewayThatAnswersNothingHasNothingCloned) {
  for (const char* mac : {"00-1a-2b-3c-4d-5e", "000000000000"}) {
    SCOPED_TRACE(mac);
    devsim::DeviceProfile profile = ModelProfile(kModel);
    profile.dropOnLine = 1;
    GatewayRig gateway(std::move(profile));
    gateway.State().CloneMac = mac;
    gateway.State().CheckMac = "left alone";
    EXPECT_EQ(gateway.Run("vog_sa_wan_clone", kCloneOutcomes).outcome,
              std::optional<std::string>("DeviceNotPresent"));
    EXPECT_EQ(gateway.State().CheckMac, "left alone");
    EXPECT_NE(gateway.LogText().find("The gateway stopped answering"), std::string::npos);
  }
}

// ---- Bridge mode and the WAN link ----

const std::vector<std::string> kInitOutcomes = {"DeviceNotPresent", "Next"};

// The sample gateway working as a bridge, which restarts on the switch to router mode and is
// back after rebootTimeMs.
devsim::DeviceProfile BridgeThatRestarts(int rebootTimeMs) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "sys opmode disp").reply = "Device Mode: bridge";
  RuleOf(profile, "sys opmode router").action = devsim::CommandAction::Reboot;
  profile.rebootTimeMs = rebootTimeMs;
  return profile;
}

TEST(InternetInit, ARouterHasItsCloneMacRead) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  SetVariable(profile, "spoof-active", "yes");
  SetVariable(profile, "spoof-mac", "00:11:22:33:44:55");
  GatewayRig gateway(std::move(profile));
  EXPECT_EQ(gateway.Run("vog_sa_internet_init", kInitOutcomes).outcome,
            std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys opmode disp", "wan spoofmac disp", "sys quit"}));
  EXPECT_EQ(gateway.State().CheckMac, "00:11:22:33:44:55");
}

// A bridge is switched to router mode and restarts at its factory address; after the 50 s wait
// the step goes on there, the bridge's remembered address forgotten, and reads the clone MAC
// (none: cloning is off).
TEST(InternetInit, ABridgeIsTakenBackToRouterModeAtTheFactoryAddress) {
  GatewayRig gateway(BridgeThatRestarts(100));
  // The 50 s wait outlasts the gateway's farewell and its restart.
  gateway.rig.Waits().scale = 0.05;
  gateway.rig.Services().addresses.factory = "127.0.0.1";
  gateway.State().CheckMac = "00:11:22:33:44:55";
  gateway.State().BridgeMode = 1;
  // What the switch to bridge mode remembered; later searches would add its network.
  platform::win::Registry& registry = *gateway.rig.Services().registry;
  RegWriteR5301VLAddress("192.168.5.1", "02:52:4c:00:01:01", registry);
  const StepRun run = gateway.Run("vog_sa_internet_init", kInitOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  std::string ip, mac;
  EXPECT_FALSE(RegReadR5301VLAddress(ip, mac, registry)) << ip;
  EXPECT_EQ(gateway.State().BridgeMode, 0);
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 50000), 1);
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.console->BootCount(), 1u);
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys opmode disp", "sys opmode router"}));
  EXPECT_EQ(gateway.SessionLines(2), (std::vector<std::string>{"wan spoofmac disp", "sys quit"}));
  EXPECT_EQ(gateway.device.IP, "127.0.0.1");
  EXPECT_EQ(gateway.State().CheckMac, "");
}

// A gateway that restarts slower than the 50 s wait refuses the first connect: it is tried again
// until it answers; one that never comes back is given up after a bounded number of tries.
struct RestartCase {
  const char* name;
  int rebootTimeMs;  // the restart's real length; the wizard's waits run at a tenth
  const char* outcome;
  long retryWaits;  // the waits between the tries after the 50 s wait
};

void PrintTo(const RestartCase& c, std::ostream* out) { *out << c.name; }

class SlowRestart : public ::testing::TestWithParam<RestartCase> {};

TEST_P(SlowRestart, IsWaitedForAFewTimesMore) {
  const RestartCase& c = GetParam();
  GatewayRig gateway(BridgeThatRestarts(c.rebootTimeMs));
  // The 50 s wait lasts 5 s, each wait between the tries 1 s: a restart of 8 s is three seconds
  // past the first connect and three before the last try, room for a loaded machine either way.
  gateway.rig.Waits().scale = 0.1;
  gateway.rig.Services().addresses.factory = "127.0.0.1";
  const StepRun run = gateway.Run("vog_sa_internet_init", kInitOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 50000), 1);
  const long retries = std::count(run.waits.begin(), run.waits.end(), 10000);
  if (c.retryWaits > 0)
    EXPECT_EQ(retries, c.retryWaits);
  else
    EXPECT_GE(retries, 1) << "the first connect came before the gateway was back";
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys opmode disp", "sys opmode router"}));
  if (std::string(c.outcome) == "Next") {
    gateway.LinesUpTo("sys quit");
    EXPECT_EQ(gateway.console->BootCount(), 1u);
    EXPECT_EQ(gateway.SessionLines(2), (std::vector<std::string>{"wan spoofmac disp", "sys quit"}));
  } else {
    EXPECT_EQ(gateway.console->SessionCount(), 1u) << "nothing answered after the restart";
  }
  EXPECT_EQ(gateway.device.IP, "127.0.0.1");
}

INSTANTIATE_TEST_SUITE_P(InternetInit, SlowRestart,
                         ::testing::Values(RestartCase{"BackAfterTheWait", 8000, "Next", 0},
                                           RestartCase{"NeverBack", 60000, "DeviceNotPresent", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// The user cancels as the first wait between the tries begins: the step ends there, no more
// connects.
TEST(InternetInit, ACancelWhileTheGatewayRestartsEndsTheTries) {
  GatewayRig gateway(BridgeThatRestarts(60000));
  gateway.rig.Waits().scale = 0.05;
  gateway.rig.Services().addresses.factory = "127.0.0.1";
  CancelAtWaitOf waits(gateway.rig.Waits(), gateway.State(), 10000);
  gateway.rig.Services().waits = &waits;
  const StepRun run = gateway.Run("vog_sa_internet_init", kInitOutcomes);
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 10000), 1);
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
}

struct LinkCase {
  const char* name;
  const char* cable;  // the gateway's reply; empty: the gateway is silent
  const char* outcome;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class WanLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WanLink, IsOnWithALinkMarkerOrLinkSuccess) {
  const LinkCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(kModel);
  if (*c.cable) RuleOf(profile, "sys ethctl disp enet1").reply = c.cable;
  GatewayRig gateway(std::move(profile));
  if (!*c.cable) gateway.console->Stop();
  const StepRun run =
      gateway.Run("vog_sa_internet_checkwanlinkstatus", {"DeviceNotPresent", "ON", "OFF"});
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  if (!*c.cable) return;
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1),
            (std::vector<std::string>{"sys ethctl disp enet1", "sys quit"}));
  const std::string log = gateway.LogText();
  EXPECT_NE(log.find("Try Connect"), std::string::npos) << log;
  EXPECT_NE(log.find("Connected"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, WanLink,
    ::testing::Values(LinkCase{"Linked", "enet1 Port Status:\r\nLinkSt         =          5", "ON"},
                      LinkCase{"LinkSuccess", "enet1: Link Success", "ON"},
                      LinkCase{"Down", "enet1 Port Status:\r\nLinkSt         =          0", "OFF"},
                      LinkCase{"Silent", "", "DeviceNotPresent"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The set-up ----

// The lines the set-up sends for the sample PPPoE tariff with its two routes, after the cable.
std::vector<std::string> ClearedSlots() {
  std::vector<std::string> lines;
  for (int slot = 1; slot <= 25; ++slot)
    for (const std::string& line :
         {"ip route load " + std::to_string(slot), std::string("ip route active no"),
          std::string("ip route save")})
      lines.push_back(line);
  return lines;
}

const std::vector<std::string> kScript = {
    "ip dns lan relay on",
    "ip dns lan save",
    "ip dns server auto 1",
    "ip dns server auto 2",
    "wan ether load",
    "wan nailedup load",
    "wan nailedup active yes",
    "wan nailedup save",
    "wan ether encap pppoe",
    "wan ether wanip dynamic",
    "wan ether ppp user alice",
    std::string("wan ether ppp password ") + kPassword,
    "wan ether save",
    "ip route load 2",
    "ip route name 2",
    "ip route active yes",
    "ip route dest 10.50.0.0/16 10.20.0.1",
    "ip route save",
    "ip route load 3",
    "ip route name 3",
    "ip route active yes",
    "ip route dest 172.20.5.0/24 10.20.0.1",
    "ip route save",
    "ip alg disable ALG_FTP",
    "ip alg disable ALG_H323",
    "ip alg disable ALG_SIP",
};
const std::vector<std::string> kAccess = {
    "ip nat session 1024", "sys rmtmgmt load",     "sys rmtmgmt telnet 2", "sys rmtmgmt ftp 2",
    "sys rmtmgmt www 2",   "sys rmtmgmt icmp 0",   "sys rmtmgmt sntp 2",   "sys rmtmgmt dns 2",
    "sys rmtmgmt save",    "sys netbios filter on"};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<std::string> kBeforeScript =
    Concat({{"sys ethctl disp enet1"},
            ClearedSlots(),
            {"ip route status", "wan ether load", "wan ether wanip dynamic", "wan ether save",
             "ip route status", "ip route status"}});

// The sample gateway with the sample PPPoE tariff "Телефония+Интернет" chosen.
struct SetupRig : GatewayRig {
  explicit SetupRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : GatewayRig(std::move(profile)) {
    platform::xml::XmlElement tariff;
    providers->FindTariff(QString::fromUtf8("Россия"), QString::fromUtf8("Москва"), "Example ISP",
                          QString::fromUtf8("Телефония+Интернет"), tariff);
    providers->ReadWanParams(tariff);
    State().ManualMode = false;
    State().ChannelLogin = "alice";
    State().ChannelPassword = kPassword;
  }
};

// The whole set-up in the gateway's order; the password goes as typed and never to the log,
// though the gateway echoes every line.
TEST(InternetSetup, ThePppoeTariffWithTwoRoutesIsWrittenInTheGatewaysOrder) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.echo = true;
  SetupRig gateway(std::move(profile));
  ASSERT_EQ(gateway.State().WanType, 1);
  ASSERT_EQ(gateway.State().Routes.size(), 2u);
  const auto started = std::chrono::steady_clock::now();
  const StepRun run = gateway.Run("vog_sa_internet_setup", kSetupOutcomes);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  EXPECT_EQ(gateway.SessionLines(1), Concat({kBeforeScript, kScript, kAccess, {"sys quit"}}));
  EXPECT_EQ(gateway.console->Variable("ppp-password"), kPassword);

  const TSetup& state = gateway.State();
  EXPECT_EQ(state.RouteGate, "10.20.0.1");
  EXPECT_EQ(state.ResultLogin, "alice");
  EXPECT_EQ(state.ResultPassword, "********");
  const std::string log = gateway.LogText();
  EXPECT_NE(log.find("wan ether ppp password"), std::string::npos) << log;
  EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
  EXPECT_NE(log.find("Disconnected"), std::string::npos) << log;

  // For the record only: the connect (the session opened to its first command), one command's
  // round trip (the cable line in, its reply read, the next line in) and the whole set-up with
  // the step's waits skipped, against the simulated gateway.
  const std::vector<devsim::JournalEntry> entries = gateway.console->Journal().Entries();
  const auto cable = ArrivalOf(entries, "sys ethctl disp enet1");
  const auto firstSlot = ArrivalOf(entries, "ip route load 1\r");
  std::cout << "Against the simulated gateway: connect " << (cable - entries.front().at).count()
            << " ms, one command round trip " << (firstSlot - cable).count()
            << " ms, the whole set-up (" << gateway.SessionLines(1).size()
            << " lines, waits skipped) "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
}

// The type is checked before anything is written: L2TP and unknown types leave the gateway's
// routes and WAN as they are, and so does a value no console line can take.
TEST(InternetSetup, NothingIsWrittenForAnUnknownTypeOrAValueNoLineCanTake) {
  SetupRig l2tp;
  l2tp.State().WanType = 3;
  EXPECT_EQ(l2tp.Run("vog_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(l2tp.console->SessionCount(), 0u);
  ASSERT_EQ(l2tp.rig.Messages().size(), 1u);
  EXPECT_EQ(l2tp.rig.Messages()[0], "Unnown provider connect type!");

  SetupRig injected;
  injected.State().ChannelPassword = "secret\r\nsys romreset";
  EXPECT_EQ(injected.Run("vog_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(injected.console->SessionCount(), 0u);
}

struct EarlyEndCase {
  const char* name;
  const char* command;  // the rule the case changes
  const char* reply;
  const char* outcome;
  std::vector<std::string> lines;  // the session's, "sys quit" left out
};

void PrintTo(const EarlyEndCase& c, std::ostream* out) { *out << c.name; }

class SetupEnd : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(SetupEnd, ComesBeforeTheScript) {
  const EarlyEndCase& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, c.command).reply = c.reply;
  SetupRig gateway(std::move(profile));
  const StepRun run = gateway.Run("vog_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 3000), 1);
  gateway.LinesUpTo("sys quit");
  EXPECT_EQ(gateway.SessionLines(1), Concat({c.lines, {"sys quit"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupEnd,
    ::testing::Values(EarlyEndCase{"NoLinkOnTheWanPort",
                                   "sys ethctl disp enet1",
                                   "enet1 Port Status:\r\nLinkSt         =          0",
                                   "CheckWAN",
                                   {"sys ethctl disp enet1"}},
                      // "Link Success" is not taken by the set-up.
                      EarlyEndCase{"LinkSuccessIsNoLinkHere",
                                   "sys ethctl disp enet1",
                                   "enet1: Link Success",
                                   "CheckWAN",
                                   {"sys ethctl disp enet1"}},
                      EarlyEndCase{
                          "NoProviderGatewayInTheRouteList", "ip route status",
                          "Dest FF Len Interface Gateway\r\n192.168.1.0 00 24 br0 192.168.1.1",
                          "GetGateErrorA",
                          Concat({{"sys ethctl disp enet1"},
                                  ClearedSlots(),
                                  {"ip route status", "wan ether load", "wan ether wanip dynamic",
                                   "wan ether save", "ip route status"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A gateway that lists its routes already gets none again, and its gateway is not learnt.
TEST(InternetSetup, RoutesTheGatewayListsAlreadyAreNotWrittenAgain) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "ip route status").reply =
      "default 00 0 enet1 10.20.0.1\r\n10.50.0.0 00 16 enet1 10.20.0.1\r\n"
      "172.20.5.0 00 24 enet1 10.20.0.1\r\n192.168.1.0 00 24 br0 192.168.1.1\r\n"
      "192.168.2.0 00 24 br0 192.168.1.1\r\n192.168.3.0 00 24 br0 192.168.1.1";
  SetupRig gateway(std::move(profile));
  EXPECT_EQ(gateway.Run("vog_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  gateway.LinesUpTo("sys quit");
  const std::vector<std::string> script(kScript.begin(), kScript.begin() + 13);
  EXPECT_EQ(gateway.SessionLines(1),
            Concat({{"sys ethctl disp enet1"},
                    ClearedSlots(),
                    {"ip route status"},
                    script,
                    {"ip alg disable ALG_FTP", "ip alg disable ALG_H323", "ip alg disable ALG_SIP"},
                    kAccess,
                    {"sys quit"}}));
}

// The gateway hangs up on a line of the script: the line is sent again, then once more after a
// reconnect, and the script goes on on the new session.
TEST(InternetSetup, ALineTheGatewayHangsUpOnIsSentAgainAfterAReconnect) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan ether ppp user ").dropOnCall = 1;
  SetupRig gateway(std::move(profile));
  const StepRun run = gateway.Run("vog_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 3000), 1);
  gateway.LinesUpTo("sys quit");
  ASSERT_EQ(gateway.console->SessionCount(), 2u);
  const std::vector<std::string> first = gateway.SessionLines(1);
  const std::vector<std::string> second = gateway.SessionLines(2);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), "wan ether ppp user alice");
  const std::vector<std::string> rest(kScript.begin() + 10, kScript.end());
  EXPECT_EQ(second, Concat({rest, kAccess, {"sys quit"}}));
}

// The gateway hangs up and restarts on a line: the reconnect is refused and the set-up ends
// there with nothing more sent.
TEST(InternetSetup, AReconnectRefusedEndsTheSetup) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan ether ppp user ").action = devsim::CommandAction::Reboot;
  profile.rebootTimeMs = 60000;
  SetupRig gateway(std::move(profile));
  // The 3 s before the reconnect outlast the gateway's farewell (it reads on for a second).
  gateway.rig.Waits().scale = 0.5;
  const StepRun run = gateway.Run("vog_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(gateway.console->SessionCount(), 1u);
  std::vector<std::string> lines = gateway.SessionLines(1);
  std::erase(lines, "sys quit");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "wan ether ppp user alice");
  for (const std::string& later :
       {std::string("wan ether ppp password ") + kPassword, std::string("sys rmtmgmt load")})
    EXPECT_EQ(std::count(lines.begin(), lines.end(), later), 0) << later;
}

TEST(InternetSetup, ASilentGatewayIsNotResponding) {
  SetupRig gateway;
  gateway.console->Stop();
  const StepRun run = gateway.Run("vog_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 3000), 1);
}

// ---- The web interface ----

TEST(RunWeb, OpensOnlyADottedAddress) {
  for (const char* address : {"192.168.1.1", "192.168.1.1/evil", "-a", "192.168.1.1 x", ""}) {
    GatewayRig gateway;
    std::vector<QString> opened;
    gateway.rig.Services().openUrl = [&opened](const QString& url) {
      opened.push_back(url);
      return true;
    };
    gateway.device.IP = address;
    EXPECT_EQ(gateway.Run("sa_sip_run_web", {"Next"}).outcome, std::optional<std::string>("Next"));
    if (std::string(address) == "192.168.1.1")
      EXPECT_EQ(opened, std::vector<QString>{"http://192.168.1.1"});
    else
      EXPECT_TRUE(opened.empty()) << address;
  }
}

// A browser that does not open leaves the address to open by hand in a message; one that opens
// needs none.
TEST(RunWeb, NamesTheAddressWhenNoBrowserOpens) {
  for (const bool opens : {false, true}) {
    GatewayRig gateway;
    gateway.rig.Services().openUrl = [opens](const QString&) { return opens; };
    gateway.device.IP = "192.168.1.1";
    EXPECT_EQ(gateway.Run("sa_sip_run_web", {"Next"}).outcome, std::optional<std::string>("Next"));
    const std::vector<QString>& shown = gateway.rig.Messages();
    if (opens) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_TRUE(shown[0].contains("http://192.168.1.1")) << shown[0].toStdString();
    }
  }
}

// ---- The PC's own dial-up ----

class PcDialUp : public StepsInRig {
 protected:
  void TearDown() override { ::unsetenv("ROUTELYNX_NETCFG_STATE"); }
};

// A VPN tunnel of the PC's own is "PPTP"; none is "Next".
TEST_F(PcDialUp, AVpnTunnelOnThePcIsPptp) {
  netlab::NetLab lab;
  ::setenv("ROUTELYNX_NETCFG_STATE", (lab.WorkDirectory() + "/netcfg").c_str(), 1);
  const auto check = [&lab](const char* outcome, uint8_t kind) {
    return lab.InPc([outcome, kind] {
      StepRig rig;
      rig.Setup().SipPppState = 0;
      EXPECT_EQ(rig.Run("sa_sip_check_ppp", {"PPPOE", "PPTP", "Next"}).outcome,
                std::optional<std::string>(outcome));
      EXPECT_EQ(rig.Setup().SipPppState, kind);
    });
  };
  EXPECT_TRUE(check("Next", 2));
  lab.IpInPc({"tuntap", "add", "dev", "vpn0", "mode", "tun"});
  lab.IpInPc({"link", "set", "vpn0", "up"});
  EXPECT_TRUE(check("PPTP", 1));
}

}  // namespace gateway_setup_rig_test
