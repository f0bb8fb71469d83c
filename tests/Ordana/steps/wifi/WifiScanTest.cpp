// The router's survey of the air (TSA_WAN_WLAN_Scan) against a simulated router on loopback, the
// model R-7250 of wifi/data: the preparation lines only when asked, the survey taken into both
// network lists and the channel, and a survey not due, a router that is gone and one that drops
// the line during the survey, and a stop before the router is asked.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "Ordana/device/store/TBestChannel.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tools/devsim/ConsoleText.h"
#include "tests/Ordana/steps/wifi/SurveyTable.h"

namespace {

const std::vector<std::string> kOutcomes = {"OK", "ConnectError", "Absent"};

const std::vector<surveytest::Network>& Air() {
  static const std::vector<surveytest::Network> air = {
      {.name = "ExampleNet", .mac = "00:11:22:33:44:01", .channel = "6", .signal = "70"},
      {.name = "EXAMPLENET",
       .mac = "00:11:22:33:44:02",
       .channel = "1",
       .security = "WPA-PSK",
       .signal = "40"},
      {.name = "Party",
       .mac = "02:00:00:00:00:03",
       .channel = "11",
       .mode = "Ad hoc",
       .security = "NO",
       .signal = "30"},
      {.name = "My Home",
       .mac = "00:11:22:33:44:04",
       .channel = "11",
       .security = "WPA2",
       .signal = "55"},
      {.name = "<b>&",
       .mac = "00:11:22:33:44:05",
       .channel = "3",
       .security = "NO",
       .signal = "20"},
  };
  return air;
}

// The router: the survey answers the table of the air (or drops the line), anything else "OK".
std::string Profile(bool dropOnSurvey = false,
                    const std::vector<surveytest::Network>& air = Air()) {
  std::string survey = "[command wlan survey]\n";
  if (dropOnSurvey) {
    survey += "action = drop\n";
  } else {
    const std::string table = surveytest::Table(air);
    for (std::size_t start = 0, end; (end = table.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      survey += "reply = \"" + devsim::EscapeBytes(table.substr(start, end - start)) + "\"\n";
  }
  return FamilyFile("wifi", "R-7250.profile") + survey;
}

// The test's router, with the channel chooser the program gives the wizard state.
struct SurveyRig : OwnModelRig {
  explicit SurveyRig(const std::string& profile)
      : OwnModelRig("wifi", "R-7250", profile, {.programLog = true}) {
    State().ChannelChooser = TBestChannel::Choose;
  }
  StepRun Run() { return rig.Run("algoritm_wan_wlan_scan", kOutcomes); }
};

struct PreparationCase {
  const char* name;
  bool prepare;
  bool automatic;
  std::vector<std::string> lines;
};

void PrintTo(const PreparationCase& c, std::ostream* out) { *out << c.name; }

class Survey : public ::testing::TestWithParam<PreparationCase> {};

TEST_P(Survey, PreparesOnlyWhenAskedAndTakesTheTableIntoBothLists) {
  const PreparationCase& c = GetParam();
  SurveyRig rig(Profile());
  rig.State().WlanScanOn = c.prepare;
  rig.State().WlanScanKind = c.automatic;
  const StepRun run = rig.Run();
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(run.outcome, std::optional<std::string>("OK"));
  std::vector<std::string> lines = c.lines;
  lines.push_back("wlan survey");
  lines.push_back("exit");
  EXPECT_EQ(rig.LinesUpTo("exit"), lines);
  EXPECT_EQ(rig.console->SessionCount(), 1u);
  EXPECT_EQ(run.waits.front(), 3000) << "the wait before the login";

  const TSetup& state = rig.State();
  EXPECT_FALSE(state.WlanScanAgain);
  ASSERT_TRUE(state.WlanNetworks && state.WlanScanResult);
  std::vector<std::string> shown, all;
  for (const TWLAN& n : *state.WlanNetworks) shown.push_back(n.Ssid);
  for (const TWLAN& n : *state.WlanScanResult) all.push_back(n.Ssid);
  EXPECT_EQ(shown, (std::vector<std::string>{"ExampleNet", "EXAMPLENET", "My Home", "<b>&"}));
  EXPECT_EQ(all,
            (std::vector<std::string>{"ExampleNet", "EXAMPLENET", "Party", "My Home", "<b>&"}));
  EXPECT_EQ((*state.WlanNetworks)[1].Security, 4);
  EXPECT_EQ((*state.WlanNetworks)[2].Security, 3);

  std::vector<std::pair<int32_t, int32_t>> weighed;
  for (const TWLAN& n : *state.WlanScanResult) weighed.emplace_back(n.Channel, n.Signal);
  EXPECT_EQ(state.WlanChannelNo, TBestChannel::Choose(weighed));
  EXPECT_NE(state.WlanChannelNo, 0);
  EXPECT_NE(rig.LogText().find("Telenet3: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Preparation, Survey,
                         ::testing::Values(PreparationCase{"None", false, true, {}},
                                           PreparationCase{"Automatic",
                                                           true,
                                                           true,
                                                           {"wlan client auto", "wlan client on",
                                                            "wlan radio on", "wlan reload"}},
                                           PreparationCase{"Manual",
                                                           true,
                                                           false,
                                                           {"wlan client manual", "wlan client on",
                                                            "wlan radio on", "wlan reload"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A nearby access point names itself: a name with control bytes and a line end is no network to
// offer, and the log shows it escaped inside the survey, never as a line of the log's own.
TEST(Survey, ANameWithControlBytesIsNoNetworkAndWritesNothingRawIntoTheLog) {
  std::vector<surveytest::Network> air = Air();
  air.insert(air.begin() + 1,
             {.name = "Evil\x1b]0;title\x07\r\n<01.01.2027 00:00:00>  Forged entry",
              .mac = "00:11:22:33:44:66",
              .signal = "99"});
  SurveyRig rig(Profile(false, air));
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  std::vector<std::string> all;
  for (const TWLAN& n : *rig.State().WlanScanResult) all.push_back(n.Ssid);
  EXPECT_EQ(all,
            (std::vector<std::string>{"ExampleNet", "EXAMPLENET", "Party", "My Home", "<b>&"}));
  const std::string log = rig.LogText();
  EXPECT_NE(log.find("Forged entry"), std::string::npos) << "the reply is logged";
  EXPECT_EQ(log.find("\n<01.01.2027"), std::string::npos) << log;
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x07'), std::string::npos);
}

TEST(Survey, ASurveyNotDueStandsWithoutAConnection) {
  SurveyRig rig(Profile());
  rig.State().WlanScanAgain = false;
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.console->SessionCount(), 0u);
  EXPECT_FALSE(rig.State().WlanNetworks);
}

// The survey table stands in the log once, with its label; the session does not log it again.
TEST(Survey, TheTableStandsInTheLogOnce) {
  SurveyRig rig(Profile());
  ASSERT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  const std::string log = rig.LogText();
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = log.find("00:11:22:33:44:04", at)) != std::string::npos; ++at)
    ++rows;
  EXPECT_EQ(rows, 1u) << log;
  EXPECT_NE(log.find("Telenet3: "), std::string::npos);
}

// A manual set-up has no provider of the database: the provider's logo goes.
TEST(Survey, AManualSetUpHidesTheProvidersLogo) {
  for (const bool manual : {false, true}) {
    SurveyRig rig(Profile());
    rig.State().WlanScanAgain = false;
    rig.State().ManualMode = manual;
    rig.rig.Pages().ProviderLogo()->show();
    rig.Run();
    EXPECT_EQ(rig.rig.Pages().ProviderLogo()->isHidden(), manual) << manual;
  }
}

TEST(Survey, ARouterThatIsGoneIsAbsent) {
  SurveyRig rig(Profile());
  rig.console->Stop();
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("Absent"));
  EXPECT_TRUE(rig.State().WlanScanAgain);
  EXPECT_FALSE(rig.State().WlanNetworks);
}

TEST(Survey, ALineDroppedDuringTheSurveyIsAConnectErrorAndTheSurveyStaysDue) {
  SurveyRig rig(Profile(true));
  rig.State().WlanScanOn = true;
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("ConnectError"));
  EXPECT_TRUE(rig.State().WlanScanAgain);
  EXPECT_FALSE(rig.State().WlanNetworks);
  EXPECT_FALSE(rig.State().WlanScanResult);
}

// An earlier step's event-driven session, still busy, holds the router's console: it is ended
// with the exit command before the survey logs in.
TEST(Survey, ABusyEventSessionIsLeftFirst) {
  std::string profile = Profile();
  profile.replace(profile.find("login-style = login-password"),
                  std::string("login-style = login-password").size(), "login-style = menu");
  profile.replace(profile.find("R-7250> "), std::string("R-7250> ").size(), "ras> ");
  SurveyRig rig(profile);
  rig.telnet2->Connect();
  ASSERT_TRUE(QTest::qWaitFor([&rig] { return rig.telnet2->Connected(); }, 5000));
  ASSERT_TRUE(rig.console->Journal().WaitFor("8\r", std::chrono::seconds(5)));
  QTest::qWait(TTelnet2::kLoginQuietMs + 300);
  ASSERT_TRUE(rig.telnet2->Busy());
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  EXPECT_FALSE(rig.telnet2->Connected());
  EXPECT_EQ(ConsoleLines(*rig.console, 1).back(), "exit");
  rig.console->Journal().WaitFor("wlan survey\r", std::chrono::seconds(10));
  const std::vector<std::string> survey = ConsoleLines(*rig.console, 2);
  EXPECT_NE(std::find(survey.begin(), survey.end(), "wlan survey"), survey.end());
  EXPECT_EQ(rig.State().WlanScanResult->size(), Air().size());
}

class SurveyStop : public ::testing::TestWithParam<StopKind> {};

TEST_P(SurveyStop, EndsTheChainBeforeTheRouterIsAsked) {
  SurveyRig rig(Profile());
  rig.State().WlanScanOn = true;
  StopAtWait stop(rig.rig.Waits(), rig.State(), 1,
                  [&] { RaiseStop(rig.State(), rig.rig.Services(), GetParam()); });
  rig.rig.Services().waits = &stop;
  const StepRun run = rig.Run();
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.console->SessionCount(), 0u);
  EXPECT_TRUE(rig.State().WlanScanAgain);
}

INSTANTIATE_TEST_SUITE_P(Stops, SurveyStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

}  // namespace
