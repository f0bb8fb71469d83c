// The 720 family's steps through the factory against the sample R-720W's simulated console over
// the real Kestrum.so: the lines of each step's own session, its outcome and what it leaves in
// the wizard state.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "R-720W";
constexpr const char* kExit = "EXIT";

devsim::DeviceProfile WithVariable(const std::string& name, const std::string& value) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& variable : profile.variables)
    if (variable.name == name) variable.value = value;
  return profile;
}

devsim::CommandRule& RuleOf(devsim::DeviceProfile& profile, const std::string& command) {
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command) return rule;
  throw std::runtime_error("the sample R-720W has no rule for " + command);
}

struct Rig720 : OwnModelRig {
  explicit Rig720(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile), {.kestrum = true, .programLog = true}),
        wlan(State()) {
    rig.Devices().wlan = &wlan;
    rig.Services().pc.renewLease = [](const std::string&) { return true; };
  }
  bool Logged(const std::string& part) const { return LogText().find(part) != std::string::npos; }
  // The step's own lines up to the last one expected; the session's keep-alive left out.
  std::vector<std::string> Lines(const std::string& last) const {
    std::vector<std::string> lines = LinesUpTo(last);
    std::erase(lines, std::string("blank command"));
    return lines;
  }
  // The same, cut after the first line that is last.
  std::vector<std::string> LinesThrough(const std::string& last) const {
    std::vector<std::string> lines = Lines(last);
    const auto at = std::find(lines.begin(), lines.end(), last);
    if (at != lines.end()) lines.erase(at + 1, lines.end());
    return lines;
  }
  // The session's connection lines of the log in order: C for "Connected", D for "Disconnected".
  std::string Connections() const {
    std::string marks;
    std::string text = LogText();
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (line.ends_with("Disconnected"))
        marks += 'D';
      else if (line.ends_with("Connected"))
        marks += 'C';
      start = end + 1;
    }
    return marks;
  }
  TXML_WLAN wlan;
};

// ---- 253

TEST(Wan720, TheLinkCheckReadsTheCable) {
  for (const auto& [reply, outcome] : std::vector<std::pair<std::string, std::string>>{
           {"WAN Link Up, 100M Full", "ON"}, {"WAN Link Fail", "OFF"}}) {
    devsim::DeviceProfile profile = ModelProfile(kModel);
    RuleOf(profile, "wan link status").reply = reply;
    Rig720 device(std::move(profile));
    const StepRun run =
        device.Run("720_sa_check_wan_link_status", {"ON", "OFF", "DeviceNotPresent"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(outcome));
    EXPECT_EQ(device.Lines(kExit), (std::vector<std::string>{"wan link status", kExit}));
  }
}

// ---- 254

// A factory router gets the chosen MAC, slowly, then restarts its WAN; the real time of the
// slow lines is printed (their pacing on the rig's time scale, see KestrumRegistry.h).
TEST(Wan720, TheCloneWritesTheChosenMacAndRestartsTheWan) {
  Rig720 device;
  device.State().CloneMac = "00-1A-2B-3C-4D-5E";
  const auto start = std::chrono::steady_clock::now();
  const StepRun run = device.Run("720_sa_wan_clone", {"Next", "DeviceNotPresent"});
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  std::cout << "The clone step took " << seconds.count() << " s\n";
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit), (std::vector<std::string>{"wan clone ?", "wan clone 001A2B3C4D5E",
                                                           "reload wan", kExit}));
  EXPECT_EQ(device.State().CheckMac, "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(device.State().DeviceWanMac, "00:00:00:00:00:00");
  EXPECT_TRUE(device.Logged("11-OK"));
}

// The MAC the router clones already, written otherwise, sends nothing more.
TEST(Wan720, TheSameMacSendsNothing) {
  Rig720 device(WithVariable("clone-mac", "001a2b3c4d5e"));
  device.State().CloneMac = "00:1A:2B:3C:4D:5E";
  const StepRun run = device.Run("720_sa_wan_clone", {"Next", "DeviceNotPresent"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit), (std::vector<std::string>{"wan clone ?", kExit}));
  EXPECT_EQ(device.State().DeviceWanMac, "00:1a:2b:3c:4d:5e");
}

