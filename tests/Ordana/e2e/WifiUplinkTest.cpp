// The Internet over the provider's Wi-Fi on the sample VRX724W EE: the branch page's Wi-Fi line,
// the Wi-Fi tariff, the router's survey of the air, the provider's network found among the
// neighbours, its key, the WAN address, the kind of connection with its account, and the set-up
// of the router as the provider's Wi-Fi client, with the whole wizard in the lab's PC namespace
// and the simulated device at 192.168.1.1.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/steps/shell/TStepMenu.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX724W EE";
constexpr const char* kKey = "Upl1nk-Key!2024";

// The set-up of the uplink waits for the router's reload and restart; on the scaled clock a few
// seconds.
constexpr int kSetUpMs = 240000;

// The survey waits for the router's radio; on the scaled clock a few seconds.
constexpr int kSurveyMs = 120000;

// The sample VRX724W EE with some text of its profile changed (each first occurrence), written
// into the lab's folder.
std::string ChangedProfile(NetLab& lab,
                           const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string profile = netlab::ReadWholeFile(E2eDevice::ModelProfile(kModel));
  for (const auto& [text, by] : changes) {
    const auto at = profile.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos) profile.replace(at, text.size(), by);
  }
  const std::string path = lab.WorkDirectory() + "/vrx724w-changed.profile";
  std::ofstream(path) << profile;
  return path;
}

using WifiUplink = E2eWalkTest;

// From the first page through the search to the branch page of the Ethernet router with Wi-Fi,
// its Wi-Fi line, and the provider page with Example ISP's tariff "Wi-Fi".
void WalkToTheWifiTariff(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
  ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"))
      << "the branch of an Ethernet router with Wi-Fi";
  wizard.Shot("branch");
  ASSERT_TRUE(wizard.Press("WIFI_UPLINK"));
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Provider"));
  E2eChooseTheTariff(wizard, "Wi-Fi");
  wizard.Shot("provider");
  ASSERT_TRUE(wizard.Next());
}

// The walk to the Wi-Fi tariff, then the survey, which finds the tariff's network on the sample
// device's air and leads to the key page.
void WalkToTheKeyPage(E2eWizard& wizard) {
  WalkToTheWifiTariff(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Key", kSurveyMs));
}

// The walk to the key page, the key, the address page left on its automatic address, and the
// menu of the connection kinds.
void WalkToTheKindMenu(E2eWizard& wizard, const char* key) {
  WalkToTheKeyPage(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Fill("edWAN_WLAN_KEY", key);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Address"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Kind"));
}

void FillStaticAddress(E2eWizard& wizard, const QString& mask) {
  auto* manual = E2eNewest<QRadioButton>(wizard, "rbWAN_WLAN_IP2");
  ASSERT_NE(manual, nullptr);
  manual->click();
  E2eTypeAddress(wizard, "edWAN_WLAN_IP", "10.0.0.5");
  E2eTypeAddress(wizard, "edWAN_WLAN_MASK", mask);
  E2eTypeAddress(wizard, "edWAN_WLAN_GATE", "10.0.0.1");
  E2eTypeAddress(wizard, "edWAN_WLAN_DNS1", "10.0.0.53");
}

