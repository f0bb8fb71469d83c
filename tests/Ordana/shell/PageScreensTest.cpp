// Every input page of the sample scenario on the real main window, in both languages, with the
// scenario's own texts: each page is saved as a screenshot, and the screenshot's layout check
// fails on overlapping, cut or stray controls.

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QSpinBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cctype>
#include <ostream>
#include <span>
#include <string>
#include <tuple>

#include "Ordana/device/store/DeviceStores.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/TemplateValues.h"
#include "Ordana/shell/TStepWeb.h"
#include "Ordana/shell/TStepPage.h"
#include "Ordana/steps/macclone/MacCloneStores.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/TPFS_RULES_LIST.h"
#include "Ordana/steps/portforwarding/TfmRule.h"
#include "Ordana/steps/powerline/NetworkDialogTexts.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TfmPlayDialRules.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "Ordana/steps/shared/WifiKeys.h"
#include "Ordana/steps/shared/AccountRules.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "tests/Ordana/steps/PageChain.h"

namespace {

struct PageScreens : ShellFixture {
  TDev device;
  std::unique_ptr<TXMLLang> lang;
  std::unique_ptr<DeviceStores> stores;

  PageScreens(const std::string& language, const std::string& model) {
    CurrentLanguage = language;
    lang = std::make_unique<TXMLLang>((programDir + "steps.xml").toStdString());
    Lang = lang.get();
    Lang->CaptionSetter = TStepPage::SetCaption;
    scenario = std::make_unique<TXMLStep>(programDir + "steps.xml",
                                          [] { return QString::fromStdString(CurrentLanguage); });
    services.scenario = scenario.get();
    services.languageText = [](const QString& key) { return Lang->GetText(key.toStdString()); };
    services.translateControl = [](QObject& control) { Lang->TranslateControl(control); };
    Start();
    // The MAC page borrows the run-long form its family keeps.
    services.familyStores.Keep("macclone", CreateMacCloneStores(services));
    // So do the powerline mode and key list pages.
    services.familyStores.Keep("powerline", CreatePowerlineStores(services));
    stores = CreateDeviceStores(*setup, nullptr);
    UseStores(*stores);
    device.IP = "192.168.1.1";
    device.Model = model;
    device.Status = 0;
    XMLDevice->GetDevice(model, device.Device);
    setup->CurrentDevice = &device;
    setup->Model = model;
  }
  ~PageScreens() {
    setup->CurrentDevice = nullptr;
    main.reset();
    stores.reset();
    XMLDevice = nullptr;
    XMLProvider = nullptr;
    XMLChannel = nullptr;
    XMLProviderSIP = nullptr;
    ComList = nullptr;
    Lang = nullptr;
    CurrentLanguage = "RUSSIAN";
  }
  // The page on the screen: the owner of the navigation buttons.
  std::string PageName() const {
    return main->NavButtons().empty() || !main->NavButtons().front().Step
               ? std::string()
               : main->NavButtons().front().Step->Name;
  }
};

struct Page {
  int32_t step;
  const char* name;
  const char* model;
};

// A page of a table as the test listing prints it: by its name, the same in every build (the
// default would print the bytes of its pointers).
template <typename Case>
requires requires(const Case& page) { page.name; }
void PrintTo(const Case& page, std::ostream* out) { *out << page.name; }

// Networks of a crowded air, the longest name as long as a name can be.
std::vector<TWLAN> SurveyedNetworks() {
  std::vector<TWLAN> networks;
  for (const auto& [name, security, signal] :
       {std::tuple{"ExampleNet", 5, 70}, std::tuple{"ExampleNet-5G", 4, 64},
        std::tuple{"Cafe <b>& Bar", 1, 20}, std::tuple{"Home Net 5", 3, 35},
        std::tuple{"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 0, 9}}) {
    TWLAN network;
    network.Ssid = name;
    network.Security = static_cast<uint8_t>(security);
    network.Signal = signal;
    network.Channel = 6;
    networks.push_back(network);
  }
  return networks;
}

// Saves the page on the screen; a password page with its confirmation box is saved once more
// with the box clicked (the confirmation and its match label shown on request, or hidden).
void ShootPage(PageScreens& f, const std::string& language, const char* name) {
  const QString shot = QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), name);
  Screenshot(*f.main, shot);
  if (auto* twice = qobject_cast<QCheckBox*>(f.main->findChild<QWidget*>("cbPASSWORD"))) {
    const bool ticked = twice->isChecked();
    QTest::mouseClick(twice, Qt::LeftButton, {}, QPoint(5, twice->height() / 2));
    ASSERT_NE(twice->isChecked(), ticked) << name;
    Screenshot(*f.main, shot + (ticked ? "-once" : "-twice"));
  }
}

class PageScreensIn : public ::testing::TestWithParam<std::string> {};

// A test's name for a page in a language: letters, digits and underscores only.
std::string CaseName(const std::string& language, std::string page) {
  for (char& c : page)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return language + "_" + page;
}

const auto kLanguages = ::testing::Values(std::string("RUSSIAN"), std::string("ENGLISH"));

// Each page of a table in each language is a test of its own, so that CTest lays them out side by
// side; `Case` names its page by `shot`, or else by `name`.
template <typename Case>
class PageIn : public ::testing::TestWithParam<std::tuple<std::string, Case>> {
 protected:
  const std::string& Language() const { return std::get<0>(this->GetParam()); }
  const Case& Param() const { return std::get<1>(this->GetParam()); }
};

template <typename Case>
std::string PageCaseName(const ::testing::TestParamInfo<std::tuple<std::string, Case>>& info) {
  const Case& page = std::get<1>(info.param);
  if constexpr (requires(const Case& c) { c.shot; })
    return CaseName(std::get<0>(info.param), page.shot);
  else
    return CaseName(std::get<0>(info.param), page.name);
}

// Every input page of the sample scenario, with a model whose device shows it.
const Page kInputPages[] = {
    {2001, "LoginPassword", "R-5300"},
    {2004, "IPaddresses", "R-5300"},
    {2400, "ModemPassword", "R-5300"},
    {2402, "DevicePass", "R-5300"},
    {2406, "WlanSetup", "R-5320W"},
    {2407, "Wlan", "R-5320W"},
    {2902, "DeviceWifiSettings", "VRX718S EE"},
    {2903, "DeviceWifiNotRead", "SALVANTO"},
    {2904, "DeviceWifiRadioOff", "SALVANTO"},
    {2907, "DeviceWifiError2907", "VRX718S EE"},
    {2500, "DiagPath", "R-5300"},
    {3040, "ReportPath", "R-5300"},
    {2200, "Manual_ChannelList", "R-5300"},
    {2202, "Manual_Regim", "R-5300"},
    {2209, "Manual_NAT", "R-5300"},
    {2211, "Manual_Connection", "R-5300"},
    {2212, "Manual_IPaddresses", "R-5300"},
    {2214, "Manual_LanIp", "R-5300"},
    {2215, "Manual_LanDhcp", "R-5300"},
    {2216, "Manual_DNS", "R-5300"},
    {2217, "Manual_Modulation", "R-5300"},
    {2651, "Branch_ETHERNET_WLAN", "VRX960N EE"},
    {2652, "Branch_ETHERNET_WLAN_HPAV", "VRX960N EE"},
    {2653, "Branch_ETHERNET_SIP", "VRX960N EE"},
    {2654, "Branch_ETHERNET_SIP_R-5301V-Q1", "VRX960N EE"},
    {2655, "Branch_ADSL_WLAN_VOIP", "VRX960N EE"},
    {2656, "Branch_ADSL_VOIP", "VRX960N EE"},
    {2657, "Branch_ETHERNET_SIP_4PORTS", "VRX960N EE"},
    {2658, "Branch_VRX9108", "VRX960N EE"},
    {2659, "Branch_ADSL_WLAN_PW", "VRX960N EE"},
    {2660, "Branch_ADSL_WLAN", "VRX960N EE"},
    {2661, "Branch_ADSL", "VRX960N EE"},
    {2662, "Branch_VOIP", "VRX960N EE"},
    {2663, "Branch_WAN_WLAN", "VRX960N EE"},
    {2665, "UpdateChoice", "VRX960N EE"},
    {2668, "WebUpdateDone", "VRX960N EE"},
    {2672, "WebUpdateRefused", "VRX960N EE"},
    {2669, "FirmwareNotSupported", "VRX960N EE"},
    {2670, "FirmwareCurrent", "VRX960N EE"},
    {2671, "FirmwareKept", "VRX960N EE"},
    {2031, "FirmwareUpdateAttention", "R-5300"},
    {3435, "GatewayFirmwareAttention", "R-5301VL-Q1"},
    {3810, "SlvLine_FirmwareAttention", "SALVANTO"},
    {2640, "NodeList", "R-5300"},
    {2801, "Eth_RouteList", "VRX724W EE"},
    {2802, "Eth_Route", "VRX724W EE"},
    {2807, "Eth_WanIp", "VRX724W EE"},
    {2811, "Eth_Dmz", "VRX724W EE"},
    {2818, "Eth_MacManual", "VRX724W EE"},
    {2815, "Eth_MacChoice", "VRX724W EE"},
    {2816, "Eth_MacChoiceCurrent", "VRX724W EE"},
    {3001, "Adsl_Annex", "R-5300"},
    {3003, "Adsl_VpiVci", "R-5300"},
    {2947, "WifiUplink_List", "VRX724W EE"},
    {2952, "WifiUplink_ListNew", "VRX724W EE"},
    {2945, "WifiUplink_SelectSsid", "VRX724W EE"},
    {3100, "WifiUplink_Kind", "VRX724W EE"},
    {3531, "PW3_SelectMode", "VRX718S EE"},
    {3534, "PW3_DakList", "VRX718S EE"},
    {3701, "VpnRoutes_Server", "R-5300"},
    {3705, "PW1_MacList", "R-5311PW"},
    {11, "Notes", "R-5300"},
    {1102, "Provider", "R-5300"},
    {1104, "PVC", "R-5300"},
    {2218, "Manual_PVC", "R-5300"},
    {3503, "PW_ListDAK", "PLA-200"},
    {3708, "PW1_ListDAK", "R-5311PW"},
    {3618, "HqlInet_VpnServer", "VRX960N EE"},
    {3771, "R720_WanIp", "R-720W"},
};

// The input pages in runs of eight, each run in each language a test of its own: side by side in
// CTest without paying a program start for every page.
struct PageRun {
  const Page* first;
  size_t count;
};

void PrintTo(const PageRun& run, std::ostream* out) {
  *out << run.first->name << " to " << run.first[run.count - 1].name;
}

std::vector<PageRun> RunsOfEight() {
  std::vector<PageRun> runs;
  for (size_t at = 0; at < std::size(kInputPages); at += 8)
    runs.push_back({kInputPages + at, std::min<size_t>(8, std::size(kInputPages) - at)});
  return runs;
}

std::string RunName(const ::testing::TestParamInfo<std::tuple<std::string, PageRun>>& info) {
  const PageRun& run = std::get<1>(info.param);
  return CaseName(std::get<0>(info.param),
                  std::string(run.first->name) + "_to_" + run.first[run.count - 1].name);
}

class InputPageIn : public PageIn<PageRun> {};

TEST_P(InputPageIn, EveryInputPageKeepsItsControlsApartAndWhole) {
  const std::string& language = Language();
  for (const Page& page : std::span(Param().first, Param().count)) {
    SCOPED_TRACE(page.name);
    PageScreens f(language, page.model);
    // The default channel of a manual set-up, which the channel pages edit.
    f.setup->ManualMode = true;
    f.setup->WlanSecurity = 1;  // as a first run's defaults give it
    // The router's survey that the Wi-Fi uplink pages list; two of its networks are the tariff's.
    f.setup->WlanNetworks = SurveyedNetworks();
    f.setup->WifiSsidFilter = "\"ExampleNet\", \"ExampleNet-5G\"";
    // The powerline key list: one key taken, one not (its mark and the delete button shown).
    for (const auto& [key, taken] :
         {std::pair{"ABCD-EFGH-IJKL-MNOP", true}, std::pair{"ZZZZ-ZZZZ-ZZZZ-ZZZZ", false}}) {
      auto record = std::make_unique<TDAK>();
      record->Key = key;
      record->Present = taken;
      f.setup->DakList.push_back(std::move(record));
    }
    // The adapter grid of the powerline router, under the note of the default password.
    f.setup->PowerlineFound = {"00:21:31:41:51:01", "00:21:31:41:51:02"};
    f.setup->Nmk = f.setup->DefaultNmk;
    f.factory->RunStep(1103);
    f.factory->RunStep(page.step);
    ASSERT_EQ(f.PageName(), page.name);
    EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
    ShootPage(f, language, page.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, InputPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(RunsOfEight())),
                         RunName);

// The Wi-Fi key page in the modes that show different controls (an access point with generated
// values: file and channel; the uplink and a bridge: four kinds, name locked; an added network:
// five kinds), the uplink's address page with its fixed-address inputs and the note of a failed
// check, the LAN address grid of a wireless bridge and of an access point with their notes, and the
// uplink's account pages with the VPN pages' note of a failed check.
struct WifiPage {
  int32_t step;
  const char* name;
  int mode;
  const char* shot;
};
const WifiPage kWifiPages[] = {
    {2946, "WifiUplink_Key", 1, "WifiKey-new"},   {2946, "WifiUplink_Key", 2, "WifiKey-uplink"},
    {2946, "WifiUplink_Key", 4, "WifiKey-added"}, {2949, "WifiUplink_Address", 2, "WifiAddress"},
    {3143, "Wad_Key", 3, "WifiKey-bridge"},       {3101, "WifiUplink_Pppoe", 2, "WifiPppoe"},
    {3102, "WifiUplink_Pptp", 2, "WifiPptp"},     {3103, "WifiUplink_L2tp", 2, "WifiL2tp"},
    {3104, "WifiUplink_8021x", 2, "Wifi8021x"},   {3145, "Wad_Address", 3, "WadAddress"},
    {3145, "Wad_Address", 0, "ApAddress"},
};

class WifiPageIn : public PageIn<WifiPage> {};

TEST_P(WifiPageIn, TheWifiKeyPageInEachModeAndTheAddressPageKeepTheirControlsApart) {
  const std::string& language = Language();
  const WifiPage& page = Param();
  PageScreens f(language, "VRX724W EE");
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Security = 5;
  network.Channel = 6;
  network.Key = "Pa55-word";
  f.setup->CurrentWlan = network;
  f.setup->WlanMode = static_cast<uint8_t>(page.mode);
  f.setup->SaveWlanFile = true;
  f.setup->WanIpSettings =
      TWLAN_IP{true, false, "10.0.0.5", "255.0.255.0", "10.0.0.1", "10.0.0.53", "", ""};
  f.setup->WanIpValid = true;
  f.setup->VpnInputError = 1;  // the VPN pages show the note of a failed check
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  Screenshot(*f.main,
             QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.shot));
}

INSTANTIATE_TEST_SUITE_P(Pages, WifiPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kWifiPages)),
                         PageCaseName<WifiPage>);