TEST(Wan720, ZerosTakeTheRouterBackToItsOwnMac) {
  Rig720 device(WithVariable("clone-mac", "001a2b3c4d5e"));
  device.State().CloneMac = "000000000000";
  device.State().CheckMac = "00:1a:2b:3c:4d:5e";
  const StepRun run = device.Run("720_sa_wan_clone", {"Next", "DeviceNotPresent"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit), (std::vector<std::string>{"wan clone ?", "wan clone 000000000000",
                                                           "reload wan", kExit}));
  EXPECT_EQ(device.State().CheckMac, "");
}

// ---- 255

void PppoeWithRoute(TSetup& state) {
  state.ManualMode = true;
  state.WanType = 1;
  state.WanPppoe.Login = "alice";
  state.WanPppoe.Password = "Pa55-word";
  state.Routes.push_back(std::make_unique<TSRoute>());
  state.Routes.back()->Net = "10.0.0.0";
  state.Routes.back()->Bits = "255.0.0.0";
}

TEST(Wan720, TheSetupLearnsTheGatewayThenWritesTheConnection) {
  Rig720 device;
  PppoeWithRoute(device.State());
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.LinesThrough("reload"),
            (std::vector<std::string>{
                "ip route sroute clearall", "wan dns auto", "wan dhcp on", "reload wan",
                "wan dhcp ?", "ip route status", "ip route status", "ip route status",
                "wan dhcp on", "wan dns auto", "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                "wan protocol pppoe alice Pa55-word 1 0 0 ", "ip nat on", "reload"}));
  EXPECT_EQ(device.State().RouteGate, "10.64.0.1");
  EXPECT_EQ(device.State().ResultLogin, "alice");
  EXPECT_FALSE(device.Logged("Pa55-word"));
}

constexpr const char* kPppoeLine = "wan protocol pppoe alice Pa55-word 1 0 0 ";

// A plan line the router leaves unanswered once is skipped after a new login and the plan goes
// on to its restart; the result page shows what that line writes as not confirmed.
TEST(Wan720, ASkippedConnectionLineLeavesItsValuesNotConfirmed) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.commands.insert(profile.commands.begin(),
                          {.command = "wan protocol pppoe alice Pa55-word 1 0 0",
                           .action = devsim::CommandAction::Drop});
  Rig720 device(std::move(profile));
  PppoeWithRoute(device.State());
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  std::vector<std::string> lines = device.LinesThrough("reload");
  lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "wan dns auto") + 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"wan dhcp on", "reload wan", "wan dhcp ?",
                                             "ip route status", "ip route status",
                                             "ip route status", "wan dhcp on", "wan dns auto",
                                             "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                             kPppoeLine, "ip nat on", "reload"}));
  // A new session after the line left unanswered.
  EXPECT_EQ(device.console->SessionCount(), 2u);
  const TSetup& state = device.State();
  EXPECT_EQ(state.ResultUnconfirmed,
            (std::vector<std::string>{"WAN_IP", "WAN_MASK", "WAN_GATE", "WAN_LOGIN", "WAN_PASSWORD",
                                      "WAN_AUTH_TYPE", "WAN_ENCODE_TYPE"}));
  EXPECT_EQ(state.ResultLogin, "alice");
  EXPECT_TRUE(device.Logged("of the WAN script was left unanswered and skipped"));
  EXPECT_FALSE(device.Logged("Pa55-word"));
}

