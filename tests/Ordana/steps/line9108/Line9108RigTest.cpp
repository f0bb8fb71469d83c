// The 9108 line's steps through the factory against the sample SALVANTO's simulated console over
// the real Kestrum.so: the lines of each step's own sessions in order, its waits, its outcome and
// what it leaves in the wizard state. The firmware goes to the router's FTP side, which its
// "sys update 1" opens; the Internet check runs inside the PC namespace of a network test lab,
// where its pings go for real to the lab's device end (192.168.1.1 answers) or nowhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/netlab/NetLab.h"

namespace {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = "SALVANTO";
constexpr const char* kOld = "V2.90(CA.0) | 01/03/2011";
constexpr const char* kNew = "V3.00(CA.0) | 20/11/2011";
const std::vector<std::string> kUpdateOutcomes = {"OK", "Error", "FtpUpdateError"};
const std::vector<std::string> kSetupOutcomes = {"DeviceNotResponse", "CheckWAN", "GetGateError",
                                                 "Next", "ValuesRefused"};
const std::vector<std::string> kCheckOutcomes = {"DeviceNotResponse",
                                                 "WAN_CableNotConnected",
                                                 "InternetConnectionSuccess",
                                                 "STATUS_4",
                                                 "STATUS_5",
                                                 "PING_ERROR",
                                                 "PING_ERROR_PC",
                                                 "PING_ERROR_URL_DEVICE",
                                                 "PING_ERROR_PROVIDER",
                                                 "PING_ERROR_ORVEK",
                                                 "PING_ERROR_DHCP_CLIENT"};

devsim::CommandRule& RuleOf(devsim::DeviceProfile& profile, const std::string& command) {
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command) return rule;
  throw std::invalid_argument("no rule " + command);
}

// The sample's WAN status as one rule: the one that answers after the first look ("-3-1"), the
// first look's rule dropped. A case then numbers the replies it needs.
devsim::CommandRule& StatusRule(devsim::DeviceProfile& profile) {
  std::erase_if(profile.commands, [](const devsim::CommandRule& rule) {
    return rule.command == "wan status" && !rule.guards.empty();
  });
  return RuleOf(profile, "wan status");
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  text.replace(text.find(what), what.size(), with);
  return text;
}

struct Line9108Rig : OwnModelRig {
  explicit Line9108Rig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile),
                    {.kestrum = true, .programLog = true}) {}
  // The lines of one session after its login.
  std::vector<std::string> Session(unsigned session) const {
    std::vector<std::string> lines;
    for (const std::string& line : ConsoleLines(*console, session))
      if (line != device.Login && line != device.Password && !line.empty() &&
          line != "blank command")
        lines.push_back(line);
    return lines;
  }
};

// ---- The firmware update ----

// The router on its older firmware, whose FTP side opens only with "sys update 1" and comes back
// with it after the upload's reboot.
devsim::DeviceProfile OldFirmware() {
  devsim::DeviceProfile profile = devsim::DeviceProfile::Load(
      std::string(build_paths::kDevsimModelProfileDir) + "/SALVANTO-old-firmware.profile");
  profile.ftp.open = devsim::FtpOpen::OnCommand;
  profile.ftp.stayOpen = true;
  profile.rebootTimeMs = 300;
  return profile;
}

class Line9108Update : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"PROSHIVKA.INI", "FWN_1/SALVANTO/ras.bin"}) {
      QDir().mkpath(QFileInfo(router.rig.ProgramDir() + name).path());
      QFile::remove(router.rig.ProgramDir() + name);
      ASSERT_TRUE(QFile::copy(QString(build_paths::kProgramDir) + "/" + name,
                              router.rig.ProgramDir() + name))
          << name;
    }
    TSetup& state = router.State();
    state.FtpDelaySec = 20;       // one file a second at the scale below
    state.FtpCheckLimitSec = 60;  // six completion checks, half a second apart
    state.UpdateFirmware = kOld;
    state.UpdateFirmwareChosen = true;
    router.device.Firmware = kOld;
    ftp = std::make_unique<TFTP>(state, router.rig.Waits(), nullptr, TFTPTimings{50, 500, 2000});
    MapFtpTo(*router.console);
    router.rig.Devices().ftp = ftp.get();
  }

  // The router's FTP side is a process of its own that "sys update 1" starts; the step's 3 s
  // after it take no time here, so the port is looked up once the side listens.
  void MapFtpTo(devsim::ConsoleServer& device) {
    ftp->MapPort = [&device](std::uint16_t port) {
      if (port != 1221) return std::uint16_t(1);
      for (int i = 0; i < 100 && device.FtpPort() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return device.FtpPort();
    };
  }

  // The router of the test is this one in its place.
  devsim::ConsoleServer& Replace(devsim::DeviceProfile profile) {
    router.console->Stop();
    devsim::ConsoleServer& other = router.rig.AddDevice(std::move(profile));
    router.console = &other;
    router.ovTel->SetPort(other.Port());
    return other;
  }

  Line9108Rig router{OldFirmware()};
  std::unique_ptr<TFTP> ftp;
};