// The HQL routers' connection pages with stored accounts; the PPTP page of the SALVANTO family
// with its authentication and MPPE lists.
struct HqlPage {
  int32_t step;
  const char* name;
  const char* model;
  const char* shot;
};
const HqlPage kHqlPages[] = {
    {3602, "HqlInet_Pptp", "VRX960N EE", "HqlPptp"},
    {3602, "HqlInet_Pptp", "SALVANTO", "HqlPptp-salvanto"},
    {3603, "HqlInet_Pppoe", "VRX960N EE", "HqlPppoe"},
    {3604, "HqlInet_L2tp", "VRX960N EE", "HqlL2tp"},
    {3605, "HqlInet_8021x", "VRX960N EE", "Hql8021x"},
};

class HqlPageIn : public PageIn<HqlPage> {};

TEST_P(HqlPageIn, TheHqlConnectionPagesKeepTheirControlsApart) {
  const std::string& language = Language();
  const HqlPage& page = Param();
  PageScreens f(language, page.model);
  f.setup->WanVpn = {.Server = "vpn.example.net", .Login = "bob", .Password = "Pa55-word"};
  f.setup->WanPppoe.Login = "alice";
  f.setup->WanPppoe.UseServiceName = true;
  f.setup->WanPppoe.ServiceName = "isp";
  f.setup->Wan8021xLogin.Login = "carol";
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  Screenshot(*f.main,
             QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.shot));
}