// The result page names the route the plan wrote and its closing NAT line, none of an earlier run;
// the NAT line left unanswered leaves the NAT named but not confirmed.
TEST(Wan720, ASkippedNatLineLeavesTheNatNotConfirmed) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  profile.commands.insert(profile.commands.begin(),
                          {.command = "ip nat on", .action = devsim::CommandAction::Drop});
  Rig720 device(std::move(profile));
  TSetup& state = device.State();
  PppoeWithRoute(state);
  state.ResultRoutes = {"192.0.2.0/255.255.255.0"};
  state.ResultNat = "ip nat enable";
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  const std::vector<std::string> lines = device.LinesThrough("reload");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                      kPppoeLine, "ip nat on", "reload"}));
  // The restart goes over a new login after the line left unanswered.
  EXPECT_EQ(device.console->SessionCount(), 2u);

  EXPECT_EQ(state.ResultRoutes, std::vector<std::string>{"10.0.0.0/255.0.0.0"});
  EXPECT_EQ(state.ResultNat, "ip nat on");
  // The router answered the clear of its routes before the plan: the route written replaced them.
  EXPECT_TRUE(state.ResultRoutesCleared);
  EXPECT_EQ(state.ResultUnconfirmed, std::vector<std::string>{"WAN_NAT"});
  const QString note = ProjectText(addedtexts::kWanValueUnconfirmed);
  EXPECT_EQ(FillTemplate(state, "WAN_ROUTES", {}), "10.0.0.0/255.0.0.0");
  EXPECT_EQ(FillTemplate(state, "WAN_NAT", {}),
            ProjectText(addedtexts::kWanNatOn) + " (" + note + ")");
}

// A router that stops answering in the middle of the script: no "Next" for a connection it did
// not take, and no restart sent after it.
struct ScriptBreak {
  const char* name;
  void (*change)(devsim::DeviceProfile& profile);
  std::vector<std::string> lines;  // the step's lines from the route line on
};

void PrintTo(const ScriptBreak& c, std::ostream* out) { *out << c.name; }

class Wan720ScriptBreak : public ::testing::TestWithParam<ScriptBreak> {};

TEST_P(Wan720ScriptBreak, NamesNoSuccess) {
  const ScriptBreak& c = GetParam();
  devsim::DeviceProfile profile = ModelProfile(kModel);
  c.change(profile);
  Rig720 device(std::move(profile));
  PppoeWithRoute(device.State());
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  std::vector<std::string> lines = device.Lines(c.lines.back());
  const auto route = std::find(lines.begin(), lines.end(),
                               std::string("ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1"));
  lines.erase(lines.begin(), route);
  EXPECT_EQ(lines, c.lines);
  EXPECT_TRUE(device.Logged("The router stopped answering during the WAN set-up"));
}

