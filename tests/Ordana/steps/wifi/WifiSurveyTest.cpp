// The router's survey of the air as the uplink steps read it: the survey table parsed into
// network records (good rows, security words, where the table ends, bad input), the view the
// list pages show (strongest first, each name once), the tariff's network check and the choice
// page, the two actions that arm a survey and the network list pages.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_List.h"
#include "Ordana/steps/wifi/TStepSelectSSID.h"
#include "Ordana/steps/shared/WifiSurvey.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/wifi/SurveyTable.h"

namespace wifi_survey_test {

using surveytest::Network;
using surveytest::Table;

// ---- the survey table

// A record as "name|MAC|channel|band|mode|security|signal".
std::vector<std::string> Fields(const std::vector<TWLAN>& networks) {
  // Joins each record's fields with "|", so one vector comparison checks every field and the
  // record order together.
  std::vector<std::string> fields;
  for (const TWLAN& n : networks)
    fields.push_back(n.Ssid + "|" + n.Mac + "|" + std::to_string(n.Channel) + "|" +
                     std::to_string(n.Band) + "|" + std::to_string(n.Mode) + "|" +
                     std::to_string(n.Security) + "|" + std::to_string(n.Signal));
  return fields;
}

TEST(SurveyTable, EachRowBecomesARecordAndAdHocNetworksAreLeftOutOnlyWhenAsked) {
  // Fields left out of a row take the table helper's defaults. The first expected record shows how
  // they read: MAC 00:11:22:33:44:55, channel 6, band 2, mode 0, security 5, signal 70. The names
  // hold a blank and markup characters to show they are taken as they are.
  const std::string reply =
      Table({{.name = "ExampleNet", .mac = "00:11:22:33:44:55", .channel = "6"},
             {.name = "Cafe Guest Net",
              .mac = "0A:0B:0C:0D:0E:0F",
              .channel = "11",
              .band = "(G)",
              .security = "NO",
              .signal = "35"},
             {.name = "Party",
              .mac = "02:00:00:00:00:01",
              .channel = "1",
              .band = "(B)",
              .mode = "Ad hoc",
              .security = "WEP",
              .signal = "20"},
             {.name = "<b>&", .band = "(N)", .mode = "WDS", .security = "WPA", .signal = "9"}});

  // Bands read (B)=0, (G)=1, (N)=3. Modes read AP=0, Ad hoc=1, WDS=2. Security reads NO=0, WEP=1,
  // WPA=2.
  const std::vector<TWLAN> all = wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep);
  EXPECT_EQ(Fields(all), (std::vector<std::string>{
                             "ExampleNet|00:11:22:33:44:55|6|2|0|5|70",
                             "Cafe Guest Net|0A:0B:0C:0D:0E:0F|11|1|0|0|35",
                             "Party|02:00:00:00:00:01|1|0|1|1|20",
                             "<b>&|00:11:22:33:44:55|6|3|2|2|9",
                         }));
  // Parsing fills no key and no number; those fields stay empty and 0 on every record.
  for (const TWLAN& network : all) {
    EXPECT_EQ(network.Key, "");
    EXPECT_EQ(network.Number, 0);
  }

  // LeaveOut drops only the mode-1 (Ad hoc) row; the WDS row, mode 2, is kept, so records 0, 1 and
  // 3 remain.
  const std::vector<TWLAN> points = wifi::ParseSurveyTable(reply, wifi::AdHoc::LeaveOut);
  EXPECT_EQ(Fields(points),
            (std::vector<std::string>{Fields(all)[0], Fields(all)[1], Fields(all)[3]}));
}