TEST_F(Line9108Update, TheRouterTakesTheImageOverFtpAndTheStepNamesOkOnce) {
  const StepRun run = router.Run("9108_sa_update_mp", kUpdateOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << router.LogText();
  EXPECT_FALSE(run.awaiting);
  EXPECT_EQ(router.Session(1).front(), "sys update 1");
  EXPECT_EQ(router.console->FtpUploads(), std::vector<std::string>{"ras.bin"});
  EXPECT_EQ(router.console->BootCount(), 1u);
  EXPECT_EQ(router.console->Variable("firmware"), kNew);
  EXPECT_EQ(router.device.Firmware, kNew) << "the record takes the version the router reports";
  const std::string received = router.console->Journal().Received();
  EXPECT_NE(received.find("sys atsh", received.find("sys update 1")), std::string::npos)
      << "the restarted router is asked for its version";
  // "sys update 1", the upload, the completion login, the restart.
  EXPECT_EQ(run.waits, (std::vector<int>{3000, 2000, 10000, 20000}));
  EXPECT_FALSE(router.State().UpdateFirmwareChosen);
}

struct UpdateFailure {
  const char* name;
  const char* outcome;
  bool anUpload;  // the router took a file
  bool asked;     // the router was asked afterwards which firmware it runs
};
void PrintTo(const UpdateFailure& c, std::ostream* out) { *out << c.name; }

class Line9108UpdateFailure : public Line9108Update,
                              public ::testing::WithParamInterface<UpdateFailure> {};

TEST_P(Line9108UpdateFailure, NamesOneFailureOutcome) {
  const std::string name = GetParam().name;
  if (name == "LoginRefused") router.device.Password = "wrong";
  if (name == "FtpLoginRefused") {
    devsim::DeviceProfile profile = OldFirmware();
    profile.ftp.password = "ftp-only";
    MapFtpTo(Replace(std::move(profile)));
  }
  if (name == "NoImage") QFile::remove(router.rig.ProgramDir() + "FWN_1/SALVANTO/ras.bin");
  if (name == "NoFileForTheFirmware") router.State().UpdateFirmware = kNew;
  if (name == "BackOnTheOldFirmware") {
    // The router takes the image and restarts, but on its old firmware.
    devsim::DeviceProfile profile = OldFirmware();
    profile.ftp.imageVariable = "refused-image";
    MapFtpTo(Replace(std::move(profile)));
  }
  if (name == "FtpNeverOpens") {
    devsim::DeviceProfile profile = OldFirmware();
    RuleOf(profile, "sys update 1").action = devsim::CommandAction::Reply;
    devsim::ConsoleServer& closed = Replace(std::move(profile));
    ftp->MapPort = [&closed](std::uint16_t) { return closed.FtpPort(); };
    // A closed port is waited for the whole limit on the system clock: three seconds here.
    router.State().FtpCheckLimitSec = 3;
  }
  const StepRun run = router.Run("9108_sa_update_mp", kUpdateOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(GetParam().outcome));
  EXPECT_FALSE(run.awaiting);
  EXPECT_EQ(router.console->FtpUploads().empty(), !GetParam().anUpload);
  EXPECT_EQ(router.console->Variable("firmware"), kOld);
  EXPECT_EQ(router.device.Firmware, kOld) << "no page names a version the router does not run";
  EXPECT_TRUE(router.State().UpdateFirmwareChosen);
  // What went to the router: nothing at all, or an image it did not take; never one in doubt.
  EXPECT_EQ(router.device.FirmwareNotSent, GetParam().anUpload ? "" : kNew);
  EXPECT_EQ(router.device.FirmwareUnconfirmed, "");
  const std::string received = router.console->Journal().Received();
  const auto opened = received.find("sys update 1");
  EXPECT_EQ(opened != std::string::npos && received.find("sys atsh", opened) != std::string::npos,
            GetParam().asked)
      << received;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line9108UpdateFailure,
    ::testing::Values(UpdateFailure{"LoginRefused", "FtpUpdateError", false, false},
                      UpdateFailure{"NoImage", "FtpUpdateError", false, true},
                      // The newest firmware lists no file: nothing to start.
                      UpdateFailure{"NoFileForTheFirmware", "FtpUpdateError", false, true},
                      // The transfer starts but never reaches the router.
                      UpdateFailure{"FtpNeverOpens", "Error", false, true},
                      UpdateFailure{"FtpLoginRefused", "Error", false, true},
                      UpdateFailure{"BackOnTheOldFirmware", "Error", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The WAN set-up ----

void ManualPppoeWithRoute(TSetup& state) {
  state.ManualMode = true;
  state.WanType = 1;
  state.WanPppoe.Login = "alice";
  state.WanPppoe.Password = "Pa55-word";
  // The tariff's account, for the runs that leave the manual mode.
  state.ChannelLogin = "alice";
  state.ChannelPassword = "Pa55-word";
  auto route = std::make_unique<TSRoute>();
  route->Net = "10.0.0.0";
  route->Bits = "255.0.0.0";
  state.Routes.push_back(std::move(route));
}

TEST(Line9108Setup, LearnsTheGatewayThenSendsTheScriptAndApplies) {
  Line9108Rig router;
  ManualPppoeWithRoute(router.State());
  const StepRun run = router.Run("9108_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(router.Session(1),
            (std::vector<std::string>{"wan cable",
                                      "wan status",
                                      "wan status",
                                      "wan status",
                                      "wan status",
                                      "wan mac disp",
                                      "wan ppp disconnect",
                                      "ip sroute clearall",
                                      "ip sroute enable",
                                      "ip upnp disable",
                                      "wan dns auto",
                                      "wan ppp ip dynamic",
                                      "wan ppp mode pppoe",
                                      "wan ppp service \"\"",
                                      "wan ppp username alice",
                                      "wan ppp passwd Pa55-word",
                                      "wan ppp auth chap",
                                      "ip sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                      "sys apply",
                                      "exit"}));
  const TSetup& state = router.State();
  EXPECT_EQ(state.RouteGate, "10.64.0.1");
  EXPECT_EQ(state.WanMac, "");
  EXPECT_EQ(state.ResultLogin, "alice");
  EXPECT_EQ(router.LogText().find("Pa55-word"), std::string::npos);
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 5000), 2) << "one poll each";
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 8000), 1);
}