INSTANTIATE_TEST_SUITE_P(
    Routers, Wan720ScriptBreak,
    ::testing::Values(
        // The router hangs up on the last line and refuses every login after it.
        ScriptBreak{"GoneAtTheLastLine",
                    [](devsim::DeviceProfile& profile) {
                      devsim::CommandRule gone{.command = "ip nat on",
                                               .action = devsim::CommandAction::Drop};
                      gone.sets = {{"password", "changed"}};
                      profile.commands.insert(profile.commands.begin(), gone);
                    },
                    {"ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1", kPppoeLine, "ip nat on"}},
        // From the route line on, the router hangs up on every line: three in a row end the
        // script, each line after a new login.
        ScriptBreak{
            "HangsUpFromTheRouteLine",
            [](devsim::DeviceProfile& profile) {
              for (const char* line : {"ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                       "wan protocol pppoe alice Pa55-word 1 0 0", "ip nat on"})
                profile.commands.insert(profile.commands.begin(),
                                        {.command = line, .action = devsim::CommandAction::Drop});
            },
            {"ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1", kPppoeLine, "ip nat on"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel, exit or the wizard's end in a wait before the plan ends the set-up there: no gateway
// error is named for the stop, and neither the plan nor the restart goes out.
TEST(Wan720, AStopBeforeThePlanEndsTheSetupThere) {
  const std::vector<int> waits = {6000, 10000, 20000};
  const struct {
    StopKind kind;
    int atWait;  // 2: between the gateway's reads; 3: before the route count
  } cases[] = {
      {StopKind::Cancel, 2}, {StopKind::Exit, 2}, {StopKind::Cancel, 3}, {StopKind::End, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(StopName(c.kind)) + " at wait " + std::to_string(c.atWait));
    Rig720 device;
    PppoeWithRoute(device.State());
    StopAtWait stop(device.rig.Waits(), device.State(), c.atWait,
                    [&] { RaiseStop(device.State(), device.rig.Services(), c.kind); });
    device.rig.Services().waits = &stop;
    device.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
    device.State().ResultNat = "ip nat on";
    const StepRun run =
        device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::nullopt);
    // Nor does the result page name the routes or the NAT of an earlier run.
    EXPECT_TRUE(device.State().ResultRoutes.empty());
    EXPECT_EQ(device.State().ResultNat, "");
    EXPECT_EQ(run.waits, std::vector<int>(waits.begin(), waits.begin() + c.atWait));
    // The gateway's last read is the last line before the exit: no route count, no plan.
    const std::vector<std::string> lines = device.Lines(kExit);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"ip route status", kExit}));
    EXPECT_TRUE(device.Logged("Stopped: "));
  }
}

// A router whose DHCP client shows no default route gets nothing written.
TEST(Wan720, NoGatewayWritesNothing) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan dhcp ?").reply = "Now: Static";
  Rig720 device(std::move(profile));
  PppoeWithRoute(device.State());
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("GetGateError"));
  EXPECT_EQ(device.Lines(kExit),
            (std::vector<std::string>{"ip route sroute clearall", "wan dns auto", "wan dhcp on",
                                      "reload wan", "wan dhcp ?", kExit}));
}

// A default route whose gateway is no address ("10.64.0.300" has its three dots) is no gateway:
// the routes typed are not dropped for a "Next", the step names its gateway failure and writes
// no connection.
TEST(Wan720, AGatewayThatIsNoAddressIsNoGateway) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& routes = RuleOf(profile, "ip route status");
  routes.numberedReplies.clear();
  routes.firstReply.reset();
  routes.reply = "Dest Gateway Mask Flags Iface\r\n0.0.0.0 10.64.0.300 0.0.0.0 UG eth1";
  Rig720 device(std::move(profile));
  PppoeWithRoute(device.State());
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("GetGateError"));
  const std::vector<std::string> lines = device.Lines(kExit);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ip route status"), 10);
  for (const std::string& line : lines) {
    EXPECT_NE(line.rfind("wan protocol", 0), 0u) << line;
    EXPECT_NE(line.rfind("ip route sroute add", 0), 0u) << line;
  }
  EXPECT_EQ(device.State().RouteGate, "");
}