TEST(SurveyTable, SecurityWordsFollowTheirOrderOfTests) {
  // The expected codes depend on the order in which words are tested. Capital "WPA-PSK" gives 4
  // even inside "WPA2-PSK/WPA-PSK", while lower-case "wpa-psk" gives 6, the same as an unknown
  // word. "wpa2-psk" in any case gives 5. Mixed pairs such as "wpa2/wpa" give 2. "TKIP" and the
  // empty word give 6.
  const struct {
    const char* word;
    int security;
  } cases[] = {
      {"WPA2-PSK/WPA-PSK", 4},
      {"WPA-PSK", 4},
      {"wpa-psk", 6},
      {"WPA2-PSK", 5},
      {"wpa2-psk", 5},
      {"WPA2", 3},
      {"wpa2", 3},
      {"WPA", 2},
      {"WPA/WPA2", 2},
      {"wpa2/wpa", 2},
      {"WEP", 1},
      {"wep", 1},
      {"NO", 0},
      {"no", 0},
      {"TKIP", 6},
      {"", 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wifi::SecurityFromWord(c.word), c.security) << c.word;
    // The empty word is only checked through SecurityFromWord; no row is built for it.
    if (!*c.word) continue;
    // Each word is also put in a one-row table, to show the parser maps words the same way as
    // SecurityFromWord.
    const auto parsed =
        wifi::ParseSurveyTable(Table({{.name = "Net", .security = c.word}}), wifi::AdHoc::Keep);
    ASSERT_EQ(parsed.size(), 1u) << c.word;
    EXPECT_EQ(parsed[0].Security, c.security) << c.word << " in a row";
  }
}

TEST(SurveyTable, AColumnThatIsNoWholeNumberReadsZeroAndABlankNameReadsEmpty) {
  // Channel "auto" and "1x" and signal "70%" and "-" are not whole numbers, so each reads 0. A
  // name that is empty or only blanks gives an empty Ssid, yet the row is kept.
  const auto parsed =
      wifi::ParseSurveyTable(Table({{.name = "Net", .channel = "auto", .signal = "70%"},
                                    {.name = "", .channel = "6", .signal = "-"},
                                    {.name = "   ", .channel = "1x", .signal = "55"}}),
                             wifi::AdHoc::Keep);
  EXPECT_EQ(Fields(parsed), (std::vector<std::string>{"Net|00:11:22:33:44:55|0|2|0|5|0",
                                                      "|00:11:22:33:44:55|6|2|0|5|0",
                                                      "|00:11:22:33:44:55|0|2|0|5|55"}));
}

// Where the table ends, the networks before it are kept and nothing after it is read.
TEST(SurveyTable, TheTableEndsAtARowThatIsNoNetworkAndKeepsTheOnesBefore) {
  // `after` is a well-formed row numbered 3; it would show up as a second record if parsing went
  // past the line placed before it.
  const std::string first = Table({{.name = "First"}});
  const std::string after = surveytest::Row(3, {.name = "After"});
  // Each reply puts one line that is not a network after "First": a blank line, a bare row number,
  // a row missing its MAC, a row cut short with or without CR LF, or a 50 KB line with or without
  // blanks.
  const struct {
    const char* name;
    std::string reply;
  } cases[] = {
      {"an empty line", first + "\r\n" + after},
      {"a number alone", first + "2\r\n" + after},
      {"a number and blanks", first + "2    \r\n" + after},
      {"a row without the MAC", first + "2   Second  6  (G)  AP  WPA2  50\r\n" + after},
      {"a row cut before the signal", first + "2   Second  00:11:22:33:44:66  6  (G)  AP\r\n"},
      {"a row cut without its line end", first + "2   Second  00:11:22:33:44:66  6  (G)"},
      {"a 50 KB line", first + "2   " + std::string(50 * 1024, 'x') +
                           " 00:11:22:33:44:66 6 (G) "
                           "AP WPA2 50\r\n" +
                           after},
      {"a 50 KB line without blanks", first + std::string(50 * 1024, 'y') + "\r\n" + after},
  };
  for (const auto& c : cases) {
    const auto parsed = wifi::ParseSurveyTable(c.reply, wifi::AdHoc::Keep);
    // Exactly one record, "First", shows the table ended at the bad line and "After" was never
    // read.
    ASSERT_EQ(parsed.size(), 1u) << c.name;
    EXPECT_EQ(parsed[0].Ssid, "First") << c.name;
  }
}