INSTANTIATE_TEST_SUITE_P(Pages, HqlPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kHqlPages)),
                         PageCaseName<HqlPage>);

// The SIP adapter's pages with the sample operators: the operator page showing the chosen
// operator's contacts, the account page, and the login page of the operator that asks for a card
// number and PIN; both account pages start with the confirmation shown (the box ticked) and are
// also saved with it hidden.
struct SipPage {
  int32_t step;
  const char* name;
  int32_t provider;  // NUM_PP of the sample operator
};
const SipPage kSipPages[] = {
    {3300, "SipProvider", 1},
    {3302, "SipPhoneUserPass", 1},
    {3303, "SipUserLogin", 2},
    {3403, "GatewaySipUserLogin", 2},
};

class SipPageIn : public PageIn<SipPage> {};

// The SIP page of step for the operator numbered provider, with the stores its family keeps.
void OpenSipPage(PageScreens& f, int32_t step, int32_t provider) {
  f.services.familyStores.Keep(SipAdapterStores::kFamily, CreateSipAdapterStores(f.services));
  f.services.familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(f.services));
  f.stores->ProviderSIP->Load();  // as the operator page before them has it
  f.setup->SipProviderIndex = provider;
  f.factory->RunStep(step);
}

TEST_P(SipPageIn, TheSipPagesKeepTheirControlsApartAndWhole) {
  const std::string& language = Language();
  const SipPage& page = Param();
  PageScreens f(language, "R-5300 TMV");
  OpenSipPage(f, page.step, page.provider);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  auto* twice = qobject_cast<QCheckBox*>(f.main->findChild<QWidget*>("cbPASSWORD"));
  EXPECT_TRUE(page.step == 3300 || (twice && twice->isChecked())) << page.name;
  ShootPage(f, language, page.name);
}

INSTANTIATE_TEST_SUITE_P(Pages, SipPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kSipPages)),
                         PageCaseName<SipPage>);

// A login the SIP address cannot carry: the account pages' wide note says so whole, with the
// longest caption an operator gives the login too.
struct SipLoginPage {
  int32_t step;
  const char* name;
  int32_t provider;
  const char* caption;  // the login's caption as the operator retitles it; nullptr: the page's own
  const char* shot;
};
const SipLoginPage kSipLoginPages[] = {
    {3302, "SipPhoneUserPass", 1, nullptr, "SipPhoneUserPass-login-outside-ascii"},
    {3302, "SipPhoneUserPass", 1, "Имя (логин) или номер подарочной карты",
     "SipPhoneUserPass-login-outside-ascii-long-caption"},
    {3303, "SipUserLogin", 2, "Имя пользователя (в формате \"user@domain\")",
     "SipUserLogin-login-outside-ascii-long-caption"},
};

class SipLoginPageIn : public PageIn<SipLoginPage> {};

TEST_P(SipLoginPageIn, TheNoteOnALoginOutsideAsciiShowsWhole) {
  const std::string& language = Language();
  const SipLoginPage& page = Param();
  PageScreens f(language, "R-5300 TMV");
  OpenSipPage(f, page.step, page.provider);
  ASSERT_EQ(f.PageName(), page.name);
  auto* login = qobject_cast<QLineEdit*>(
      f.main->findChild<QWidget*>(page.step == 3302 ? "edSIP_LOGIN" : "edSIP_LOGIN2"));
  ASSERT_NE(login, nullptr);
  if (page.caption)
    for (QLabel* label : f.main->findChildren<QLabel*>())
      if (label->isVisible() && label->geometry().bottom() < login->geometry().top() &&
          label->geometry().top() >= login->geometry().top() - 22 && label->x() == login->x()) {
        label->setText(QString::fromUtf8(page.caption));
        label->adjustSize();
      }
  login->setText(QString::fromUtf8("алиса"));
  const NotePanels& notes = f.main->Notes();
  ASSERT_NE(notes.WideNotePanel, nullptr);
  ASSERT_FALSE(notes.WideNotePanel->isHidden());
  EXPECT_FALSE(pagelayout::CutsItsText(notes.WideNoteLabel))
      << notes.WideNoteLabel->text().toStdString();
  Screenshot(*f.main,
             QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.shot));
}

INSTANTIATE_TEST_SUITE_P(Pages, SipLoginPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kSipLoginPages)),
                         PageCaseName<SipLoginPage>);

// The provider page as a first visit shows it: no provider chosen yet, each list with its prompt.
TEST_P(PageScreensIn, TheProviderPageShowsItsPromptsOnTheLists) {
  const std::string language = GetParam();
  PageScreens f(language, "R-5300");
  f.setup->ManualMode = false;
  f.factory->RunStep(1103);
  f.factory->RunStep(1102);
  ASSERT_EQ(f.PageName(), "Provider");
  auto* prompt = f.main->findChild<QLabel*>("paCOUNTRY");
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->isVisible());
  EXPECT_FALSE(prompt->text().isEmpty());
  Screenshot(*f.main,
             QString("page-%1-Provider-prompts").arg(QString::fromStdString(language).toLower()));
}

