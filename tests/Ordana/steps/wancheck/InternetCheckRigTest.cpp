// The Internet checks of the Ethernet routers inside the PC namespace of a network test lab: the
// router is the simulated VRX724W EE on the namespace's loopback, its state replies scripted by
// call number, and the PC's pings go for real to the lab's device end (192.168.1.1 answers) or to
// a network the namespace has no route to (fails at once). Waits end at once while the step's
// clock moves on by each, so minutes of polling take moments.

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <functional>

#include "Ordana/device/store/TXMLDevice.h"
#include "tests/Platform/inet/LoopbackHttpServer.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/netlab/NetLab.h"

namespace {

using netlab::NetLab;

const char* const kModel = "VRX724W EE";
const char* const kAnswering = "192.168.1.1";  // the lab's device end
const char* const kSilent = "10.255.0.1";      // no route from the PC namespace
const char* const kSilent2 = "10.255.0.2";

const std::vector<std::string> kCheckOutcomes = {"InternetConnectionSuccess",
                                                 "PING_ERROR_A",
                                                 "PING_ERROR_M",
                                                 "STATUS_0A",
                                                 "STATUS_0M",
                                                 "STATUS_3A",
                                                 "STATUS_3M",
                                                 "STATUS_4A",
                                                 "STATUS_4M",
                                                 "STATUS_5A",
                                                 "STATUS_5M",
                                                 "WAN_CableNotConnected"};

// The model's console texts the check uses.
struct ModelTexts {
  std::string cable, protocol, linkFail, exit;
  std::array<std::string, 6> status;

  ModelTexts() {
    SampleStoresRig rig(kModel);
    platform::xml::XmlElement node;
    rig.devices->FindModel(kModel, node);
    rig.devices->NewestFirmware(node, rig.Setup().TargetFirmware);
    rig.Setup().Model = kModel;
    const auto text = [&rig](const char* section, const std::string& key) {
      std::string t;
      rig.devices->GetCommand(section, key, t);
      return t;
    };
    cable = text("CH_INTERNET", "CH_CABLE");
    protocol = text("CH_INTERNET", "CH_PROTOCOL");
    linkFail = text("CH_INTERNET_ANSWER", "LINK_FAIL");
    exit = text("EXIT", "EXIT");
    for (int s = 0; s < 6; ++s)
      status[s] = text("CH_INTERNET_ANSWER", "STATUS_" + std::to_string(s));
  }
};

// How one check goes: the router's answers, the wizard state, what the PC reaches.
struct CheckCase {
  const char* name;
  std::vector<int> states;  // the state of each protocol reply, by call; the last one repeats
  bool cableDown = false;
  bool manual = false;
  bool staticWan = false;
  bool internet = true;  // the [REACH] hosts answer
  int dropOnQuery = 0;   // this protocol query hangs up instead of answering
  const char* outcome;
  int queries;  // protocol queries the router received
  int report;   // -1 none written, else its success (0 or 1)
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

devsim::DeviceProfile Profile(const ModelTexts& texts, const CheckCase& c) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  if (c.cableDown)
    for (devsim::Assignment& variable : profile.variables)
      if (variable.name == "wan-cable") variable.value = "down";
  devsim::CommandRule protocol;
  protocol.command = texts.protocol;
  for (std::size_t i = 0; i < c.states.size(); ++i)
    protocol.numberedReplies.emplace_back(static_cast<int>(i) + 1, texts.status[c.states[i]]);
  protocol.reply = texts.status[c.states.back()];
  protocol.dropOnCall = c.dropOnQuery;
  // Exact rules answer in order: this one before the model's own.
  profile.commands.insert(profile.commands.begin(), protocol);
  return profile;
}

// A parametrised test that needs the lab: skipped outside it.
template <class Param>
class InRig : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

void WriteIni(StepRig& rig, const std::string& text) {
  QFile ini(rig.ProgramDir() + "SETUP.INI");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ini.write(text.c_str());
}

// The [REACH] hosts answer or not; the usage report goes to a server on the namespace's loopback.
void WriteSettings(StepRig& rig, bool internet, int statPort) {
  const std::string a = internet ? kAnswering : kSilent, b = internet ? kAnswering : kSilent2;
  WriteIni(rig, "[REACH]\nHOME_SITE=" + a + "\nQUERY_HOST=" + b +
                    "\nPUBLIC_ADDRESS1=10.255.0.3\nPUBLIC_ADDRESS2=10.255.0.4\n[STAT]\nSEND=1"
                    "\nHOST=127.0.0.1:" +
                    std::to_string(statPort) + "\n");
}

// Every line the router received after the logins, over all sessions, and the sessions' count.
std::vector<std::string> Commands(const devsim::ConsoleServer& device, const ModelTexts& texts,
                                  unsigned& sessions) {
  std::vector<std::string> commands;
  sessions = 0;
  for (unsigned s = 1;; ++s) {
    const std::vector<std::string> lines = ConsoleLines(device, s);
    if (lines.empty() && device.Journal().Received(s).empty()) break;
    sessions = s;
    for (const std::string& line : lines)
      if (line == texts.cable || line == texts.protocol || line == texts.exit)
        commands.push_back(line);
  }
  return commands;
}

using InternetCheckWan = InRig<CheckCase>;

TEST_P(InternetCheckWan, ChecksTheCableTheProtocolStateAndThePcAndClosesTheConsole) {
  const CheckCase& c = GetParam();
  NetLab net;
  NETLAB_EXPECT_OK(net.InPc([&c] {
    const ModelTexts texts;
    ASSERT_FALSE(texts.protocol.empty());
    LoopbackHttpServer statServer;
    statServer.Post("/in", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("ok", "text/plain");
    });
    statServer.Start();
    ConsoleStepsRig rig(kModel, Profile(texts, c));
    WriteSettings(rig, c.internet, statServer.Port());
    rig.Setup().ManualMode = c.manual;
    rig.Setup().WanIpSettings.Static = c.staticWan;

    const StepRun run = rig.Run("algoritm_check_internet_connection_wan", kCheckOutcomes);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));

    rig.console.Journal().WaitFor(texts.exit + "\r", std::chrono::seconds(10));
    unsigned sessions = 0;
    const std::vector<std::string> commands = Commands(rig.console, texts, sessions);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), texts.cable) << "the cable first";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), texts.protocol), c.queries);
    EXPECT_EQ(commands.back(), texts.exit) << "the console is left on every outcome";
    EXPECT_FALSE(rig.telnet3->IsConnected());

    const QString stat = rig.ProgramDir() + "stat.xml";
    if (c.report < 0) {
      EXPECT_FALSE(QFile::exists(stat)) << "no usage report";
      EXPECT_TRUE(statServer.Requests().empty());
    } else {
      QFile file(stat);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const std::string xml = file.readAll().toStdString();
      EXPECT_NE(xml.find("<MasterSuccess>" + std::to_string(c.report) + "<"), std::string::npos)
          << xml;
      EXPECT_NE(xml.find("<MasterType>WAN<"), std::string::npos) << xml;
      // The report goes out when the maker's site answers, which it does with the Internet.
      EXPECT_EQ(statServer.Requests().size(), c.internet ? 1u : 0u);
    }
  }));
}