// Names come from the air: a row whose name holds a control byte, a line end among them, is no
// network to offer, while the rows around it still are.
TEST(SurveyTable, ARowWhoseNameHoldsAControlByteIsDroppedAndTheRestKept) {
  // The names hold ESC, BEL, tab, DEL, the C1 byte in its UTF-8 form, or CR and LF in various
  // places. The last case hides what looks like a whole row numbered 9 after a line end.
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"ESC", "Evil\x1b[2JNet"},
      {"BEL", "Bell\x07"},
      {"a tab", "Tab\tNet"},
      {"DEL", "Del\x7f"},
      {"a C1 control", "Csi\xc2\x9b"},
      {"LF", "Line\nFeed"},
      {"CR", "Carriage\rReturn"},
      {"CR LF", "Two\r\nLines"},
      {"CR LF first", "\r\nLeading"},
      {"CR LF last", "Trailing\r\n"},
      {"CR LF and a colon before it", "a:b\r\nc"},
      {"CR LF and a row of its own", "X\r\n9   Fake  00:11:22:33:44:99  6  (G)  AP  NO  99"},
  };
  for (const auto& c : cases) {
    // The bad name sits in the middle row, between two good rows with their own MACs, channels and
    // signals.
    const std::string reply =
        Table({{.name = "First", .signal = "60"},
               {.name = c.name, .mac = "00:11:22:33:44:66", .channel = "11", .signal = "50"},
               {.name = "After", .mac = "00:11:22:33:44:77", .channel = "1", .signal = "40"}});
    // Unlike the table-end cases above, the row is dropped but parsing goes on, so "After" is
    // still read and no "Fake" record appears.
    EXPECT_EQ(Fields(wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep)),
              (std::vector<std::string>{"First|00:11:22:33:44:55|6|2|0|5|60",
                                        "After|00:11:22:33:44:77|1|2|0|5|40"}))
        << c.what;
  }
}

TEST(SurveyTable, AReplyWithoutTheHeaderHoldsNoNetwork) {
  // No header in the reply, whether the reply is empty, an error text, a bare network row or the
  // lone word "Signal", gives an empty list.
  for (const std::string& reply :
       {std::string(), std::string("Invalid command\r\n"),
        std::string("1   ExampleNet  00:11:22:33:44:55  6  (G)  AP  WPA2  70\r\n"),
        std::string("Signal")}) {
    EXPECT_TRUE(wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep).empty()) << reply;
  }
}

// ---- the view of the list pages

std::vector<TWLAN> Networks(const std::vector<std::pair<const char*, int>>& levels) {
  // Builds records with only a name and a signal. The MAC ends in the record's index (the third
  // gets 00:00:00:00:00:02), so tests can tell which record was taken.
  std::vector<TWLAN> networks;
  for (const auto& [name, signal] : levels) {
    TWLAN network;
    network.Ssid = name;
    network.Signal = signal;
    network.Mac = "00:00:00:00:00:0" + std::to_string(networks.size());
    networks.push_back(network);
  }
  return networks;
}

TEST(SurveyView, TheStrongestComeFirstAndEqualLevelsAreNotSwapped) {
  const std::vector<TWLAN> networks = Networks({{"A", 50}, {"B", 70}, {"C", 70}});
  // SurveyView returns pointers into the given vector, sorted by descending signal. B and C share
  // 70 and keep their input order.
  EXPECT_EQ(wifi::SurveyView(networks),
            (std::vector<const TWLAN*>{&networks[1], &networks[2], &networks[0]}));
}

TEST(SurveyView, ANameInAnyLetterCaseStaysOnlyAtItsStrongestEntry) {
  const std::vector<TWLAN> networks =
      Networks({{"examplenet", 55}, {"Other", 60}, {"ExampleNet", 70}, {"EXAMPLENET", 40}});
  // Three spellings of one name collapse to the strongest, ExampleNet at 70, which is then ordered
  // before Other at 60.
  EXPECT_EQ(wifi::SurveyView(networks), (std::vector<const TWLAN*>{&networks[2], &networks[1]}));
  EXPECT_TRUE(wifi::SurveyView({}).empty());
}

// ---- the tariff's network check and the choice page

const std::vector<std::string> kCheckOutcomes = {"True", "Select", "False"};

// One case of the network check: the survey levels, the filter text, the expected outcome and what
// the state holds afterwards.
struct SsidCase {
  const char* name;
  std::vector<std::pair<const char*, int>> levels;
  std::string expected;  // the tariff's names
  const char* outcome;
  const char* joined;  // the network taken ("True") or the choice text ("Select")
};

// Lets gtest print a failing case by its name.
void PrintTo(const SsidCase& c, std::ostream* out) { *out << c.name; }

class SsidCheck : public ::testing::TestWithParam<SsidCase> {};