// While it lives, the result pages' values are filled from the state as the wizard fills them;
// the WAN address and the first DNS server read "automatic", as a dynamic WAN leaves them.
struct ResultFill {
  explicit ResultFill(TSetup& s) {
    s.ResultWanIp = s.ResultWanMask = s.ResultWanGate = s.ResultDns1 =
        Lang->GetText("AUTOMATICLY").toStdString();
    TemplateSources sources;
    sources.getText = [](const std::string& key) { return Lang->GetText(key); };
    TStepWeb::SetTemplateFill(
        [&s, sources](const QString& key) { return FillTemplate(s, key, sources); });
  }
  ~ResultFill() {
    TStepWeb::SetTemplateFill([](const QString&) { return QStringLiteral("-"); });
  }
  ResultFill(const ResultFill&) = delete;
  ResultFill& operator=(const ResultFill&) = delete;
};

// The page scrolled to its end (a result page's routes and NAT are its last rows), then shot.
void ShootPageEnd(PageScreens& f, const std::string& language, const char* name) {
  QScrollBar* scroll = f.main->Browser()->verticalScrollBar();
  scroll->setValue(scroll->maximum());
  ShootPage(f, language, name);
}

// The Internet result page after a set-up that went on past lines the router left unanswered:
// the values those lines write carry the note that they are not confirmed, and the page keeps its
// controls apart.
TEST_P(PageScreensIn, TheInternetResultPageMarksTheValuesNotConfirmed) {
  const std::string language = GetParam();
  PageScreens f(language, "VRX960N EE");
  TSetup& s = *f.setup;
  const ResultFill fill(s);
  s.ResultVpnServer = "vpn.provider-example.net";
  s.ResultLogin = "alice.longname@provider-example.net";
  s.ResultPassword = "********";
  s.ResultRoutes = {"10.0.0.0/255.0.0.0", "172.16.0.0/255.240.0.0", "192.168.100.0/255.255.255.0"};
  s.ResultNat = "ip nat on";
  s.ResultUnconfirmed = {"WAN_IP",    "WAN_MASK",     "WAN_GATE",   "WAN_DNS_1", "WAN_VPN_SERVER",
                         "WAN_LOGIN", "WAN_PASSWORD", "WAN_ROUTES", "WAN_NAT"};
  f.factory->RunStep(3610);
  ASSERT_EQ(f.PageName(), "HqlInet_Done");
  const QString shown = f.main->Browser()->toPlainText();
  EXPECT_EQ(shown.count(ProjectText(addedtexts::kWanValueUnconfirmed)), 9) << shown.toStdString();
  EXPECT_TRUE(shown.contains("alice.longname@provider-example.net")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("172.16.0.0/255.240.0.0")) << shown.toStdString();
  ShootPage(f, language, "HqlInet_Done-unconfirmed");
  ShootPageEnd(f, language, "HqlInet_Done-unconfirmed-end");
}

// The Ethernet routers' Internet result page after a set-up that cleared the router's static
// routes and wrote none: the routes row says they were removed, and the page keeps its controls
// apart.
TEST_P(PageScreensIn, TheInternetResultPageSaysTheRoutersRoutesWereRemoved) {
  const std::string language = GetParam();
  PageScreens f(language, "VRX724W EE");
  TSetup& s = *f.setup;
  const ResultFill fill(s);
  s.ResultNat = "ip nat on";
  s.ResultRoutesCleared = true;
  f.factory->RunStep(2830);
  ASSERT_EQ(f.PageName(), "Eth_InternetConnectionSuccess");
  const QString shown = f.main->Browser()->toPlainText();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kWanRoutesRemoved))) << shown.toStdString();
  EXPECT_FALSE(shown.contains(ProjectText(addedtexts::kWanRoutesNone))) << shown.toStdString();
  ShootPageEnd(f, language, "Eth_InternetConnectionSuccess-routes-removed");
}

// The result pages name what the set-up wrote: the ADSL router's fixed WAN address, and the
// R-720W's VPN server, account and route after its reset, whose question page offers BACK.
TEST_P(PageScreensIn, TheResultPagesNameWhatWasWritten) {
  const std::string language = GetParam();
  const bool russian = language == "RUSSIAN";
  {
    PageScreens f(language, "R-5300");
    TSetup& s = *f.setup;
    const ResultFill fill(s);
    s.ResultFixedWan = {"10.20.30.40/255.255.255.0"};
    f.factory->RunStep(2010);
    ASSERT_EQ(f.PageName(), "InternetConnectionSuccess");
    const QString shown = f.main->Browser()->toPlainText();
    EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kWanFixedWritten))) << shown.toStdString();
    EXPECT_TRUE(shown.contains("10.20.30.40/255.255.255.0")) << shown.toStdString();
    ShootPage(f, language, "InternetConnectionSuccess-fixed-address");
  }
  PageScreens f(language, "R-720W");
  TSetup& s = *f.setup;
  const ResultFill fill(s);
  s.ResultVpnServer = "vpn.example.invalid";
  s.ResultLogin = "alice";
  s.ResultRoutes = {"10.0.0.0/255.0.0.0"};
  f.factory->RunStep(4401);
  ASSERT_EQ(f.PageName(), "R720_InternetDone");
  const QString shown = f.main->Browser()->toPlainText();
  for (const char* value : {"vpn.example.invalid", "alice", "10.0.0.0/255.0.0.0"})
    EXPECT_TRUE(shown.contains(value)) << value << "\n" << shown.toStdString();
  EXPECT_TRUE(shown.contains(russian ? "VPN-сервер" : "VPN server")) << shown.toStdString();
  ShootPageEnd(f, language, "R720_InternetDone");
  f.factory->RunStep(4400);
  ASSERT_EQ(f.PageName(), "R720_ResetQuestion");
  const QString question = f.main->Browser()->toPlainText();
  EXPECT_TRUE(question.contains(russian ? "Назад" : "Back")) << question.toStdString();
  ShootPage(f, language, "R720_ResetQuestion");
}

// The device's own static routes, each with its gateway: named on the page before the set-up
// clears them (the Ethernet router's, the gateway's and the HQL router's) or the reset erases them
// (the R-720W's), and on the result page as removed beside the route written. The HQL page leads
// back to the kinds, the R-720W's to the reset question.
struct OwnRoutesPages {
  const char* model;
  int before;
  const char* beforeName;
  bool back;
  int result;
  const char* resultName;
  const char* resultShot;
};
const OwnRoutesPages kOwnRoutesPages[] = {
    {"VRX724W EE", 2859, "Eth_RouterRoutes", false, 2830, "Eth_InternetConnectionSuccess",
     "Eth_InternetConnectionSuccess-routes-replaced"},
    {"R-5301VL-Q1", 3376, "GwInet_RouterRoutes", false, 3374, "GwInet_Done",
     "GwInet_Done-routes-replaced"},
    {"R-720W", 4406, "R720_ResetRoutes", true, 4401, "R720_InternetDone",
     "R720_InternetDone-routes-removed"},
    {"VRX960N EE", 3619, "HqlInet_RouterRoutes", true, 3610, "HqlInet_Done",
     "HqlInet_Done-routes-replaced"},
};