// A script line the router leaves unanswered once is skipped after a new login, the script goes
// on to its apply, and the result page shows what that line writes as not confirmed.
TEST(Line9108Setup, ASkippedDnsLineLeavesTheDnsServersNotConfirmed) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule dropped;
  dropped.command = "wan dns auto";
  dropped.reply = "OK";
  dropped.dropOnCall = 1;
  profile.commands.insert(profile.commands.begin(), dropped);
  Line9108Rig router(std::move(profile));
  ManualPppoeWithRoute(router.State());
  EXPECT_EQ(router.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), "wan dns auto");
  EXPECT_EQ(router.Session(2),
            (std::vector<std::string>{
                "wan ppp ip dynamic", "wan ppp mode pppoe", "wan ppp service \"\"",
                "wan ppp username alice", "wan ppp passwd Pa55-word", "wan ppp auth chap",
                "ip sroute add 10.0.0.0 255.0.0.0 10.64.0.1", "sys apply", "exit"}));
  const TSetup& state = router.State();
  EXPECT_EQ(state.ResultUnconfirmed,
            (std::vector<std::string>{"WAN_DNS_1", "WAN_DNS_2", "WAN_DNS_3"}));
  EXPECT_NE(router.LogText().find("unanswered and skipped: \"wan dns auto\""), std::string::npos);
}