TEST_F(WifiUplink, TheTariffNetworkIsFoundAndCompleted) {
  E2eWalk walk(kModel);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    // The survey finds ExampleNet twice (the stronger entry in WPA2-PSK), so the key page
    // comes at once with the provider's network.
    WalkToTheKeyPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup, nullptr);
    ASSERT_TRUE(::Setup->WlanScanResult && ::Setup->WlanNetworks);
    EXPECT_EQ(::Setup->WlanScanResult->size(), 5u) << "every network heard";
    EXPECT_EQ(::Setup->WlanNetworks->size(), 4u) << "the ad hoc network is not offered";
    ASSERT_TRUE(::Setup->CurrentWlan.has_value());
    EXPECT_EQ(::Setup->CurrentWlan->Signal, 70) << "the stronger of the two entries";
    EXPECT_EQ(::Setup->CurrentWlan->Mac, "00:1A:2B:3C:4D:01");
    {
      // One network of the tariff: neither the choice nor the list page came in between.
      const std::string log = wizard.ReadFile("LOG.TXT");
      EXPECT_NE(log.find("Step:  WifiUplink_ProviderSsid"), std::string::npos) << log;
      EXPECT_EQ(log.find("Step:  WifiUplink_SelectSsid"), std::string::npos);
      EXPECT_EQ(log.find("Step:  WifiUplink_List"), std::string::npos);
    }
    auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "ExampleNet");
    EXPECT_FALSE(name->isEnabled()) << "the provider's network keeps its name";
    auto* security = E2eNewest<QComboBox>(wizard, "cbWAN_WLAN_ENC");
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->count(), 4) << "WPA2-PSK, WPA-PSK, WEP, none";
    EXPECT_EQ(security->currentIndex(), 0) << "WPA2-PSK";
    EXPECT_FALSE(security->isEnabled());
    wizard.Fill("edWAN_WLAN_KEY", kKey);
    wizard.Shot("key");
    ASSERT_TRUE(wizard.Next());

    // The key passes its check; a mask with a gap is refused and the page says why.
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Address"));
    wizard.Shot("address");
    FillStaticAddress(wizard, "255.0.255.0");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    const QString refused = QString::fromUtf8("Маска задана неправильно!");
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("WifiUplink_Address") && E2ePageShowsLabel(wizard, refused);
    })) << "the screen shows "
        << wizard.PageName();
    wizard.Shot("address-refused");

    FillStaticAddress(wizard, "255.255.255.0");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Kind"));
    wizard.Shot("connection-kinds");
    std::vector<std::string> kinds;
    for (const MenuItem& item : TStepMenu::MenuItems(*::Setup))
      kinds.push_back(item.Trans.NameTrans);
    EXPECT_EQ(kinds, (std::vector<std::string>{"PPPoE", "PPTP", "L2TP", "8021X", "None"}));

    ASSERT_TRUE(::Setup->CurrentWlan.has_value());
    EXPECT_EQ(::Setup->CurrentWlan->Ssid, "ExampleNet");
    EXPECT_EQ(::Setup->CurrentWlan->Security, 5);
    EXPECT_EQ(::Setup->CurrentWlan->Key, kKey);
    const TWLAN_IP& address = ::Setup->WanIpSettings;
    EXPECT_TRUE(address.Static);
    EXPECT_EQ(address.Ip, "10.0.0.5");
    EXPECT_EQ(address.Mask, "255.255.255.0");
    EXPECT_EQ(address.Gate, "10.0.0.1");
    EXPECT_EQ(address.Dns1, "10.0.0.53");

    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find(kKey), std::string::npos) << "the key typed is not logged";
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"wlan mode client", "wlan client roam auto", "wlan active 1",
                                      "wlan survey clear", "sys reload", "wlan survey"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "wlan client roam manual"), 0)
      << "the uplink prepares the automatic variant only";
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's changes are rolled back at exit";
}

}  // namespace

namespace {

// A second network of the tariff on the air: the user picks it from the two on the choice page,
// strongest first, and the key page comes with it.
TEST_F(WifiUplink, TwoNetworksOfTheTariffAreOfferedAndTheOneChosenIsTaken) {
  NetLab lab;
  E2eDevice device(lab, ChangedProfile(lab, {{"4   Home Net 5       ", "4   ExampleNet-5G    "}}));
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheWifiTariff(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_SelectSsid", kSurveyMs));
    auto* choice = E2eNewest<QComboBox>(wizard, "cbSSID");
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->count(), 2);
    EXPECT_TRUE(choice->itemText(0).startsWith("ExampleNet ("))
        << choice->itemText(0).toStdString();
    EXPECT_TRUE(choice->itemText(1).startsWith("ExampleNet-5G ("))
        << choice->itemText(1).toStdString();
    choice->setCurrentIndex(1);
    wizard.Shot("choice");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Key"));
    auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "ExampleNet-5G");
    ASSERT_TRUE(::Setup && ::Setup->CurrentWlan);
    EXPECT_EQ(::Setup->CurrentWlan->Mac, "00:1A:2B:3C:4D:04");
    wizard.Exit();
  });
}

// The router hangs up on the survey: the walk stops on the page that says so; from there the
// main menu's Internet line lists the device's own tariffs again.
TEST_F(WifiUplink, ASurveyCutOffShowsItsPage) {
  NetLab lab;
  E2eDevice device(lab,
                   ChangedProfile(lab, {{"delay = 1000\n", "delay = 1000\ndrop-on-call = 1\n"}}));
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheWifiTariff(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_NoSurvey", kSurveyMs));
    wizard.Shot("no-survey");
    E2eExpectPageSays(wizard, {"не выполнило поиск", "VRX724W EE"});
    EXPECT_FALSE(::Setup && ::Setup->WlanScanResult) << "no survey was read";

    // Back in the main menu the uplink is over: the Internet line offers the device's own
    // tariffs again.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
    ASSERT_TRUE(E2eOnPage(wizard, "Provider"));
    wizard.Choose("cbCOUNTRY", "Россия");
    wizard.Choose("cbTOWN", "Москва");
    wizard.Choose("cbPROVIDER", "Example ISP");
    auto* tariffs = E2eNewest<QComboBox>(wizard, "cbTARIF");
    ASSERT_NE(tariffs, nullptr);
    EXPECT_NE(tariffs->findText("Ethernet"), -1);
    EXPECT_EQ(tariffs->findText("Wi-Fi"), -1);
    wizard.Shot("provider-again");
    wizard.Exit();
  });
}