TEST_P(PageScreensIn, TheRoutersOwnRoutesAreNamedBeforeAndAfterTheSetUp) {
  const std::string language = GetParam();
  for (const OwnRoutesPages& pages : kOwnRoutesPages) {
    SCOPED_TRACE(pages.model);
    PageScreens f(language, pages.model);
    const QString named =
        ProjectText(addedtexts::kDeviceRouteVia).arg("10.9.0.0/255.255.0.0", "192.168.1.254") +
        ", " + ProjectText(addedtexts::kDeviceRouteVia).arg("10.11.0.0/255.255.0.0", "10.20.30.1");
    TSetup& s = *f.setup;
    const ResultFill fill(s);
    s.RouterRoutesShown = {{"10.9.0.0/255.255.0.0", "192.168.1.254"},
                           {"10.11.0.0/255.255.0.0", "10.20.30.1"}};
    f.factory->RunStep(pages.before);
    ASSERT_EQ(f.PageName(), pages.beforeName);
    const QString before = f.main->Browser()->toPlainText();
    EXPECT_TRUE(before.contains(named)) << before.toStdString();
    if (pages.back) {
      EXPECT_NE(f.Button("BACK"), nullptr) << "the page leads back";
    }
    ShootPage(f, language, pages.beforeName);
    s.ResultRoutesRemoved = s.RouterRoutesShown;
    s.ResultRoutes = {"10.0.0.0/255.0.0.0"};
    s.ResultRoutesCleared = true;
    f.factory->RunStep(pages.result);
    ASSERT_EQ(f.PageName(), pages.resultName);
    const QString after = f.main->Browser()->toPlainText();
    EXPECT_TRUE(after.contains("10.0.0.0/255.0.0.0")) << after.toStdString();
    EXPECT_TRUE(after.contains(ProjectText(addedtexts::kWanRoutesRemovedList).arg(named)))
        << after.toStdString();
    ShootPageEnd(f, language, pages.resultShot);
  }
}

// The gateway's telephony pages with the plan of a chosen city (whose name and codes the local
// route page adds to the step title), and the dial-rule player with a verdict on its lines. The
// dialling type page is built without a device: it asks nothing then.
const Page kTelephonyPages[] = {
    {3253, "Voip_DialMode", "R-5301VL-Q1"},        {3254, "Voip_DialCodes", "R-5301VL-Q1"},
    {3256, "Voip_DialCodesManual", "R-5301VL-Q1"}, {3258, "Voip_LocalRoute", "R-5301VL-Q1"},
    {3260, "Voip_Carrier", "R-5301VL-Q1"},         {3262, "Voip_AccessCodes", "R-5301VL-Q1"},
    {3264, "Voip_LongRoute", "R-5301VL-Q1"},       {3267, "Voip_PlayDialRules", "R-5301VL-Q1"},
};

class TelephonyPageIn : public PageIn<Page> {};

TEST_P(TelephonyPageIn, TheTelephonyPagesKeepTheirControlsApart) {
  const std::string& language = Language();
  const Page& page = Param();
  PageScreens f(language, page.model);
  f.services.familyStores.Keep(SipAdapterStores::kFamily, CreateSipAdapterStores(f.services));
  auto stores = CreateDialPlanStores(f.services);
  TfmPlayDialRules& player = *static_cast<DialPlanStores&>(*stores).PlayForm;
  f.services.familyStores.Keep(DialPlanStores::kFamily, std::move(stores));
  ASSERT_NE(f.setup->VoipSip, nullptr);
  TVOGSIP& plan = *f.setup->VoipSip;
  plan.Country = {"Россия", 7};
  plan.Area = {"Москва и населенные пункты с московскими номерами"};
  plan.City = {"Москва (495)", "495", {"499"}};
  plan.PlanVariant = "_Основной";
  f.setup->CurrentDevice = nullptr;
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  const QString shot =
      QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.name);
  Screenshot(*f.main, shot);
  if (page.step == 3267) {
    player.edNUMBER->setText("84951234567");
    ASSERT_FALSE(player.laMes2->text().isEmpty());
    Screenshot(*f.main, shot + "-verdict");
    // The longest number the player takes: its verdict wraps inside the panel.
    player.Player().LockedTimer();
    player.edNUMBER->setText(QString(32, '7'));
    ASSERT_TRUE(player.laMes2->text().contains(QString(32, '7')));
    Screenshot(*f.main, shot + "-long-verdict");
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, TelephonyPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kTelephonyPages)),
                         PageCaseName<Page>);

// The VoIP gateway's Internet pages: the port grid of an ADSL tariff with a TV channel group
// (reached through the tariff's load, as the chain reaches it) and the fax question.
TEST_P(PageScreensIn, TheGatewayInternetPagesKeepTheirControlsApart) {
  const std::string language = GetParam();
  for (const Page& page : std::initializer_list<Page>{
           {3363, "GwInet_Ports", "R-5301VL-Q1"},
           {3358, "GwInet_Fax", "R-5301VL-Q1"},
       }) {
    PageScreens f(language, page.model);
    f.services.familyStores.Keep(SipAdapterStores::kFamily, CreateSipAdapterStores(f.services));
    f.services.familyStores.Keep(DialPlanStores::kFamily, CreateDialPlanStores(f.services));
    const bool russian = language == "RUSSIAN";
    f.setup->Country = russian ? "Россия" : "Russia";
    f.setup->Town = russian ? "Москва" : "Moscow";
    f.setup->Provider = "Example ISP";
    f.setup->Tariff = russian ? "Базовый + ТВ" : "Basic + TV";
    f.factory->RunStep(page.step == 3363 ? 3362 : page.step);
    ASSERT_EQ(f.PageName(), page.name);
    EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
    ShootPage(f, language, page.name);
  }
}

// The gateway's pages that name what it reported: the Internet set-up's "not connected yet" with
// the WAN state and the address its LAN moved to (or that it reported no state, and nothing of a
// move), and the SIP result page with the registration state.
TEST_P(PageScreensIn, TheGatewayReportPagesNameWhatTheGatewayReported) {
  const std::string language = GetParam();
  PageScreens f(language, "R-5301VL-Q1");
  TSetup& s = *f.setup;
  const ResultFill fill(s);
  s.GatewayWanState = "WAN state: same subnet as LAN";
  s.GatewayWanStateNumber = 6;
  s.GatewayLanMovedTo = "192.168.2.1";
  f.factory->RunStep(3375);
  ASSERT_EQ(f.PageName(), "GwInet_WanNotConnected");
  QString shown = f.main->Browser()->toPlainText();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kGatewayWanSameSubnet)))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kGatewayWanAdviceAddress)))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kGatewayLanMoved).arg("192.168.2.1")))
      << shown.toStdString();
  ShootPage(f, language, "GwInet_WanNotConnected-moved");

  // The provider refused the login: the longest advice, with the way back.
  s.GatewayWanState = "WAN state: login refused";
  s.GatewayWanStateNumber = 3;
  s.GatewayLanMovedTo.clear();
  f.factory->RunStep(3375);
  shown = f.main->Browser()->toPlainText();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kGatewayWanAdviceLogin)))
      << shown.toStdString();
  ShootPage(f, language, "GwInet_WanNotConnected-login");

  s.GatewayWanState.clear();
  s.GatewayWanStateNumber = -1;
  f.factory->RunStep(3375);
  shown = f.main->Browser()->toPlainText();
  EXPECT_TRUE(shown.contains(ProjectText(addedtexts::kGatewayWanNotReported)))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains("192.168.2.1")) << shown.toStdString();

  s.SipRegState = "Register status: Register OK";
  f.factory->RunStep(3416);
  ASSERT_EQ(f.PageName(), "GatewaySipDone");
  shown = f.main->Browser()->toPlainText();
  EXPECT_TRUE(
      shown.contains(ProjectText(addedtexts::kSipRegReported).arg("Register status: Register OK")))
      << shown.toStdString();
  ShootPage(f, language, "GatewaySipDone");
}