// The result page names the route the script wrote, none of an earlier run, and no NAT line (the
// script sends none); the route line left unanswered leaves the route named but not confirmed.
TEST(Line9108Setup, ASkippedRouteLineLeavesTheRoutesNotConfirmed) {
  const std::string route = "ip sroute add 10.0.0.0 255.0.0.0 10.64.0.1";
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule dropped;
  dropped.command = route;
  dropped.reply = "OK";
  dropped.dropOnCall = 1;
  profile.commands.insert(profile.commands.begin(), dropped);
  Line9108Rig router(std::move(profile));
  TSetup& state = router.State();
  ManualPppoeWithRoute(state);
  state.ResultRoutes = {"192.0.2.0/255.255.255.0"};
  state.ResultNat = "ip nat on";
  EXPECT_EQ(router.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> first = router.Session(1);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), route);
  EXPECT_EQ(router.Session(2), (std::vector<std::string>{"sys apply", "exit"}));

  EXPECT_EQ(state.ResultRoutes, std::vector<std::string>{"10.0.0.0/255.0.0.0"});
  EXPECT_EQ(state.ResultNat, "");
  EXPECT_EQ(state.ResultUnconfirmed, std::vector<std::string>{"WAN_ROUTES"});
  const QString note = ProjectText(addedtexts::kWanValueUnconfirmed);
  EXPECT_EQ(FillTemplate(state, "WAN_ROUTES", {}), "10.0.0.0/255.0.0.0 (" + note + ")");
  EXPECT_EQ(FillTemplate(state, "WAN_NAT", {}), ProjectText(addedtexts::kWanNatLeft));
}

// A gateway the router shows at first but no longer when the routes are made ends the set-up
// before its first script line, with one outcome.
TEST(Line9108Setup, AGatewayLostBeforeTheRoutesWritesNothing) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& status = StatusRule(profile);
  const std::string shown = status.reply;
  status.numberedReplies = {{2, shown}};
  status.reply = Replaced(shown, "IP address : 10.64.0.2", "IP address : 0.0.0.0");
  Line9108Rig router(std::move(profile));
  ManualPppoeWithRoute(router.State());
  const StepRun run = router.Run("9108_sa_internet_setup", kSetupOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("GetGateError"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> lines = router.Session(1);
  // The cable, the first learning (two), the second one (the first look and six polls).
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan status"), 9);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wan ppp disconnect"), 0);
  EXPECT_EQ(lines.back(), "exit");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "sys apply"), 0);
}

// A cable without link, an unknown type or a value the script cannot take changes nothing; the
// last two end on the page that says so (ValuesRefused), not on the one of a router that does not
// answer.
TEST(Line9108Setup, ACableWithoutLinkOrAnUnknownTypeChangesNothing) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  RuleOf(profile, "wan cable").reply = "Link Fail";
  Line9108Rig unplugged(std::move(profile));
  unplugged.State().ResultRoutes = {"192.0.2.0/255.255.255.0"};
  EXPECT_EQ(unplugged.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("CheckWAN"));
  // Nor does the result page name routes of an earlier run.
  EXPECT_TRUE(unplugged.State().ResultRoutes.empty());
  unplugged.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(unplugged.Session(1), (std::vector<std::string>{"wan cable", "exit"}));

  Line9108Rig unknown;
  unknown.State().WanType = 9;
  EXPECT_EQ(unknown.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("ValuesRefused"));
  EXPECT_EQ(unknown.console->SessionCount(), 0u);

  Line9108Rig noLogin;
  ManualPppoeWithRoute(noLogin.State());
  noLogin.State().WanPppoe.Login.clear();
  EXPECT_EQ(noLogin.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("ValuesRefused"));
  EXPECT_EQ(noLogin.console->SessionCount(), 0u);
}