// The tariff's network is not on the air: the list page shows every access point heard, names
// as plain text, strongest first, and the row chosen reaches the key page.
TEST_F(WifiUplink, WithoutTheTariffNetworkTheUserPicksFromTheList) {
  NetLab lab;
  E2eDevice device(lab, ChangedProfile(lab, {{"1   ExampleNet       ", "1   OtherNet         "},
                                             {"2   EXAMPLENET       ", "2   OTHERNET         "}}));
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheWifiTariff(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_List", kSurveyMs));
    auto* grid = E2eNewest<QTableWidget>(wizard, "sgWLAN_LIST");
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> names;
    for (int row = 0; row < grid->rowCount(); ++row)
      names.push_back(grid->item(row, 0) ? grid->item(row, 0)->text().toStdString() : "");
    EXPECT_EQ(names, (std::vector<std::string>{"OtherNet", "Home Net 5", "Cafe <b>& Bar"}));
    grid->setCurrentCell(1, 0);
    wizard.Shot("list");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Key"));
    auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), "Home Net 5");
    auto* security = E2eNewest<QComboBox>(wizard, "cbWAN_WLAN_ENC");
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->currentIndex(), 0) << "a WPA2 network preselects WPA2-PSK";
    wizard.Exit();
  });
}

}  // namespace

namespace {

// The uplink of the tariff's network ExampleNet (WPA2-PSK) with an automatic address and a PPPoE
// account: the account page lets the user go on only once both passwords match, and the router
// takes the network in a first batch and the account in a second one, then reloads.
TEST_F(WifiUplink, APppoeUplinkIsWrittenInTwoBatches) {
  constexpr const char* kUplinkKey = "Ab$cd1234";
  constexpr const char* kPppoePassword = "Ppp0e-Secret";
  E2eWalk walk(kModel);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheKeyPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Fill("edWAN_WLAN_KEY", kUplinkKey);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Address"));
    auto* automatic = E2eNewest<QRadioButton>(wizard, "rbWAN_WLAN_IP1");
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Kind"));
    ASSERT_TRUE(wizard.ChooseMenuItem("PPPoE"));
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Pppoe"));

    // NEXT waits until both password inputs hold the same text; the note says why.
    QPushButton* next = wizard.Button("NEXT");
    ASSERT_NE(next, nullptr);
    auto* note = E2eNewest<QLabel>(wizard, "laWAN_WLAN_PASS_NOTE");
    ASSERT_NE(note, nullptr);
    wizard.Fill("edWAN_WLAN_USER", "bob");
    EXPECT_FALSE(next->isEnabled()) << "no password yet";
    wizard.Fill("edWAN_WLAN_PASS", kPppoePassword);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(note->text(), QString::fromUtf8("Пароли не совпадают!"));
    wizard.Fill("edWAN_WLAN_PASS2", "Ppp0e");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(note->text(), QString::fromUtf8("Пароли не совпадают!"));
    wizard.Shot("pppoe-mismatch");
    wizard.Fill("edWAN_WLAN_PASS2", kPppoePassword);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(note->text(), QString::fromUtf8("Пароли совпадают"));
    wizard.Shot("pppoe");
    ASSERT_TRUE(wizard.Next());

    // After the set-up the PC tries the provider's portal, which the lab does not have: the summary
    // comes on the page of a silent Internet.
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_NoInternet", kSetUpMs));
    wizard.Shot("uplink-done");
    E2eExpectPageSays(wizard, {"Интернет по Wi-Fi настроен", "VRX724W EE",
                               "Статические маршруты: не менялись", "NAT: включён."});
    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterType>WLAN</MasterType>"), std::string::npos) << stat;
    for (const QString& file : {QString("LOG.TXT"), QString("html/tmp.htm")}) {
      const std::string text = wizard.ReadFile(file);
      EXPECT_FALSE(text.empty()) << file.toStdString();
      for (const char* secret : {kPppoePassword, kUplinkKey})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << file.toStdString();
    }
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });

  // The set-up's lines come after the survey's.
  std::vector<std::string> lines = walk.device.Lines();
  const auto survey = std::find(lines.rbegin(), lines.rend(), "wlan survey");
  ASSERT_NE(survey, lines.rend()) << E2eListing(lines);
  const std::vector<std::string> setUp(survey.base(), lines.end());
  const std::string account =
      std::string("wan proto pppoe dhcp user bob password ") + kPppoePassword + " ";
  const auto batch2 = std::find_if(setUp.begin(), setUp.end(), [&](const std::string& line) {
    return line.rfind(account, 0) == 0;
  });
  ASSERT_NE(batch2, setUp.end()) << "the PPPoE account line\n" << E2eListing(setUp);
  const std::vector<std::string> batch1(setUp.begin(), batch2);
  const auto band = std::find_if(batch1.begin(), batch1.end(), [](const std::string& line) {
    return line.rfind("wlan band ", 0) == 0;
  });
  ASSERT_NE(band, batch1.end()) << E2eListing(batch1);
  EXPECT_EQ(E2eMissingInOrder(batch1, {"sys opmode 1", *band, "wlan essid ExampleNet",
                                       std::string("wlan security wpa2 ") + kUplinkKey,
                                       "wan clone 000000000000"}),
            "")
      << "the key goes whole in one line\n"
      << E2eListing(batch1);
  EXPECT_LT(std::find(batch1.begin(), batch1.end(), "sys opmode 1"), band) << E2eListing(batch1);
  ASSERT_GE(setUp.end() - batch2, 3) << E2eListing(setUp);
  EXPECT_EQ(*(batch2 + 1), "") << "no DNS of its own: an empty line\n" << E2eListing(setUp);
  EXPECT_EQ(*(batch2 + 2), "ip nat on") << E2eListing(setUp);
  EXPECT_EQ(E2eMissingInOrder(std::vector<std::string>(batch2, setUp.end()), {"sys reload"}), "")
      << E2eListing(setUp);
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's changes are rolled back at exit";
}