// The gateway's codec and mode pages, each in both of its states.
struct ModePage {
  int32_t step;
  const char* name;
  bool second;  // G.711 first on the codec page, bridge on the mode page
};
const ModePage kGatewayModePages[] = {
    {3355, "GwInet_Codec", false},
    {3355, "GwInet_Codec", true},
    {3351, "GwInet_ModeChoice", false},
    {3351, "GwInet_ModeChoice", true},
};

class GatewayModePageIn : public PageIn<ModePage> {};

TEST_P(GatewayModePageIn, TheGatewayModePagesKeepTheirControlsApart) {
  const std::string& language = Language();
  const ModePage& page = Param();
  PageScreens f(language, "R-5301VL-Q1");
  f.setup->FinalMenu = true;
  f.setup->SipCodecChoice = page.second ? 2 : 0;
  f.setup->BridgeMode = page.second ? 1 : 0;
  f.setup->GatewayBridgeShown = f.setup->BridgeMode;
  f.setup->CurrentDevice = nullptr;
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  const QString shot = QString("page-%1-%2-%3")
                           .arg(QString::fromStdString(language).toLower(), page.name,
                                page.second ? "second" : "first");
  Screenshot(*f.main, shot);
}

INSTANTIATE_TEST_SUITE_P(Pages, GatewayModePageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kGatewayModePages)),
                         [](const auto& info) {
                           const ModePage& page = std::get<1>(info.param);
                           return CaseName(
                               std::get<0>(info.param),
                               std::string(page.name) + (page.second ? "_second" : "_first"));
                         });

// A refused key character on the Wi-Fi page shows its note, two lines of the key's rule, in place
// of the note about the file, with the file box ticked and with the extra check box of the models
// with 802.11n.
TEST_P(PageScreensIn, TheWifiPageShowsAKeyNoteApartFromTheFileNote) {
  const std::string language = GetParam();
  for (const char* model : {"R-5320W", "VRX960N EE"}) {
    for (const uint8_t security : {uint8_t{0}, uint8_t{2}}) {
      PageScreens f(language, model);
      f.setup->SaveWlanFile = true;
      f.setup->WlanSecurity = security;
      f.factory->RunStep(2406);
      ASSERT_EQ(f.PageName(), "WlanSetup");
      auto* key = f.main->findChild<QLineEdit*>("edWLAN_KEY");
      ASSERT_NE(key, nullptr);
      key->setFocus();
      key->end(false);
      QTest::keyClick(key, Qt::Key_Space);
      ASSERT_FALSE(f.main->Notes().NotePanel->isHidden()) << model << ": the key note shows";
      Screenshot(*f.main, QString("page-%1-WlanSetup-key-note-%2-%3")
                              .arg(QString::fromStdString(language).toLower(),
                                   QString(model).replace(' ', '_'), QString::number(security)));
    }
  }
}

// The shown label whose text is that language text, or nullptr.
QLabel* ShownText(QWidget& window, const std::string& key) {
  const QString text = Lang->GetText(key);
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->isVisible() && label->text() == text && !text.isEmpty()) return label;
  return nullptr;
}

// "Далее" on a page that lacks what the next steps need stays on the page and says what is
// missing.
TEST(PagesSayWhatIsMissing, AnEmptyLoginIsRefusedNextToTheFields) {
  PageScreens f("RUSSIAN", "R-5300");
  f.factory->RunStep(2001);
  ASSERT_EQ(f.PageName(), "LoginPassword");
  qobject_cast<QLineEdit*>(f.main->findChild<QWidget*>("edPASSWORD"))->setText("Pa55-word");
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.PageName(), "LoginPassword");
  EXPECT_NE(ShownText(*f.main, "LoginPasswordNoLogin"), nullptr);
  Screenshot(*f.main, "page-russian-LoginPassword-no-login");
}

TEST(PagesSayWhatIsMissing, AnEmptyArchiveFolderIsRefusedUnderTheFolder) {
  PageScreens f("RUSSIAN", "R-5300");
  f.factory->RunStep(2500);
  ASSERT_EQ(f.PageName(), "DiagPath");
  QTest::mouseClick(f.Button("NEXT"), Qt::LeftButton);
  EXPECT_EQ(f.PageName(), "DiagPath");
  EXPECT_NE(ShownText(*f.main, "DiagPathEmpty"), nullptr);
  Screenshot(*f.main, "page-russian-DiagPath-no-folder");
}

// A VPN account whose server is no address and no dotted name comes back to its own page, PPTP or
// L2TP, with the note of the failed check; NEXT waited for the two passwords to match.
TEST(PagesSayWhatIsMissing, AWrongVpnServerComesBackToItsPageWithTheNote) {
  for (const auto& [step, name] :
       {std::pair{3102, "WifiUplink_Pptp"}, std::pair{3103, "WifiUplink_L2tp"}}) {
    PageScreens f("RUSSIAN", "VRX724W EE");
    f.factory->RunStep(step);
    ASSERT_EQ(f.PageName(), name);
    EXPECT_EQ(ShownText(*f.main, "edWAN_WLAN_VPN_USER_PASS"), nullptr);
    // The input of the page built last (an earlier page may wait for its deletion).
    const auto edit = [&f](const char* control) {
      const QList<QLineEdit*> found = f.main->findChildren<QLineEdit*>(control);
      return found.isEmpty() ? nullptr : found.back();
    };
    // A host name the set-ups take, but with no dot: the uplink's own check refuses it.
    edit("edWAN_WLAN_VPN_SERVER")->setText("host");
    edit("edWAN_WLAN_USER")->setText("carol");
    edit("edWAN_WLAN_PASS")->setText("Vpn-pw1");
    QPushButton* next = f.Button("NEXT");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isEnabled());
    edit("edWAN_WLAN_PASS2")->setText("Vpn-pw1");
    ASSERT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(f.PageName(), name);
    EXPECT_EQ(f.setup->WanVpn.Server, "host");
    EXPECT_EQ(f.setup->VpnInputError, 1);
    EXPECT_NE(ShownText(*f.main, "edWAN_WLAN_VPN_USER_PASS"), nullptr);
    EXPECT_EQ(edit("edWAN_WLAN_VPN_SERVER")->text(), "host") << "the account comes back";
    // A stored password fills both inputs and the box is not offered.
    ASSERT_NE(edit("edWAN_WLAN_PASS2"), nullptr);
    EXPECT_EQ(edit("edWAN_WLAN_PASS2")->text(), "Vpn-pw1");
    const QList<QWidget*> boxes = f.main->findChildren<QWidget*>("cbPASSWORD");
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back()->isHidden());
  }
}