TEST_P(SsidCheck, NamesTheOutcomeOfTheMatchesFound) {
  const SsidCase& c = GetParam();
  SampleStoresRig rig("VRX724W EE");
  TSetup& state = rig.Setup();
  state.WlanNetworks = Networks(c.levels);
  state.WifiSsidFilter = c.expected;
  // Static and WlanListChoice are set beforehand, so a "True" outcome shows that the check resets
  // them (false and 0).
  state.WanIpSettings.Static = true;
  state.WlanListChoice = 1;
  EXPECT_EQ(rig.Run("algoritm_check_wifi_ssid", kCheckOutcomes).outcome,
            std::optional<std::string>(c.outcome));
  if (std::string(c.outcome) == "True") {
    ASSERT_TRUE(state.CurrentWlan);
    EXPECT_EQ(state.CurrentWlan->Ssid, c.joined);
    EXPECT_FALSE(state.WanIpSettings.Static);
    EXPECT_EQ(state.WlanListChoice, 0);
  } else {
    EXPECT_FALSE(state.CurrentWlan);
    EXPECT_TRUE(state.WanIpSettings.Static);
  }
  // WifiSsidChoice holds the choice text only after "Select"; otherwise it stays empty.
  EXPECT_EQ(state.WifiSsidChoice, std::string(c.outcome) == "Select" ? c.joined : "");
}

// Only quoted names in the filter count. In "Two", "Home" is not named, and the choice text lists
// the matches strongest first, each as name plus level text with a trailing comma. In
// "OneNameInTwoCases", both spellings match one network, so one entry, the stronger at 70, is
// taken. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Matches, SsidCheck,
    ::testing::Values(
        SsidCase{"None", {{"Home", 60}, {"Cafe", 40}}, "\"ExampleNet\"", "False", ""},
        SsidCase{"NoExpectedNames", {{"ExampleNet", 60}}, "", "False", ""},
        SsidCase{"NoQuotes", {{"ExampleNet", 60}}, "ExampleNet", "False", ""},
        SsidCase{"One", {{"Home", 60}, {"ExampleNet", 40}}, "\"ExampleNet\"", "True", "ExampleNet"},
        SsidCase{"OneNameInTwoCases",
                 {{"EXAMPLENET", 40}, {"ExampleNet", 70}},
                 "\"ExampleNet\", \"EXAMPLENET\"",
                 "True",
                 "ExampleNet"},
        SsidCase{"Two",
                 {{"ExampleNet", 40}, {"Home", 90}, {"Example-5G", 65}},
                 "\"ExampleNet\",\"Example-5G\"",
                 "Select",
                 "Example-5G (Уровень сигнала: 65%),ExampleNet (Уровень сигнала: 40%),"},
        // Names are compared whole: a name from the air that spans two of the tariff's quoted
        // names, or holds one of them, is none of them.
        SsidCase{"ANameSpanningTwoNames",
                 {{"ExampleNet\", \"ExampleNet-5G", 80}, {"Home", 60}},
                 "\"ExampleNet\", \"ExampleNet-5G\"",
                 "False",
                 ""},
        SsidCase{"ANameHoldingAQuotedName",
                 {{"Fake \"ExampleNet\"", 80}, {"\"ExampleNet\"", 70}},
                 "\"ExampleNet\"",
                 "False",
                 ""},
        SsidCase{"APartOfAName", {{"Example", 80}, {"Net", 70}}, "\"ExampleNet\"", "False", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SsidCheck, TheTariffsTextIsSplitIntoItsQuotedNames) {
  // Names are the texts between pairs of quotes, so commas and blanks inside quotes are kept. An
  // empty pair adds nothing, and a quote left open is dropped, so "\"One\" \"Two" gives only One.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"\"ExampleNet\", \"ExampleNet-5G\"", {"ExampleNet", "ExampleNet-5G"}},
      {"\"A,B\",\"C D\"", {"A,B", "C D"}},
      {"\"\", \"X\"", {"X"}},
      {"ExampleNet", {}},
      {"\"Open", {}},
      {"\"One\" \"Two", {"One"}},
      {"", {}},
  };
  for (const auto& [text, names] : cases) EXPECT_EQ(wifi::QuotedNames(text), names) << text;
}