// Polling runs 2 min 30 s, a query every 15 s: eleven queries when the state never settles.
INSTANTIATE_TEST_SUITE_P(
    Cases, InternetCheckWan,
    ::testing::Values(
        CheckCase{
            "CableUnplugged", {1}, true, false, false, true, 0, "WAN_CableNotConnected", 0, -1},
        CheckCase{
            "WorkingAtOnce", {1}, false, false, false, true, 0, "InternetConnectionSuccess", 1, 1},
        CheckCase{"WorkingButNoInternet", {1}, false, true, false, false, 0, "PING_ERROR_M", 1, 0},
        CheckCase{"StaticAddressIsNotPolled",
                  {3},
                  false,
                  false,
                  true,
                  true,
                  0,
                  "InternetConnectionSuccess",
                  0,
                  1},
        CheckCase{"ConnectingThroughout", {5}, false, true, false, true, 0, "STATUS_5M", 11, -1},
        CheckCase{"HistoryOf03344",
                  {5, 5, 5, 5, 5, 5, 0, 3, 3, 4, 4},
                  false,
                  false,
                  false,
                  true,
                  0,
                  "STATUS_3A",
                  11,
                  -1},
        CheckCase{"HistoryOf03344Manual",
                  {5, 5, 5, 5, 5, 5, 0, 3, 3, 4, 4},
                  false,
                  true,
                  false,
                  true,
                  0,
                  "STATUS_3M",
                  11,
                  -1},
        CheckCase{"SixEntriesCountTheLastFive",
                  {5, 5, 5, 5, 5, 3, 4, 2, 4, 3, 0},
                  false,
                  false,
                  false,
                  true,
                  0,
                  "STATUS_4A",
                  11,
                  -1},
        CheckCase{"NoCarrierThenTheShortCheckReachesTheInternet",
                  {2},
                  false,
                  false,
                  false,
                  true,
                  0,
                  "InternetConnectionSuccess",
                  11,
                  -1},
        CheckCase{
            "NoCarrierAndNoInternet", {2}, false, false, false, false, 0, "STATUS_0A", 11, -1},
        // The dropped query is sent again after a new login; its answer counts.
        CheckCase{"ALineDroppedInThePolling",
                  {5, 5, 4},
                  false,
                  false,
                  false,
                  true,
                  2,
                  "STATUS_4A",
                  12,
                  -1}),
    [](const auto& info) { return std::string(info.param.name); });

using InternetCheckWanStop = InRig<StopKind>;