// Darkness of the darkest pixel of a grab: the text of a button.
int DarkestGrey(QWidget* w) {
  const QImage image = w->grab().toImage();
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// Without a tariff the provider page keeps "Далее" disabled, and it looks so.
TEST(PagesSayWhatIsMissing, NextWithoutATariffIsDisabledAndLooksIt) {
  PageScreens f("RUSSIAN", "R-5300");
  f.factory->RunStep(1102);
  ASSERT_EQ(f.PageName(), "Provider");
  QPushButton* next = f.Button("NEXT");
  ASSERT_NE(next, nullptr);
  ASSERT_FALSE(next->isEnabled()) << "no tariff chosen";
  const int disabled = DarkestGrey(next);
  next->setEnabled(true);
  const int enabled = DarkestGrey(next);
  EXPECT_GT(disabled, enabled + 40) << "the caption of a disabled button is paler";
}

// The device list with an identified device, one that refused the login and an unknown one,
// and the full name of the device under the pointer in the note below the rows.
TEST_P(PageScreensIn, TheDeviceListKeepsItsRowsApartAndWhole) {
  const std::string language = GetParam();
  PageScreens f(language, "R-5300");
  TADS4 search(*f.setup, *XMLDevice);
  f.devices.search = &search;
  TDev found[3];
  const char* models[] = {"R-5320W", "VRX718S EE", ""};
  const int32_t statuses[] = {0, 8, 50};
  for (int i = 0; i < 3; ++i) {
    found[i].IP = "192.168.1." + std::to_string(i + 1);
    found[i].Model = models[i];
    found[i].Status = statuses[i];
    if (statuses[i] == 0) XMLDevice->GetDevice(models[i], found[i].Device);
    search.Devices().Add(&found[i]);
  }
  f.factory->RunStep(2600);
  ASSERT_EQ(f.PageName(), "DeviceList");
  auto* page = dynamic_cast<TNEW_ListDevices*>(f.main->NavButtons().front().Step);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Items().size(), 3u);
  const QString shot =
      QString("page-%1-DeviceList").arg(QString::fromStdString(language).toLower());
  Screenshot(*f.main, shot);
  QLabel* first = page->Items()[0]->Label();
  const QPointF at(30, 10);
  QEnterEvent enter(at, at, first->mapToGlobal(at));
  QApplication::sendEvent(first, &enter);
  Screenshot(*f.main, shot + "-note");
}

// The powerline network dialog of a router with a HomePlug AV part, in each of its modes, and its
// key page with a key registered already, laid out as a chain of the dialog leads them (the
// sample scenario has no router of that generation): registered keys and adapters found listed.
struct DialogPage {
  const char* type;
  const char* name;
  uint8_t mode;
};
const DialogPage kNetworkDialogPages[] = {
    {"hql_pw2_main_form", "Pw2_Dialog", 0},
    {"hql_pw2_main_form", "Pw2_Dialog", 1},
    {"hql_pw2_main_form", "Pw2_Dialog", 2},
    {"hql_pw2_dak_add", "Pw2_AddKey", 0},
};

class NetworkDialogPageIn : public PageIn<DialogPage> {};

TEST_P(NetworkDialogPageIn, TheNetworkDialogPagesKeepTheirControlsApart) {
  const std::string& language = Language();
  const DialogPage& page = Param();
  PageScreens f(language, "VRX718S EE");
  f.services.familyStores.Keep("powerline", CreatePowerlineStores(f.services));
  FakeScenario chain;
  FakeStepRecord& step = chain.Add(1, page.name, StepTypeCode(page.type));
  step.trans = {FakeScenario::Button("_AddDAK", 1), FakeScenario::Button("BACK", 1),
                FakeScenario::Button("NEXT", 1)};
  f.services.scenario = &chain;
  f.setup->HpavMode = page.mode;
  f.setup->Nmk = "Kvartira-7731";
  f.setup->PowerlineDaks = {"BBBB-CCCC-DDDD-EEEE", "FFFF-GGGG-HHHH-IIII"};
  f.setup->PowerlineFound = {"00:11:22:33:44:55", "00:11:22:33:44:66", "00:11:22:33:44:77"};
  f.setup->DakEntry = "FFFF-GGGG-HHHH-IIII";
  f.factory->RunStep(1);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  Screenshot(*f.main, QString("page-%1-%2-%3")
                          .arg(QString::fromStdString(language).toLower(), page.name)
                          .arg(page.mode));
  // The secured mode's notes on a key it refuses and on the default key, each whole in its box.
  auto* key = f.main->findChild<QLineEdit*>("edNMK");
  if (page.mode == 0 && key) {
    for (const char* typed : {"a b", "HomePlugAV"}) {
      key->setText(typed);
      Screenshot(*f.main, QString("page-%1-%2-%3-%4")
                              .arg(QString::fromStdString(language).toLower(), page.name)
                              .arg(page.mode)
                              .arg(typed[0] == 'a' ? "refused" : "default"));
    }
  }
  f.services.scenario = f.scenario.get();
}

INSTANTIATE_TEST_SUITE_P(Pages, NetworkDialogPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kNetworkDialogPages)),
                         [](const auto& info) {
                           const DialogPage& page = std::get<1>(info.param);
                           return CaseName(std::get<0>(info.param),
                                           page.name + std::to_string(page.mode));
                         });

// The IPTV port pages in each layout: four LAN ports, the HomePlug AV side of VRX718S EE, the two
// ports of SALVANTO 4G, and the R-720W's page with its note panel; each with its boxes ticked.
const Page kIptvPages[] = {
    {3651, "HQL_PortMapping", "VRX960N EE"},
    {3651, "HQL_PortMapping", "VRX718S EE"},
    {3651, "HQL_PortMapping", "SALVANTO 4G"},
    {3654, "PortMapping720", "R-720W"},
};

class IptvPageIn : public PageIn<Page> {};

TEST_P(IptvPageIn, TheIptvPortPagesKeepTheirControlsApart) {
  const std::string& language = Language();
  const Page& page = Param();
  PageScreens f(language, page.model);
  f.setup->IptvConnector = 6;
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  EXPECT_TRUE(f.messages.empty()) << page.name << ": " << f.messages.front().toStdString();
  const QString shot = QString("page-%1-%2-%3")
                           .arg(QString::fromStdString(language).toLower(), page.name,
                                QString(page.model).replace(' ', '_'));
  Screenshot(*f.main, shot);
}

INSTANTIATE_TEST_SUITE_P(Pages, IptvPageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kIptvPages)),
                         [](const auto& info) {
                           const Page& page = std::get<1>(info.param);
                           return CaseName(std::get<0>(info.param),
                                           std::string(page.name) + "_" + page.model);
                         });