// WlanNetworks is never filled here, so there is no survey and the check finds nothing.
TEST(SsidCheck, NoSurveyYetFindsNothing) {
  SampleStoresRig rig("VRX724W EE");
  rig.Setup().WifiSsidFilter = "\"ExampleNet\"";
  EXPECT_EQ(rig.Run("algoritm_check_wifi_ssid", kCheckOutcomes).outcome,
            std::optional<std::string>("False"));
}

// Names that hold a comma or the words of the level still pick their own network.
TEST(SsidChoice, EachItemTakesItsOwnNetwork) {
  // One name holds a comma, and another ends in the same level text the choice list appends.
  // Splitting the choice text on either would cut the items wrongly. "Cafe" at 80 is not in the
  // filter.
  const std::vector<std::pair<const char*, int>> levels = {
      {"Cafe, Free", 60}, {"Home (Уровень сигнала: 9%)", 50}, {"Cafe", 80}};
  for (int chosen = 0; chosen < 2; ++chosen) {
    SampleStoresRig rig("VRX724W EE");
    TSetup& state = rig.Setup();
    state.WlanNetworks = Networks(levels);
    // The quoted names are separated by a blank, not a comma, and still give two names.
    state.WifiSsidFilter = "\"Cafe, Free\" \"Home (Уровень сигнала: 9%)\"";
    ASSERT_EQ(rig.Run("algoritm_check_wifi_ssid", kCheckOutcomes).outcome,
              std::optional<std::string>("Select"));
    EXPECT_EQ(state.WifiSsidChoice,
              "Cafe, Free (Уровень сигнала: 60%),Home (Уровень сигнала: 9%) (Уровень сигнала: "
              "50%),");

    state.WanIpSettings.Static = true;
    state.WlanListChoice = 1;
    // Running "select_ssid" opens the choice page. Its drop-down holds the two matches, and the
    // first is preselected.
    auto* page = dynamic_cast<TStepSelectSSID*>(rig.Run("select_ssid", {"NEXT"}).step);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->cbSSID->count(), 2);
    EXPECT_EQ(page->cbSSID->currentIndex(), 0);
    EXPECT_EQ(page->cbSSID->itemText(1).toStdString(),
              "Home (Уровень сигнала: 9%) (Уровень сигнала: 50%)");
    page->cbSSID->setCurrentIndex(chosen);
    bool proceed = true;
    // Apply takes the network of the chosen item by its position in the list, not by parsing the
    // item text back.
    page->Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    ASSERT_TRUE(state.CurrentWlan);
    // The two matches are records 0 and 1 at 60 and 50, so the item index equals the record index.
    EXPECT_EQ(state.CurrentWlan->Mac, (*state.WlanNetworks)[static_cast<std::size_t>(chosen)].Mac);
    EXPECT_EQ(state.CurrentWlan->Ssid, levels[static_cast<std::size_t>(chosen)].first);
    EXPECT_FALSE(state.WanIpSettings.Static);
    EXPECT_EQ(state.WlanListChoice, 0);
    EXPECT_EQ(page->cbSSID, nullptr) << "the drop-down goes once the choice is taken";
  }
}

// ---- the actions that arm a survey