// A router whose WAN address is static is made dynamic and applied before the polls; a static
// address of the wizard's own needs no poll at all.
TEST(Line9108Setup, TheGatewayOfAStaticAddress) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& status = StatusRule(profile);
  status.numberedReplies = {
      {1, Replaced(status.reply, "Address mode : Dynamic", "Address mode : Static")}};
  Line9108Rig router(std::move(profile));
  ManualPppoeWithRoute(router.State());
  EXPECT_EQ(router.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> lines = router.Session(1);
  const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
  EXPECT_EQ(head, (std::vector<std::string>{"wan cable", "wan status", "wan dhcp on", "sys apply",
                                            "wan status", "wan status"}));

  Line9108Rig typed;
  ManualPppoeWithRoute(typed.State());
  typed.State().WanIpSettings = {.Static = true,
                                 .DnsAuto = true,
                                 .Ip = "198.51.100.7",
                                 .Mask = "255.255.255.0",
                                 .Gate = "198.51.100.1"};
  EXPECT_EQ(typed.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  typed.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> sent = typed.Session(1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "wan status"), 0);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ip sroute add 10.0.0.0 255.0.0.0 198.51.100.1"),
            1);

  // The tariff's static address: its gateway, written in the script, carries the routes too (a
  // gateway left from a typed address is not the one the router gets).
  Line9108Rig tariff;
  ManualPppoeWithRoute(tariff.State());
  tariff.State().ManualMode = false;
  tariff.State().WanIpSettings = {.Static = true, .Gate = "198.51.100.1"};
  tariff.State().FixedWanIp = "203.0.113.7";
  tariff.State().FixedWanMask = "255.255.255.0";
  tariff.State().FixedWanGate = "203.0.113.1";
  EXPECT_EQ(tariff.Run("9108_sa_internet_setup", kSetupOutcomes).outcome,
            std::optional<std::string>("Next"));
  tariff.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  const std::vector<std::string> script = tariff.Session(1);
  EXPECT_EQ(std::count(script.begin(), script.end(), "wan status"), 0);
  EXPECT_EQ(
      std::count(script.begin(), script.end(), "ip sroute add 10.0.0.0 255.0.0.0 203.0.113.1"), 1)
      << ::testing::PrintToString(script);
}

// A progress line that ends in "-5" is a refused connection at once: no check from the PC.
TEST(Line9108Check, ARefusedConnectionIsStatusFive) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& status = StatusRule(profile);
  status.numberedReplies = {{1, Replaced(status.reply, "-3-1", "-3")}};
  status.reply = Replaced(status.reply, "-3-1", "-3-5");
  Line9108Rig router(std::move(profile));
  router.State().WanType = 1;
  const StepRun run = router.Run("9108_sa_check_internet_connection", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("STATUS_5"));
  EXPECT_FALSE(router.State().InternetOk);
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan status", "wan status", "exit"}));
}

// A poll the router drops costs a new session and counts as a poll; the next one decides.
TEST(Line9108Check, ADroppedPollIsMissedAndTheNextDecides) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  devsim::CommandRule& status = StatusRule(profile);
  status.numberedReplies = {{1, Replaced(status.reply, "-3-1", "-3")}};
  status.reply = Replaced(status.reply, "-3-1", "-3-5");
  status.dropOnCall = 2;
  Line9108Rig router(std::move(profile));
  router.State().WanType = 1;
  const StepRun run = router.Run("9108_sa_check_internet_connection", kCheckOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("STATUS_5"));
  router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
  EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan status", "wan status"}));
  EXPECT_EQ(router.Session(3), (std::vector<std::string>{"wan status", "exit"}));
  EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 10000), 2);
}

// ---- The Internet check, in the lab's PC namespace ----

void WriteIni(StepRig& rig, const std::string& reach, bool resetSuperName) {
  QFile ini(rig.ProgramDir() + "SETUP.INI");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ini.write(("[REACH]\n" + reach + "PUBLIC_ADDRESS1=10.255.0.3\nPUBLIC_ADDRESS2=10.255.0.4\n" +
             (resetSuperName ? "[TELNET]\nRESET_SUPER_NAME=1\n" : ""))
                .c_str());
}