// A blank in the PPPoE account would shift the values of the router's one line
// ("wan protocol pppoe <user> <password> <auth> ..."): nothing is sent, and the outcome's page
// says the values typed were refused.
TEST(Wan720, AnAccountTheLineCannotCarrySendsNothing) {
  for (const auto& [login, password] : std::vector<std::pair<std::string, std::string>>{
           {"alice", "Pa55 word"}, {"alice smith", "Pa55-word"}, {"alice", "Pa55\r\nword"}}) {
    SCOPED_TRACE(login + "/" + password);
    Rig720 device;
    PppoeWithRoute(device.State());
    device.State().WanPppoe.Login = login;
    device.State().WanPppoe.Password = password;
    const StepRun run = device.Run("720_sa_internet_setup",
                                   {"Next", "DeviceNotResponse", "GetGateError", "ValuesRefused"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("ValuesRefused"));
    EXPECT_EQ(device.console->Journal().Received(), "");
    EXPECT_FALSE(device.Logged(password));
  }
}

// An unknown connection type is said and nothing reaches the router.
TEST(Wan720, AnUnknownTypeSendsNothing) {
  Rig720 device;
  device.State().WanType = 7;
  const StepRun run =
      device.Run("720_sa_internet_setup", {"Next", "DeviceNotResponse", "GetGateError"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_EQ(device.console->Journal().Received(), "");
  EXPECT_TRUE(device.Logged("Unnown provider connect type!"));
}

// ---- 256

const std::vector<std::string> kCheckOutcomes = {"InternetConnectionSuccess",
                                                 "InternetConnectionNotSuccess",
                                                 "DeviceNotResponse",
                                                 "WAN_CableNotConnected",
                                                 "STATUS_4",
                                                 "STATUS_5",
                                                 "PING_ERROR",
                                                 "PING_ERROR_PC",
                                                 "PING_ERROR_IP_DEVICE",
                                                 "PING_ERROR_PROVIDER",
                                                 "PING_ERROR_ORVEK",
                                                 "PING_ERROR_DHCP_CLIENT"};

TEST(Wan720, TheCheckWatchesTheStateToConnectedAndNamesTheRouter) {
  Rig720 device;
  device.State().WanType = 1;
  device.rig.Services().pc.internetByName = [] { return true; };
  const StepRun run = device.Run("720_sa_check_internet_connection", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("InternetConnectionSuccess"));
  EXPECT_EQ(device.LinesThrough("sys hostname R-720W"),
            (std::vector<std::string>{"wan link status", kExit, "wan protocol status",
                                      "wan protocol status", kExit, "sys hostname R-720W"}));
  EXPECT_TRUE(device.State().InternetOk);
}

// The PC reaches addresses but not names, and the router's own pings go unanswered.
TEST(Wan720, UnansweredRouterPingsBlameThePcsNames) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "ip ping ").reply = "connect: Network is unreachable";
  Rig720 device(std::move(profile));
  device.State().WanType = 0;
  device.rig.Services().pc.internetByName = [] { return false; };
  device.rig.Services().pc.internetByAddress = [] { return true; };
  const StepRun run = device.Run("720_sa_check_internet_connection", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("PING_ERROR_PC"));
  EXPECT_FALSE(device.State().InternetOk);
}

// Neither the PC nor its ping by address reaches the Internet: the router is asked its WAN
// address, once more while it is still getting one, and the PC pings the address it shows.
TEST(Wan720, TheRouterIsAskedItsWanAddressForThePcToPing) {
  for (const bool stillGetting : {false, true}) {
    devsim::DeviceProfile profile = ModelProfile(kModel);
    if (stillGetting) RuleOf(profile, "wan ?").firstReply = "Now: Getting WAN IP";
    Rig720 device(std::move(profile));
    device.State().WanType = 0;
    device.rig.Services().pc.internetByName = [] { return false; };
    device.rig.Services().pc.internetByAddress = [] { return false; };
    std::vector<std::string> pinged;
    device.rig.Services().pc.pingAddress = [&](const std::string& address) {
      pinged.push_back(address);
      return true;
    };
    const StepRun run = device.Run("720_sa_check_internet_connection", kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("PING_ERROR")) << stillGetting;
    EXPECT_EQ(pinged, std::vector<std::string>{"10.64.0.2"});
    std::vector<std::string> lines = device.Lines("wan ?");
    // The exit after the last line goes unanswered: the journal may not hold it yet.
    if (!lines.empty() && lines.back() == kExit) lines.pop_back();
    std::vector<std::string> expected = {"wan link status", kExit, "wan ?"};
    if (stillGetting) expected.push_back("wan ?");
    EXPECT_EQ(lines, expected);
  }
}

// A cancel on an Ethernet WAN, before the PC's checks or between its pings by name: the check
// ends there and names no outcome, as on a PPP link.
TEST(Wan720, ACancelBeforeTheVerdictNamesNoOutcome) {
  for (const int cancelAt : {15000, 10000}) {
    Rig720 device;
    device.State().WanType = 0;
    device.rig.Services().pc.internetByName = [] { return false; };
    device.rig.Services().pc.internetByAddress = [] { return false; };
    CancelAtWaitOf waits(device.rig.Waits(), device.State(), cancelAt);
    device.rig.Services().waits = &waits;
    const StepRun run = device.Run("720_sa_check_internet_connection", kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::nullopt) << cancelAt;
    EXPECT_FALSE(device.State().InternetOk) << cancelAt;
  }
}

TEST(Wan720, AFailedLinkEndsTheCheck) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan link status").reply = "WAN Link Fail";
  Rig720 device(std::move(profile));
  device.State().WanType = 1;
  const StepRun run = device.Run("720_sa_check_internet_connection", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("WAN_CableNotConnected"));
  EXPECT_EQ(device.Lines(kExit), (std::vector<std::string>{"wan link status", kExit}));
}