// The router hangs up on the PPPoE account line: the set-up sends nothing after it and does not
// reload, the error page says the device did not take the settings, and BACK leads through the
// account kind the user chose to the PPPoE page again.
TEST_F(WifiUplink, ARouterThatHangsUpOnTheAccountLeadsBackToTheAccountPage) {
  constexpr const char* kUplinkKey = "Hang-Up-Key7";
  constexpr const char* kPppoePassword = "Ppp0e-Hang";
  NetLab lab;
  E2eDevice device(
      lab, ChangedProfile(lab, {{"[command wan proto pppoe dhcp user *]\nreply = OK",
                                 "[command wan proto pppoe dhcp user *]\naction = close"}}));
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheKindMenu(wizard, kUplinkKey);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("PPPoE"));
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Pppoe"));
    wizard.Fill("edWAN_WLAN_USER", "bob");
    wizard.Fill("edWAN_WLAN_PASS", kPppoePassword);
    wizard.Fill("edWAN_WLAN_PASS2", kPppoePassword);
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_SetupError", kSetUpMs));
    wizard.Shot("uplink-error");
    E2eExpectPageSays(wizard, {"Устройство не приняло настройки"});
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("The router did not answer a line of the Internet connection"),
              std::string::npos)
        << log;
    for (const char* secret : {kPppoePassword, kUplinkKey})
      EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    ASSERT_TRUE(wizard.Press("BACK"));
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Pppoe"));
    wizard.Shot("uplink-account-again");
    wizard.Exit();
  });

  const std::vector<std::string> lines = device.Lines();
  const auto account = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("wan proto pppoe dhcp user bob ", 0) == 0;
  });
  ASSERT_NE(account, lines.end()) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(std::vector<std::string>(lines.begin(), account),
                              {"wlan essid ExampleNet"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(std::find(account, lines.end(), "sys reload"), lines.end())
      << "no reload after the line the router hung up on\n"
      << E2eListing(lines);
}

// The user leaves the uplink after the survey, back to the branch page, and starts it again once
// an access point nearby was switched on: the second start surveys the air anew, with the radio
// made a client again first, and the survey lists what the radio hears now.
TEST_F(WifiUplink, EveryStartSurveysTheAirAnew) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheKeyPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(::Setup && ::Setup->WlanScanResult);
    EXPECT_EQ(::Setup->WlanScanResult->size(), 5u);
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_List"));
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Provider"));
    ASSERT_TRUE(wizard.Press("PRIOR"));
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"));
    ASSERT_TRUE(wizard.Press("WIFI_UPLINK"));
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Provider"));
    wizard.Choose("cbTARIF", "Wi-Fi");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Key", kSurveyMs));
    ASSERT_TRUE(::Setup->WlanScanResult);
    EXPECT_EQ(::Setup->WlanScanResult->size(), 6u) << "the access point switched on meanwhile";
    ASSERT_TRUE(::Setup->CurrentWlan.has_value());
    EXPECT_EQ(::Setup->CurrentWlan->Ssid, "ExampleNet") << "the tariff's network still";
    wizard.Exit();
  });
  // Each start's survey in a session of its own: the radio made the uplink's client, the air
  // surveyed, the session left.
  const std::vector<std::string> survey = {
      "wlan mode client", "wlan client roam auto", "wlan active 1", "wlan survey clear",
      "sys reload",       "wlan survey",           "exit"};
  std::size_t surveys = 0;
  for (const std::vector<std::string>& session : walk.device.Sessions()) {
    const auto first = std::find(session.begin(), session.end(), survey.front());
    if (std::find(session.begin(), session.end(), "wlan survey") == session.end()) continue;
    ++surveys;
    EXPECT_EQ(std::vector<std::string>(first, session.end()), survey) << E2eListing(session);
  }
  EXPECT_EQ(surveys, 2u) << E2eListing(walk.device.Lines());
}