TEST_P(InternetCheckWanStop, EndsAtTheNextWaitWithTheConsoleClosedAndNoOutcome) {
  const StopKind kind = GetParam();
  NetLab net;
  NETLAB_EXPECT_OK(net.InPc([kind] {
    const ModelTexts texts;
    const CheckCase c{"", {2}, false, false, false, true, 0, "", 0, -1};
    ConsoleStepsRig rig(kModel, Profile(texts, c));
    WriteSettings(rig, true, 9);
    // The login wait, the first poll wait, then the second: the stop comes during that one.
    StopAtWait waits(rig.Waits(), rig.Setup(), 3,
                     [&rig, kind] { RaiseStop(rig.Setup(), rig.Services(), kind); });
    rig.Services().waits = &waits;
    const StepRun run = rig.Run("algoritm_check_internet_connection_wan", kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(run.waits.size(), 3u) << "nothing waited for after the stop";
    rig.console.Journal().WaitFor(texts.exit + "\r", std::chrono::seconds(10));
    unsigned sessions = 0;
    EXPECT_EQ(Commands(rig.console, texts, sessions),
              (std::vector<std::string>{texts.cable, texts.protocol, texts.protocol, texts.exit}));
    EXPECT_FALSE(QFile::exists(rig.ProgramDir() + "stat.xml"));
  }));
}

INSTANTIATE_TEST_SUITE_P(Flags, InternetCheckWanStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

TEST(InternetCheckWanLogin, WithoutALoginThePingsDecide) {
  NETLAB_REQUIRE_LAB();
  NetLab net;
  NETLAB_EXPECT_OK(net.InPc([] {
    const ModelTexts texts;
    devsim::DeviceProfile profile =
        Profile(texts, CheckCase{"", {1}, false, false, false, true, 0, "", 0, -1});
    profile.password = "not-the-factory-one";
    ConsoleStepsRig rig(kModel, std::move(profile));
    WriteSettings(rig, false, 9);
    const StepRun run = rig.Run("algoritm_check_internet_connection_wan", kCheckOutcomes);
    EXPECT_EQ(run.outcome, std::optional<std::string>("PING_ERROR_A"));
    // Four logins 5 s apart, then three for the state query 3 s apart, then the pings.
    ASSERT_GE(run.waits.size(), 7u);
    EXPECT_EQ(std::vector<int>(run.waits.begin(), run.waits.begin() + 7),
              (std::vector<int>{5000, 5000, 5000, 5000, 3000, 3000, 10000}));
    unsigned sessions = 0;
    EXPECT_EQ(Commands(rig.console, texts, sessions), std::vector<std::string>{});
    EXPECT_TRUE(QFile::exists(rig.ProgramDir() + "stat.xml"));
  }));
}

// The PC-only check: pings of two test hosts in turn, or of the portal's host.
struct PcCheckCase {
  const char* name;
  bool uplink;
  const char* portal;
  const char* queryHost;
  const char* homeSite;
  const char* outcome;
  std::vector<std::string> pinged;  // the "Ping: " log lines' names, in order
};

void PrintTo(const PcCheckCase& c, std::ostream* out) { *out << c.name; }

using WanCheckInternet = InRig<PcCheckCase>;

TEST_P(WanCheckInternet, PingsTheTestHostsEvery20SecondsUntilOneAnswers) {
  const PcCheckCase& c = GetParam();
  NetLab net;
  NETLAB_EXPECT_OK(net.InPc([&c] {
    StepRig rig;
    WriteIni(rig, std::string("[REACH]\nQUERY_HOST=") + c.queryHost + "\nHOME_SITE=" + c.homeSite +
                      "\n");
    rig.Setup().WifiUplinkMode = c.uplink;
    rig.Setup().WifiPortal = c.portal;
    const StepRun run = rig.Run("algoritm_wan_check_internet", {"Yes", "No"});
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
    std::vector<std::string> pinged;
    for (const std::string& line : rig.Log())
      if (line.rfind("Ping: ", 0) == 0) pinged.push_back(line.substr(6));
    EXPECT_EQ(pinged, c.pinged);
    EXPECT_EQ(run.waits, std::vector<int>(c.pinged.size(), 20000));
  }));
}

const std::string A = kAnswering, S = kSilent, S2 = kSilent2;
INSTANTIATE_TEST_SUITE_P(
    Cases, WanCheckInternet,
    ::testing::Values(
        PcCheckCase{"TheFirstHostAnswers", false, "", kAnswering, kSilent, "Yes", {A}},
        PcCheckCase{"TheSecondHostAnswers", false, "", kSilent, kAnswering, "Yes", {S, A}},
        PcCheckCase{"NeitherAnswers", false, "", kSilent, kSilent2, "No", {S, S2, S, S2, S}},
        PcCheckCase{"ThePortalsHostAnswers",
                    true,
                    "http://192.168.1.1/portal?from=wizard",
                    kSilent,
                    kSilent2,
                    "Yes",
                    {A}},
        PcCheckCase{"ThePortalsHostOnEveryTry",
                    true,
                    "http://10.255.0.1:8080/login",
                    kAnswering,
                    kAnswering,
                    "No",
                    {S, S, S, S, S}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