// ---- 257 and 258

TEST(Wlan720, KeptSettingsNeedNoRouter) {
  Rig720 device;
  device.wlan.SetDefaults();
  device.wlan.Save();
  const StepRun run = device.Run("720_sa_wlan_init", {"Next", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.console->Journal().Received(), "");
}

TEST(Wlan720, ARadioThatIsOffIsSurveyedAndSwitchedOffAgain) {
  Rig720 device(WithVariable("radio", "off"));
  const StepRun run = device.Run("720_sa_wlan_init", {"Next", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit),
            (std::vector<std::string>{"wlan survey", "wlan active on", "reload bridge",
                                      "wlan survey", "wlan active off", "reload bridge", kExit}));
  ASSERT_TRUE(device.State().WlanScanResult.has_value());
  EXPECT_EQ(device.State().WlanScanResult->size(), 2u);
}

TEST(Wlan720, ASurveyUnreadTwiceLeavesEmptyLists) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == "wlan survey") rule.reply = "Invalid command";
  Rig720 device(std::move(profile));
  const StepRun run = device.Run("720_sa_wlan_init", {"Next", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit),
            (std::vector<std::string>{"wlan survey", "wlan survey", "wlan survey", kExit}));
  EXPECT_TRUE(device.State().WlanNetworks->empty());
  EXPECT_TRUE(device.State().WlanScanResult->empty());
  EXPECT_EQ(device.State().WlanChannelNo, 0);
}