// The main menus with the port-forwarding line (the R-720W's is the longest of the sample), the
// page of tables too long to write, and the rule page with a rule, with its editor open on a
// listed application and on one named by hand.
TEST_P(PageScreensIn, ThePortForwardingPagesKeepTheirControlsApart) {
  const std::string language = GetParam();
  for (const Page& page : std::initializer_list<Page>{{1101, "Main_Menu", "R-5300"},
                                                      {1111, "Main_Menu_WanWifi", "R-720W"},
                                                      {4117, "PF_TablesTooLong", "R-720W"}}) {
    PageScreens f(language, page.model);
    f.factory->RunStep(page.step);
    ASSERT_EQ(f.PageName(), page.name);
    Screenshot(*f.main,
               QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.name));
  }
  PageScreens f(language, "R-5300");
  auto made = CreatePortForwardingStores(f.services);
  auto& stores = static_cast<PortForwardingStores&>(*made);
  f.services.familyStores.Keep(PortForwardingStores::kFamily, std::move(made));
  for (const auto& [ip, mac, name, thisPc] :
       {std::tuple{"192.168.1.20", "00:11:22:33:44:20", "desktop.home", false},
        std::tuple{"192.168.1.30", "00:11:22:33:44:30", "KDX520 EE, nas.home", false},
        std::tuple{"192.168.1.2", "00:11:22:33:44:02", "", true}}) {
    auto host = std::make_shared<THost>();
    host->Ip = ip;
    host->Mac = mac;
    host->Name = name;
    host->IsThisPc = thisPc;
    stores.HostList.AddHost(host);
  }
  auto rule = std::make_shared<TRule>();
  rule->Service = stores.ServicesList.FindByName("FTP");
  rule->Host = stores.HostList.Items(0);
  stores.RulesList.Add(rule);
  f.factory->RunStep(3572);
  ASSERT_EQ(f.PageName(), "PF_RulesList");
  EXPECT_TRUE(f.messages.empty()) << f.messages.front().toStdString();
  const QString shot =
      QString("page-%1-PF_RulesList").arg(QString::fromStdString(language).toLower());
  Screenshot(*f.main, shot);
  auto* page = dynamic_cast<TPFS_RULES_LIST*>(f.main->NavButtons().front().Step);
  ASSERT_NE(page, nullptr);
  page->AddClick();
  ASSERT_TRUE(page->EditorOpen());
  Screenshot(*f.main, shot + "-editor");
  TfmRule& form = page->Form();
  form.cbServiceList->setCurrentIndex(form.cbServiceList->count() - 1);
  form.edServiceName->setText("web");
  Screenshot(*f.main, shot + "-editor-manual");
  page->BackClick();
  EXPECT_FALSE(page->EditorOpen());
  // A reversed range keeps the editor open with the note beside the ports.
  page->AddClick();
  form.cbServiceList->setCurrentIndex(form.cbServiceList->count() - 1);
  form.edServiceName->setText("web");
  form.sePortMin->setText("9000");
  form.sePortMax->setText("8000");
  page->AcceptClick();
  ASSERT_TRUE(page->EditorOpen());
  ASSERT_TRUE(form.laPORTS_NOTE->isVisibleTo(&form));
  EXPECT_FALSE(pagelayout::CutsItsText(form.laPORTS_NOTE))
      << form.laPORTS_NOTE->text().toStdString();
  Screenshot(*f.main, shot + "-editor-ports");
  page->BackClick();
}

// The notes a page shows on input it refuses or doubts, each whole inside its note's box: the
// login page's note of a blank in a value and its hint of a password in other letters, the Wi-Fi
// key page's rule of a key (where a blank may stand), the powerline key page's note on the
// default network password, the Wi-Fi uplink accounts' note of a blank in the password.
struct NotePage {
  int32_t step;
  const char* name;
  const char* model;
  const char* shot;
  std::function<QString(const StepServices&)> note;
};

QString BlankIn(const StepServices& services, const char* captionKey) {
  return accountrules::WordNote(services, captionKey, "pass word");
}

const NotePage kNotePages[] = {
    {2001, "LoginPassword", "R-5300", "LoginPassword-blank",
     [](const StepServices& s) { return BlankIn(s, "laPASSWORD"); }},
    {2001, "LoginPassword", "R-5300", "LoginPassword-nonlatin",
     [](const StepServices& s) { return s.addedText(addedtexts::kPasswordNonLatin); }},
    {2946, "WifiUplink_Key", "VRX724W EE", "WifiKey-wpa",
     [](const StepServices& s) {
       return wifikeys::KeyNote(s, wifikeys::KeyKind::Wpa, {.blank = true});
     }},
    {2946, "WifiUplink_Key", "VRX724W EE", "WifiKey-wpa-no-blank",
     [](const StepServices& s) {
       return wifikeys::KeyNote(s, wifikeys::KeyKind::Wpa, {.blank = false});
     }},
    {2946, "WifiUplink_Key", "VRX724W EE", "WifiKey-wep",
     [](const StepServices& s) {
       return wifikeys::KeyNote(s, wifikeys::KeyKind::Wep,
                                {.blank = true, .wep64 = true, .wep128 = true, .wepHex = true});
     }},
    {3708, "PW1_ListDAK", "R-5311PW", "PW1_ListDAK-default-password",
     [](const StepServices& s) {
       return s.addedText(networkdialog::kKeyPageNmkIsDefault)
           .arg(QStringLiteral("HomePlugAV"), s.languageText("laNMK"));
     }},
    {3101, "WifiUplink_Pppoe", "VRX724W EE", "WifiPppoe-blank",
     [](const StepServices& s) { return BlankIn(s, "laWAN_WLAN_PASS"); }},
    {3102, "WifiUplink_Pptp", "VRX724W EE", "WifiPptp-blank",
     [](const StepServices& s) { return BlankIn(s, "laWAN_WLAN_PASS"); }},
    {3104, "WifiUplink_8021x", "VRX724W EE", "Wifi8021x-blank",
     [](const StepServices& s) { return BlankIn(s, "laWAN_WLAN_PASS"); }},
};

class NotePageIn : public PageIn<NotePage> {};

TEST_P(NotePageIn, ANoteShowsItsWholeText) {
  const std::string& language = Language();
  const NotePage& page = Param();
  PageScreens f(language, page.model);
  f.setup->WlanMode = 1;
  f.factory->RunStep(page.step);
  ASSERT_EQ(f.PageName(), page.name);
  auto* step = dynamic_cast<TStepPage*>(f.main->NavButtons().front().Step);
  ASSERT_NE(step, nullptr);
  const QString note = page.note(f.services);
  ASSERT_FALSE(note.isEmpty());
  step->ShowNoteColored(note, Qt::red);
  ASSERT_TRUE(f.main->Notes().NoteLabel && f.main->Notes().NoteLabel->isVisibleTo(f.main.get()))
      << "the page has a note panel";
  Screenshot(*f.main,
             QString("page-%1-%2").arg(QString::fromStdString(language).toLower(), page.shot));
}

INSTANTIATE_TEST_SUITE_P(Notes, NotePageIn,
                         ::testing::Combine(kLanguages, ::testing::ValuesIn(kNotePages)),
                         PageCaseName<NotePage>);

INSTANTIATE_TEST_SUITE_P(Languages, PageScreensIn, ::testing::Values("RUSSIAN", "ENGLISH"),
                         [](const auto& info) { return info.param; });

}  // namespace