TEST(SurveyFlags, ASurveyIsAskedForWithoutThePreparation) {
  // The action sets WlanScanAgain and clears WlanScanOn, so the next survey runs without the
  // preparation steps.
  SampleStoresRig rig("VRX724W EE");
  rig.Setup().WlanScanAgain = false;
  rig.Setup().WlanScanOn = true;
  EXPECT_EQ(rig.Run("algoritm_set_flag_wlan_scan_on", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  EXPECT_TRUE(rig.Setup().WlanScanAgain);
  EXPECT_FALSE(rig.Setup().WlanScanOn);
}

TEST(SurveyFlags, TheScanTypeTellsTheR720WAndReadsTheSavedSettings) {
  // Only the first model leads to "R720W"; the others lead to "NONE".
  for (const auto& [model, outcome] :
       {std::pair{"R-720W", "R720W"}, std::pair{"VRX724W EE", "NONE"},
        std::pair{"R-5300", "NONE"}}) {
    SampleStoresRig rig(model);
    // A WLAN store on the rig's state is wired into the devices, so the step can read saved
    // settings. With no file, the defaults replace channel "13" with "6".
    TXML_WLAN wlan(rig.Setup());
    rig.Devices().wlan = &wlan;
    rig.Setup().WlanScanAgain = false;
    rig.Setup().WlanScanKind = false;
    rig.Setup().WlanChannel = "13";
    EXPECT_EQ(rig.Run("algoritm_check_wlan_scan_type", {"R720W", "NONE"}).outcome,
              std::optional<std::string>(outcome))
        << model;
    // Every model sets both flags, whatever outcome it leads to.
    EXPECT_TRUE(rig.Setup().WlanScanAgain);
    EXPECT_TRUE(rig.Setup().WlanScanKind);
    EXPECT_EQ(rig.Setup().WlanChannel, "6") << "without a saved file the defaults are read";
  }
}

// ---- the sample router

// The sample Ethernet router with Wi-Fi surveys its air after the automatic preparation, and the
// Wi-Fi tariff's network is found in it: the stronger of its two entries.
TEST(SampleRouterSurvey, PreparesSurveysAndFindsTheTariffsNetwork) {
  ConsoleStepsRig rig("VRX724W EE", ModelProfile("VRX724W EE"));
  // With a channel chooser set, the scan step also picks a channel from the survey, which
  // WlanChannelNo > 0 checks below.
  rig.Setup().ChannelChooser = TBestChannel::Choose;
  rig.Setup().WlanScanOn = true;
  rig.Setup().WlanScanKind = true;
  ASSERT_EQ(rig.Run("algoritm_wan_wlan_scan", {"OK", "ConnectError", "Absent"}).outcome,
            std::optional<std::string>("OK"));
  // Waits up to five seconds for the "exit" line to reach the simulated device before its lines
  // are read.
  rig.console.Journal().WaitFor("exit\r", std::chrono::seconds(5));
  std::vector<std::string> lines = ConsoleLines(rig.console, 1);
  // Lines before "wlan mode client", such as the login, are left out of the comparison.
  lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "wlan mode client"));
  EXPECT_EQ(lines,
            (std::vector<std::string>{"wlan mode client", "wlan client roam auto", "wlan active 1",
                                      "wlan survey clear", "sys reload", "wlan survey", "exit"}));
  std::vector<std::string> shown;
  // WlanNetworks holds four names here, while WlanScanResult holds five records.
  for (const TWLAN& n : *rig.Setup().WlanNetworks) shown.push_back(n.Ssid);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"ExampleNet", "EXAMPLENET", "Home Net 5", "Cafe <b>& Bar"}));
  EXPECT_EQ(rig.Setup().WlanScanResult->size(), 5u);
  EXPECT_GT(rig.Setup().WlanChannelNo, 0);

  // The filter names two networks. Only "ExampleNet" is in the air, and the stronger of its two
  // entries is taken: MAC ending :01, security 5.
  rig.Setup().WifiSsidFilter = "\"ExampleNet\", \"ExampleNet-5G\"";
  EXPECT_EQ(rig.Run("algoritm_check_wifi_ssid", kCheckOutcomes).outcome,
            std::optional<std::string>("True"));
  EXPECT_EQ(rig.Setup().CurrentWlan->Mac, "00:1A:2B:3C:4D:01");
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 5);
}

// ---- the network list pages

struct ListRig : SampleStoresRig {
  // ExampleNet at 70 and EXAMPLENET at 80 differ only in case, so the list keeps EXAMPLENET.
  // Security codes 0, 5 and 6, and channel 11 on the third record, feed the cell texts checked
  // below.
  ListRig() : SampleStoresRig("VRX724W EE") {
    Setup().WlanNetworks = Networks({{"Home", 50}, {"ExampleNet", 70}, {"EXAMPLENET", 80}});
    (*Setup().WlanNetworks)[0].Security = 0;
    (*Setup().WlanNetworks)[1].Security = 5;
    (*Setup().WlanNetworks)[2].Security = 6;
    (*Setup().WlanNetworks)[2].Channel = 11;
  }
  // Runs a list step of the given type and returns its page, or null if the step is of another
  // kind.
  TS_WAN_WLAN_List* Open(const char* type) {
    return dynamic_cast<TS_WAN_WLAN_List*>(Run(type, {"NEXT"}).step);
  }
  // Reads one grid row's texts column by column, with an empty string where a cell has no item.
  static std::vector<std::string> Row(const QTableWidget& grid, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < grid.columnCount(); ++column)
      texts.push_back(grid.item(row, column) ? grid.item(row, column)->text().toStdString() : "");
    return texts;
  }
};