// The bridge's restart drops the session: the survey goes on after a new log-in, and the log shows
// the session left and taken again.
TEST(Wlan720, ABridgeRestartThatDropsTheSessionIsFollowedByANewLogIn) {
  devsim::DeviceProfile profile = WithVariable("radio", "off");
  RuleOf(profile, "reload bridge").dropOnCall = 1;
  Rig720 device(std::move(profile));
  const StepRun run = device.Run("720_sa_wlan_init", {"Next", "DeviceNotResponse"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(kExit),
            (std::vector<std::string>{"wlan survey", "wlan active on", "reload bridge",
                                      "wlan survey", "wlan active off", "reload bridge", kExit}));
  EXPECT_EQ(device.Connections(), "CDCD");
  ASSERT_TRUE(device.State().WlanScanResult.has_value());
  EXPECT_EQ(device.State().WlanScanResult->size(), 2u);
}

// Both steps: a router that takes the log-in is left with "Disconnected" after "Connected"; one
// that refuses it is tried in a second round after the first is left ("Disconnected"), then
// given up with nothing sent.
TEST(Wlan720, BothStepsLogTheSessionAndTryASecondRoundOnARefusal) {
  for (const char* step : {"720_sa_wlan_init", "720_sa_wlan_setup"}) {
    for (const bool refused : {false, true}) {
      SCOPED_TRACE(std::string(step) + (refused ? " refused" : " taken"));
      Rig720 device;
      device.State().WlanSecurity = 0;
      device.State().WlanSsid = "home";
      device.State().WlanKey = "wpa2-key-1";
      device.State().WlanChannel = "11";
      if (refused) device.device.Password = "not-the-password";
      const StepRun run = device.Run(step, {"Next", "Off", "DeviceNotResponse"});
      EXPECT_EQ(run.outcome, std::optional<std::string>(refused ? "DeviceNotResponse" : "Next"));
      EXPECT_EQ(device.Connections(), refused ? "DD" : "CD");
      if (refused) {
        const std::string received = device.console->Journal().Received();
        EXPECT_EQ(received.find("wlan"), std::string::npos);
        // One refused log-in a round.
        std::size_t logIns = 0;
        for (std::size_t at = received.find("not-the-password"); at != std::string::npos;
             at = received.find("not-the-password", at + 1))
          ++logIns;
        EXPECT_EQ(logIns, 2u);
      }
    }
  }
}

struct SetupCase {
  int mode;
  std::string key;
  std::string securityLine;
};

// WEP: 5 characters and 10 digits go to the 64-bit line, 13 and 26 to the 128-bit one. The
// router's Wi-Fi page has no check after it: the set-up itself holds back a key its lines do not
// take as it is (no security line expected), and sends nothing.
TEST(Wlan720, TheSetupWritesTheSecurityOfItsModeWithAKeyItsLinesTake) {
  const std::string hex64(64, 'a'), hex26(26, 'F');
  for (const SetupCase& c :
       std::vector<SetupCase>{{0, "wpa2-key-1", "wlan wpa2 wpa2-key-1"},
                              {1, "wpa-key-12", "wlan wpa wpa-key-12"},
                              {1, "my key 123", "wlan wpa my key 123"},
                              {0, hex64, "wlan wpa2 " + hex64},
                              {2, "0123456789", "wlan wep64 0123456789"},
                              {2, "abcde", "wlan wep64 abcde"},
                              {2, "abcdefghijklm", "wlan wep128 abcdefghijklm"},
                              {2, hex26, "wlan wep128 " + hex26},
                              {3, "", "wlan security none"},
                              {1, "1234567", ""},
                              {0, std::string(64, 'k'), ""},
                              {1, " mykey123", ""},
                              {2, "012345678", ""},
                              {2, "abcdefghijkl", ""}}) {
    SCOPED_TRACE(c.key);
    const bool taken = !c.securityLine.empty();
    Rig720 device;
    TSetup& state = device.State();
    state.WlanSecurity = static_cast<uint8_t>(c.mode);
    state.WlanSsid = "home";
    state.WlanKey = c.key;
    state.WlanChannel = "11";
    const StepRun run = device.Run("720_sa_wlan_setup", {"Next", "Off", "DeviceNotResponse"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(taken ? "Next" : "DeviceNotResponse"));
    EXPECT_EQ(std::filesystem::exists(device.wlan.FileName()), taken);
    if (!taken) {
      EXPECT_EQ(device.console->Journal().Received().find("wlan"), std::string::npos);
      continue;
    }
    EXPECT_EQ(device.LinesThrough("reload"),
              (std::vector<std::string>{"sys opmode 0", "wlan essid home", c.securityLine,
                                        "wlan chid 11", "wlan active on", "reload"}));
    EXPECT_EQ(state.WlanStatusOpen, c.mode == 3);
  }
}

// The off mode of the page, or the switch-off asked for on its own page whatever mode the
// settings page shows: only the radio off and the bridge restart.
TEST(Wlan720, OffSendsOnlyTheRadioOffAndTheBridgeRestart) {
  for (const auto& [security, off] : {std::pair{4, false}, std::pair{0, true}}) {
    SCOPED_TRACE(security);
    Rig720 device;
    device.State().WlanSecurity = static_cast<uint8_t>(security);
    device.State().WlanKey = "wpa2-key-1";
    device.State().WlanOff = off;
    const StepRun run = device.Run("720_sa_wlan_setup", {"Next", "Off", "DeviceNotResponse"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("Off"));
    EXPECT_EQ(device.LinesThrough("reload bridge"),
              (std::vector<std::string>{"wlan active off", "reload bridge"}));
    EXPECT_FALSE(std::filesystem::exists(device.wlan.FileName()));
  }
}

}  // namespace