// Each kind of connection of the kind menu as a user picks it: its page (none for plain IP), its
// check where it has one, and the account line of the second batch.
struct KindCase {
  const char* name;
  const char* menuLine;  // the kind menu's line
  int32_t page;          // its page; 0: the kind needs no account
  const char* server;    // typed on the VPN pages
  const char* account;   // how the second batch's account line begins; "": no account line
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class UplinkKinds : public WifiUplink, public ::testing::WithParamInterface<KindCase> {};

TEST_P(UplinkKinds, TheChosenKindsAccountIsWrittenAfterTheNetwork) {
  const KindCase& c = GetParam();
  constexpr const char* kUplinkKey = "Kind-Key!42";
  constexpr const char* kPassword = "Acc0unt-Secret";
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheKindMenu(wizard, kUplinkKey);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem(c.menuLine));
    if (c.page != 0) {
      ASSERT_TRUE(wizard.WaitForPage(c.page)) << "the screen shows " << wizard.PageName();
      if (*c.server) wizard.Fill("edWAN_WLAN_VPN_SERVER", c.server);
      wizard.Fill("edWAN_WLAN_USER", "bob");
      wizard.Fill("edWAN_WLAN_PASS", kPassword);
      wizard.Fill("edWAN_WLAN_PASS2", kPassword);
      wizard.Shot("account");
      ASSERT_TRUE(wizard.Next());
    }
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_NoInternet", kSetUpMs));
    wizard.Shot("uplink-done");
    wizard.Exit();

    const std::vector<std::string> lines = walk.device.Lines();
    const auto essid = std::find(lines.begin(), lines.end(), "wlan essid ExampleNet");
    ASSERT_NE(essid, lines.end()) << E2eListing(lines);
    const auto account = std::find_if(essid, lines.end(), [](const std::string& line) {
      return line.rfind("wan proto ", 0) == 0;
    });
    if (*c.account) {
      ASSERT_NE(account, lines.end()) << E2eListing(lines);
      EXPECT_EQ(account->rfind(std::string(c.account) + kPassword + " auth ", 0), 0u) << *account;
    } else {
      EXPECT_EQ(account, lines.end()) << "no account line\n" << E2eListing(lines);
      EXPECT_EQ(E2eMissingInOrder(std::vector<std::string>(essid, lines.end()),
                                  {"wan ip dhcp", "ip dns auto", "sys reload"}),
                "")
          << E2eListing(lines);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UplinkKinds,
    ::testing::Values(KindCase{"Pptp", "PPTP", E2eStep("WifiUplink_Pptp"), "10.0.0.1",
                               "wan proto pptp dhcp server ip 10.0.0.1 user bob password "},
                      KindCase{"L2tp", "L2TP", E2eStep("WifiUplink_L2tp"), "vpn.example.net",
                               "wan proto l2tp dhcp server url vpn.example.net user bob password "},
                      KindCase{"Ieee8021x", "8021X", E2eStep("WifiUplink_8021x"), "",
                               "wan proto 8021x dhcp user bob password "},
                      KindCase{"NoAccount", "None", 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