TEST(NetworkList, ShowsEachNameOnceStrongestFirstAndTakesTheChosenRow) {
  ListRig rig;
  auto* page = rig.Open("step_wan_wlan_list");
  ASSERT_NE(page, nullptr);
  const QTableWidget& grid = *page->sgWLAN_LIST;
  ASSERT_EQ(grid.rowCount(), 2);
  ASSERT_EQ(grid.columnCount(), 3) << "no channel column for an uplink";
  EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "<sgWLAN_LIST_COL1>");
  EXPECT_EQ(ListRig::Row(grid, 0), (std::vector<std::string>{"EXAMPLENET", "???", "80%"}));
  EXPECT_EQ(ListRig::Row(grid, 1), (std::vector<std::string>{"Home", "<no>", "50%"}));
  EXPECT_TRUE(page->cbWAN_WLAN_AP_NEW->isHidden());
  // With networks present, the step-name title line stays empty.
  EXPECT_EQ(rig.View().TitleLineText(TitleLine::StepName), "");

  // Row 1 is "Home", record 0 of the state. Apply maps the row back through the view to that
  // record.
  page->sgWLAN_LIST->selectRow(1);
  bool proceed = true;
  page->Apply(nullptr, proceed);
  ASSERT_TRUE(rig.Setup().CurrentWlan);
  EXPECT_EQ(rig.Setup().CurrentWlan->Ssid, "Home");
  EXPECT_EQ(rig.Setup().CurrentWlan->Mac, (*rig.Setup().WlanNetworks)[0].Mac);
  EXPECT_EQ(rig.Setup().WlanListChoice, 0);
}

TEST(NetworkList, ANetworkOfTheDevicesOwnAlsoShowsTheChannel) {
  ListRig rig;
  // WlanMode 0 marks a network of the device's own, which adds the channel as a fourth column.
  rig.Setup().WlanMode = 0;
  auto* page = rig.Open("step_wan_wlan_list");
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->sgWLAN_LIST->columnCount(), 4);
  EXPECT_EQ(ListRig::Row(*page->sgWLAN_LIST, 0),
            (std::vector<std::string>{"EXAMPLENET", "???", "80%", "11"}));
}

TEST(NetworkList, TheNewNetworkPageOffersTheBoxAndForcesItWithoutNetworks) {
  {
    // With networks, the new-network box is shown, enabled and unticked. Ticking it sets
    // WlanListChoice to 1, while CurrentWlan is still the selected first row, EXAMPLENET.
    ListRig rig;
    auto* page = rig.Open("step_wan_wlan_list_new");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->cbWAN_WLAN_AP_NEW->isHidden());
    EXPECT_TRUE(page->cbWAN_WLAN_AP_NEW->isEnabled());
    EXPECT_FALSE(page->cbWAN_WLAN_AP_NEW->isChecked());
    page->cbWAN_WLAN_AP_NEW->setChecked(true);
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_EQ(rig.Setup().WlanListChoice, 1);
    EXPECT_EQ(rig.Setup().CurrentWlan->Ssid, "EXAMPLENET");
  }
  ListRig rig;
  // With no networks, the grid still has one row, the box is forced on and locked, and the title
  // line shows the built-in no-networks text.
  rig.Setup().WlanNetworks->clear();
  auto* page = rig.Open("step_wan_wlan_list_new");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->sgWLAN_LIST->rowCount(), 1);
  EXPECT_FALSE(page->cbWAN_WLAN_AP_NEW->isEnabled());
  EXPECT_TRUE(page->cbWAN_WLAN_AP_NEW->isChecked());
  EXPECT_EQ(rig.View().TitleLineText(TitleLine::StepName),
            BuiltInText(addedtexts::kWlanNoNetworks));
  bool proceed = true;
  page->Apply(nullptr, proceed);
  EXPECT_EQ(rig.Setup().WlanListChoice, 1);
  ASSERT_TRUE(rig.Setup().CurrentWlan);
  EXPECT_EQ(rig.Setup().CurrentWlan->Ssid, "") << "an empty record: nothing to join";
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 0);
}

}  // namespace wifi_survey_test