struct CheckCase {
  const char* name;
  const char* reach;  // the [REACH] hosts
  bool resetSuperName;
  const char* outcome;
};
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class Line9108InternetCheck : public ::testing::TestWithParam<CheckCase> {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

TEST_P(Line9108InternetCheck, PollsTheProgressLineAndNamesWhereItBreaks) {
  const CheckCase& c = GetParam();
  netlab::NetLab net;
  NETLAB_EXPECT_OK(net.InPc([&c] {
    Line9108Rig router;
    WriteIni(router.rig, c.reach, c.resetSuperName);
    router.State().ReadIni();
    router.State().WanType = 1;
    PcCalls& pc = router.rig.Services().pc;
    const TSetup& state = router.State();
    pc.internetByAddress = [&state] {
      Reachability reach(ReachabilityTargets::FromSetup(state), [](int) {});
      return reach.CheckInternetByAddress();
    };
    pc.pingAddress = [](const std::string& address) { return PingAddress(address); };
    const StepRun run = router.Run("9108_sa_check_internet_connection", kCheckOutcomes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    EXPECT_EQ(router.Session(1), (std::vector<std::string>{"wan cable", "exit"}));
    // "-3" at the first look, "-3-1" at the first poll.
    EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan status", "wan status", "exit"}));
    EXPECT_EQ(std::count(run.waits.begin(), run.waits.end(), 10000) >= 1, true);
    const bool success = std::string(c.outcome) == "InternetConnectionSuccess";
    EXPECT_EQ(router.State().InternetOk, success);
    const std::vector<std::string> lines = router.LinesUpTo("exit");
    const bool reset = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.rfind("flash set SUPER_NAME", 0) == 0;
    });
    EXPECT_EQ(reset, success && c.resetSuperName);
    if (reset) {
      EXPECT_EQ(router.Session(3).front(), "flash set SUPER_NAME 6381");
    }
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Line9108InternetCheck,
    ::testing::Values(
        CheckCase{"TheInternetAnswers", "HOME_SITE=192.168.1.1\nQUERY_HOST=192.168.1.1\n", false,
                  "InternetConnectionSuccess"},
        CheckCase{"TheSettingsAskForTheSuperName",
                  "HOME_SITE=192.168.1.1\nQUERY_HOST=192.168.1.1\n", true,
                  "InternetConnectionSuccess"},
        // Nothing answers the PC and the router's PPP address neither: the provider's VPN.
        CheckCase{"NothingAnswers", "HOME_SITE=10.255.0.1\nQUERY_HOST=10.255.0.2\n", false,
                  "PING_ERROR_ORVEK"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop asked while the PC pings by address ends the check there: what would follow is not
// tried (no further session, no later log line) and the log says where it stopped.
TEST(Line9108CheckStopped, EndsBeforeTheNextCheckAndSaysWhere) {
  NETLAB_REQUIRE_LAB();
  const struct {
    bool pcAnswers;     // the PC reaches the Internet by address
    const char* where;  // what the log's "Stopped: " names
  } cases[] = {{true, "while the router's pings were tried"},
               {false, "while the PC's pings were tried"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    netlab::NetLab net;
    NETLAB_EXPECT_OK(net.InPc([&c] {
      Line9108Rig router;
      WriteIni(router.rig, "HOME_SITE=10.255.0.1\nQUERY_HOST=10.255.0.2\n", false);
      TSetup& state = router.State();
      state.ReadIni();
      state.WanType = 1;
      router.rig.Services().pc.internetByAddress = [&state, &c] {
        state.CancelRequested = true;
        return c.pcAnswers;
      };
      const StepRun run = router.Run("9108_sa_check_internet_connection", kCheckOutcomes);
      EXPECT_EQ(run.error, "");
      EXPECT_EQ(run.outcome, std::nullopt);
      EXPECT_FALSE(state.InternetOk);
      const std::string log = router.LogText();
      EXPECT_NE(log.find(std::string("Stopped: ") + c.where), std::string::npos) << log;
      EXPECT_EQ(log.find("Ping from PC to device WAN IP..."), std::string::npos) << log;
      router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
      EXPECT_EQ(router.Session(2), (std::vector<std::string>{"wan status", "wan status", "exit"}));
      EXPECT_EQ(router.Session(3), std::vector<std::string>{}) << "neither pings nor the address";
    }));
  }
}

// A progress line that never moves: the polls run out undecided (3), and with the PC cut off
// the check names the connection that never came up.
TEST(Line9108InternetCheckRunOut, ThirtyOneStillPollsAreStatusFour) {
  NETLAB_REQUIRE_LAB();
  netlab::NetLab net;
  NETLAB_EXPECT_OK(net.InPc([] {
    devsim::DeviceProfile profile = ModelProfile(kModel);
    devsim::CommandRule& status = StatusRule(profile);
    status.reply = Replaced(status.reply, "-3-1", "-3");
    Line9108Rig router(std::move(profile));
    WriteIni(router.rig, "HOME_SITE=10.255.0.1\nQUERY_HOST=10.255.0.2\n", false);
    router.State().WanType = 3;
    const StepRun run = router.Run("9108_sa_check_internet_connection", kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("STATUS_4"));
    router.console->Journal().WaitFor("exit\r", std::chrono::seconds(5));
    const std::vector<std::string> polls = router.Session(2);
    EXPECT_EQ(std::count(polls.begin(), polls.end(), "wan status"), 32) << "the first look and 31";
    EXPECT_NE(router.LogText().find("PPP state 3 after 31 polls"), std::string::npos);
  }));
}

}  // namespace
