// The router's survey of the air (TSA_WAN_WLAN_Scan) against a simulated router on loopback with
// a small model database of the test's own: the preparation lines only when asked, the survey
// taken into both network lists and the channel, and a survey not due, a router that is gone and
// one that drops the line during the survey, and a stop before the router is asked.

#include <gtest/gtest.h>

#include <QFile>

#include <chrono>
#include <fstream>
#include <memory>

#include "XmlCodecTree.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/Ordana/steps/wifi/SurveyTable.h"

namespace {

const std::vector<std::string> kOutcomes = {"OK", "ConnectError", "Absent"};

const char* const kModel = R"(<?xml version="1.0" encoding="UTF-8"?>
<device>
<model xmlns="R-7250" OfficialName="R-7250" OfficialName2="R-7250" NUM_LAN="4" NUM_WIFI="1" NUM_USB="0" NUM_VOIP="0" NUM_PW="0" FLAG_STATIC_ROUTE_D="False" FLAG_SYS_REBOOT="False" LINK_TYPE_ADSL="False" LINK_TYPE_WAN="True" LINK_TYPE_CABLE="False" LINK_TYPE_DIALUP="False" WLAN_SCAN="True" DMZ="False" ANNEX_A="False" ANNEX_B="False" PORT_FORWARDING="False" STATIC_DHCP="False" FIRWALL="False" L2TP="False" ORVEK_URL="http://www.example.invalid/">
  <lang xmlns="LANGUAGES">
    <l xmlns="RUSSIAN" DEVICE_FULL_NAME="R-7250" DEVICE_CLASS="Router"/>
  </lang>
  <fw xmlns="V1.0">
    <EXIT xmlns="EXIT"><EXIT xmlns="exit"/></EXIT>
    <WAN_WLAN_SCAN xmlns="WAN_WLAN_SCAN">
      <PRECOM1A xmlns="wlan client auto$wlan client on"/>
      <PRECOM1M xmlns="wlan client manual$wlan client on"/>
      <PRECOM2 xmlns="wlan radio on"/>
      <SCAN xmlns="wlan survey"/>
    </WAN_WLAN_SCAN>
    <RELOAD xmlns="RELOAD"><RELOAD xmlns="wlan reload"/></RELOAD>
  </fw>
</model>
</device>
)";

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
std::string Profile(bool dropOnSurvey = false) {
  std::string survey = "[command wlan survey]\n";
  if (dropOnSurvey) {
    survey += "action = drop\n";
  } else {
    const std::string table = surveytest::Table(Air());
    for (std::size_t start = 0, end; (end = table.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      survey += "reply = \"" + table.substr(start, end - start) + "\"\n";
  }
  return "[device]\n"
         "login-style = login-password\n"
         "prompt = \"R-7250> \"\n"
         "[command exit]\n"
         "action = close\n" +
         survey +
         "[command *]\n"
         "reply = OK\n";
}

struct SurveyRig {
  StepRig rig;
  std::unique_ptr<TXMLDevice> models;
  std::unique_ptr<TTelnet2> telnet2;
  std::unique_ptr<TTelnet3R> telnet3;
  TDev dev;
  devsim::ConsoleServer* router = nullptr;

  explicit SurveyRig(const std::string& profile) {
    const std::string dir = rig.ProgramDir().toStdString();
    std::ofstream(dir + "device.readable") << kModel;
    xmlcodec::ConvertFile(xmlcodec::Direction::Encode, dir + "device.readable", dir + "device.xml");
    TSetup& state = rig.Setup();
    state.Model = "R-7250";
    state.TargetFirmware = "V1.0";
    state.ChannelChooser = TBestChannel::Choose;
    models = std::make_unique<TXMLDevice>(state);
    rig.Devices().models = models.get();
    router = &rig.AddDevice(devsim::DeviceProfile::Parse(profile));
    dev.IP = "127.0.0.1";
    dev.Model = "R-7250";
    dev.Status = 0;
    models->GetDevice("R-7250", dev.Device);
    state.CurrentDevice = &dev;
    telnet2 = std::make_unique<TTelnet2>(state, 3000);
    telnet2->SetPort(router->Port());
    rig.Devices().events = telnet2.get();
    telnet3 = std::make_unique<TTelnet3R>();
    telnet3->SetPort(router->Port());
    rig.Devices().blocking = telnet3.get();
    ::Setup = &state;
    rig.Services().writeLog = [](const std::string& text) {
      WriteLog(QString::fromStdString(text));
    };
  }
  ~SurveyRig() { ::Setup = nullptr; }

  TSetup& State() { return rig.Setup(); }
  StepRun Run() { return rig.Run("algoritm_wan_wlan_scan", kOutcomes); }
  // Every line the router received after the login, in order, once the last one expected came
  // in (the router reads on a thread of its own).
  std::vector<std::string> LinesUpTo(const std::string& last) const {
    router->Journal().WaitFor(last + "\r", std::chrono::seconds(5));
    std::vector<std::string> lines;
    for (unsigned session = 1; session <= router->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*router, session))
        if (line != "admin" && line != "6381" && !line.empty()) lines.push_back(line);
    return lines;
  }
  std::string LogText() const {
    QFile file(rig.ProgramDir() + "LOG.TXT");
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
  }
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
  EXPECT_EQ(rig.router->SessionCount(), 1u);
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

TEST(Survey, ASurveyNotDueStandsWithoutAConnection) {
  SurveyRig rig(Profile());
  rig.State().WlanScanAgain = false;
  EXPECT_EQ(rig.Run().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(rig.router->SessionCount(), 0u);
  EXPECT_FALSE(rig.State().WlanNetworks);
}

TEST(Survey, ARouterThatIsGoneIsAbsent) {
  SurveyRig rig(Profile());
  rig.router->Stop();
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

class SurveyStop : public ::testing::TestWithParam<StopKind> {};

TEST_P(SurveyStop, EndsTheChainBeforeTheRouterIsAsked) {
  SurveyRig rig(Profile());
  rig.State().WlanScanOn = true;
  StopAtWait stop(rig.rig.Waits(), rig.State(), 1,
                  [&] { RaiseStop(rig.State(), rig.rig.Services(), GetParam()); });
  rig.rig.Services().waits = &stop;
  const StepRun run = rig.Run();
  EXPECT_EQ(run.outcome, std::nullopt);
  EXPECT_EQ(rig.router->SessionCount(), 0u);
  EXPECT_TRUE(rig.State().WlanScanAgain);
}

INSTANTIATE_TEST_SUITE_P(Stops, SurveyStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

}  // namespace
