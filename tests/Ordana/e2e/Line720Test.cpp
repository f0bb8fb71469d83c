// The R-720W from its own main menu: the provider's PPPoE tariff with the route typed on the
// route list and the account on the login page, then the router reset to its factory settings,
// its WAN clone read, the cable checked, the PC's MAC cloned, the connection written and the WAN
// state watched until connected; and its Wi-Fi on a free channel. The sample R-720W in the lab's
// device namespace; the Internet check's test hosts are the device, which answers a ping.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/device/store/TBestChannel.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace line720_walk {

using netlab::NetLab;

namespace {

constexpr const char* kModel = "R-720W";
// The lab's PC adapter, fixed so that the cloned MAC is known.
constexpr const char* kPcMac = "02:52:4c:00:07:20";
constexpr const char* kPcMacDigits = "02524C000720";

// The sample R-720W's survey: two neighbours (channel, signal).
const std::vector<std::pair<int32_t, int32_t>> kSurvey = {{1, 70}, {6, 40}};

// The reset's 50 s, the set-up's 50 s after "reload" and the state watch: minutes of the wizard's
// time, seconds on the scaled clock.
constexpr int kChainMs = 240000;

bool ClickListButton(E2eWizard& wizard, const QString& name) {
  auto* button = E2eNewest<QAbstractButton>(wizard, name);
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

long SecondsSince(std::chrono::steady_clock::time_point started) {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                          started)
      .count();
}

// The lines the set-up sends after the MAC clone, in order: the routes cleared, the WAN on DHCP
// to learn the provider's gateway, the connection's lines, the route through that gateway, the
// PPPoE account and the closing command.
const std::vector<std::string> kSetUpLines = {"ip route sroute clearall",
                                              "wan dns auto",
                                              "wan dhcp on",
                                              "reload wan",
                                              "wan dhcp ?",
                                              "ip route status",
                                              "ip route status",
                                              "wan dhcp on",
                                              "wan dns auto",
                                              "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1",
                                              "wan protocol pppoe alice Pa55-word 1 0 0 ",
                                              "ip nat on",
                                              "reload"};

// The Internet line from the main menu: the provider's PPPoE tariff, the tariff's routes given
// way to the one typed, the account typed; ends on the question before the reset, the router
// still untouched.
void WalkToTheResetQuestion(E2eWizard& wizard, const E2eDevice& device) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(wizard.PageId(), E2eStep("Main_Menu_WanWifi"))
      << "the screen shows " << wizard.PageName();
  wizard.Shot("menu");
  ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
  ASSERT_TRUE(E2eOnPage(wizard, "R720_Provider"));
  E2eChooseTheTariff(wizard, "Телефония+Интернет");
  wizard.Shot("provider");
  ASSERT_TRUE(wizard.Next());

  // The tariff's two routes give way to the one typed.
  ASSERT_TRUE(E2eOnPage(wizard, "R720_RouteList"));
  EXPECT_EQ(E2eListedRoutes(wizard),
            (std::vector<std::string>{"10.50.0.0/255.255.0.0", "172.20.5.0/255.255.255.0"}));
  wizard.Shot("routes-of-the-tariff");
  ASSERT_TRUE(ClickListButton(wizard, "_Del"));
  ASSERT_TRUE(ClickListButton(wizard, "_Del"));
  EXPECT_TRUE(E2eListedRoutes(wizard).empty());
  ASSERT_TRUE(ClickListButton(wizard, "_Add"));
  ASSERT_TRUE(E2eOnPage(wizard, "R720_Route"));
  auto* network = E2eNewest<CEditIPAddr>(wizard, "edWAN_SROUTE_IP");
  auto* mask = E2eNewest<CEditIPAddr>(wizard, "edWAN_SROUTE_MASK");
  ASSERT_TRUE(network && mask) << "the route page shows the network and the mask";
  network->SetText("10.0.0.0");
  mask->SetText("255.0.0.0");
  wizard.Shot("route");
  ASSERT_TRUE(wizard.Press("OK"));
  ASSERT_TRUE(E2eOnPage(wizard, "R720_RouteList"));
  EXPECT_EQ(E2eListedRoutes(wizard), (std::vector<std::string>{"10.0.0.0/255.0.0.0"}));
  wizard.Shot("routes");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "R720_LoginPassword"));
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  wizard.Shot("login");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion"));
  wizard.Shot("reset-question");
  E2eExpectPageSays(wizard, {"сбрасывает роутер", "R-720W", "сеть Wi-Fi (имя и ключ)",
                             "пароль устройства", "правила перенаправления портов"});
  EXPECT_EQ(E2eCount(device.Lines(), "sys reset"), 0) << "nothing is reset before the answer";
}

TEST(RouterFamilies, TheResetR720GetsItsWanWrittenAndChecked) {
  NETLAB_REQUIRE_LAB();
  E2eWalk walk(kModel, E2ePcWithMac(kPcMac));
  const std::string before = E2ePcState(walk.lab);
  const auto started = std::chrono::steady_clock::now();
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheResetQuestion(wizard, walk.device);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "R720_InternetDone", kChainMs)) << "; the log:\n"
                                                                  << wizard.ReadFile("LOG.TXT");
    wizard.Shot("result");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "R720_Reset"), "R720_InternetInit");
    EXPECT_EQ(E2eStepAfter(steps, "R720_InternetInit"), "R720_WanLink");
    EXPECT_EQ(E2eStepAfter(steps, "R720_WanLink"), "R720_WanClone") << "the link names ON";
    EXPECT_EQ(E2eStepAfter(steps, "R720_WanClone"), "R720_InternetSetup");
    EXPECT_EQ(E2eStepAfter(steps, "R720_InternetSetup"), "R720_InternetCheck");
    EXPECT_EQ(E2eStepAfter(steps, "R720_ResetQuestion"), "R720_Reset");
    EXPECT_EQ(E2eStepAfter(steps, "R720_InternetCheck"), "R720_InternetDone")
        << "the check names InternetConnectionSuccess";
    // The reset is said, not hidden: the Wi-Fi and the device password are the factory ones,
    // and the Wi-Fi line is offered.
    E2eExpectPageSays(wizard, {"Интернет работает", "сбросил роутер",
                               "сеть Wi-Fi и пароль устройства в роутере заводские"});
    // What was written: the account and the route typed.
    E2eExpectPageSays(
        wizard, {"Имя пользователя:", "alice", "Статические маршруты:", "10.0.0.0/255.0.0.0"});
    const QString page = wizard.Main().Browser()->toPlainText();
    for (const char* absent : {"не меняла", "каналы"})
      EXPECT_FALSE(page.contains(QString::fromUtf8(absent))) << absent;
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->RouteGate, "10.64.0.1");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(log.find("Pa55-word"), std::string::npos) << "the password in the log";
    EXPECT_EQ(wizard.ReadFile("html/tmp.htm").find("Pa55-word"), std::string::npos)
        << "the password on the result page";
    ASSERT_TRUE(wizard.Press("WIFI")) << "the result page offers the Wi-Fi line";
    ASSERT_TRUE(E2eOnPage(wizard, "R720_WlanSettings", kChainMs));
    wizard.Exit();
  });
  std::cout << "The R-720W Internet walk took " << SecondsSince(started) << " s\n";
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC is as it was after the exit";

  const std::vector<std::string> lines = walk.device.Lines();
  // The link, then the PC's MAC cloned and the WAN restarted.
  EXPECT_EQ(E2eMissingInOrder(
                lines, {"wan link status", "wan clone ?", std::string("wan clone ") + kPcMacDigits,
                        "reload wan", "ip route sroute clearall"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, kSetUpLines), "") << E2eListing(lines);
  // The state watched until connected, then the router named.
  EXPECT_EQ(E2eMissingInOrder(lines, {"reload", "wan link status", "wan protocol status",
                                      "wan protocol status", "sys hostname R-720W"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1"), 1);
  EXPECT_EQ(E2eCount(lines, "sys hostname R-720W"), 1);
}

// The sample R-720W's profile with a static route of its own in its route table, written to
// `dir`; the path.
std::string ProfileWithOwnRoute(const QTemporaryDir& dir) {
  return E2eProfileVariant(
      kModel,
      {{"own-routes =\n",
        "own-routes = \"\\r\\n10.9.0.0        192.168.1.254   255.255.0.0     UG     br0\"\n"}},
      dir.filePath("r720-with-a-route.profile").toStdString());
}

// A router that holds a static route of its own: after the reset question a page names it, the
// router not yet reset; on NEXT the reset erases it, and the result page names it as removed
// beside the route written.
TEST(RouterFamilies, TheR720sOwnRouteIsNamedBeforeTheResetErasesIt) {
  NETLAB_REQUIRE_LAB();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  E2eWalk walk(E2eWalk::Profile{ProfileWithOwnRoute(dir)}, E2ePcWithMac(kPcMac));
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheResetQuestion(wizard, walk.device);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetRoutes", kChainMs));
    E2eExpectPageSays(wizard, {"10.9.0.0/255.255.0.0 через 192.168.1.254",
                               "Сброс к заводским настройкам удаляет их", "Далее", "Меню"});
    wizard.Shot("router-routes");
    EXPECT_EQ(E2eCount(walk.device.Lines(), "sys reset"), 0) << "nothing reset before the page";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_InternetDone", kChainMs)) << "; the log:\n"
                                                                  << wizard.ReadFile("LOG.TXT");
    wizard.Shot("result");
    E2eExpectPageSays(wizard, {"10.0.0.0/255.0.0.0",
                               "прежние удалены: 10.9.0.0/255.255.0.0 через 192.168.1.254"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "sys reset"), 1) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip route status", "sys reset", "ip route sroute clearall",
                                      "ip route sroute add 10.0.0.0 255.0.0.0 10.64.0.1"}),
            "")
      << E2eListing(lines);
}

// BACK on the page that names the router's own route leads to the reset question, nothing reset,
// and on to the login page with what was typed there.
TEST(RouterFamilies, TheR720sRoutesPageLeadsBackToTheResetQuestion) {
  NETLAB_REQUIRE_LAB();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  E2eWalk walk(E2eWalk::Profile{ProfileWithOwnRoute(dir)}, E2ePcWithMac(kPcMac));
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheResetQuestion(wizard, walk.device);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetRoutes", kChainMs));
    E2eExpectPageSays(wizard, {"10.9.0.0/255.255.0.0 через 192.168.1.254"});
    ASSERT_TRUE(wizard.Back()) << "the routes page has BACK";
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion"));
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_LoginPassword"));
    auto* login = E2eOn<QLineEdit>(wizard, "edLOGIN");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text().toStdString(), "alice");
    wizard.Exit();
  });
  EXPECT_EQ(E2eCount(walk.device.Lines(), "sys reset"), 0) << E2eListing(walk.device.Lines());
}

// "No" to the reset: the router is left as it was and the wizard goes back to the main menu.
TEST(RouterFamilies, TheR720IsLeftUntouchedWhenTheResetIsDeclined) {
  NETLAB_REQUIRE_LAB();
  E2eWalk walk(kModel, E2ePcWithMac(kPcMac));
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheResetQuestion(wizard, walk.device);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eOnPage(wizard, "Main_Menu_WanWifi"));
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "R720_Reset"), 0);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  for (const char* line : {"sys reset", "wan clone ?", "reload"})
    EXPECT_EQ(E2eCount(lines, line), 0) << line << "\n" << E2eListing(lines);
}

// A second set-up from the menu: the provider page keeps the tariff set up before, BACK on the
// reset question leads to the page before it, and the router gets that tariff's PPPoE account
// again, never another tariff's.
TEST(RouterFamilies, ASecondR720SetUpFromTheMenuKeepsItsTariff) {
  NETLAB_REQUIRE_LAB();
  E2eWalk walk(kModel, E2ePcWithMac(kPcMac));
  std::size_t firstPass = 0;
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    WalkToTheResetQuestion(wizard, walk.device);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Back()) << "the reset question has BACK";
    ASSERT_TRUE(E2eOnPage(wizard, "R720_LoginPassword"));
    EXPECT_EQ(E2eCount(walk.device.Lines(), "sys reset"), 0);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_InternetDone", kChainMs));
    firstPass = walk.device.Lines().size();

    ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", E2eStep("R720_Provider")));
    auto* tariff = qobject_cast<QComboBox*>(wizard.Field("cbTARIF"));
    ASSERT_NE(tariff, nullptr);
    EXPECT_EQ(tariff->currentText().toStdString(), "Телефония+Интернет");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_RouteList"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_LoginPassword"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_InternetDone", kChainMs)) << "; the log:\n"
                                                                  << wizard.ReadFile("LOG.TXT");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  ASSERT_GT(lines.size(), firstPass);
  const std::vector<std::string> second(lines.begin() + static_cast<long>(firstPass), lines.end());
  EXPECT_EQ(E2eMissingInOrder(second, {"sys reset", "wan protocol pppoe alice Pa55-word 1 0 0 "}),
            "")
      << E2eListing(second);
  for (const std::string& line : second)
    EXPECT_EQ(line.find("wan protocol pptp"), std::string::npos) << E2eListing(second);
}

// The Wi-Fi line: the survey read, the page with a network name and key typed, and the settings
// written on the channel the survey leaves freest. The menu's Wi-Fi line leads there, and so does
// the device password line when the user keeps the password.
class R720Wifi : public ::testing::TestWithParam<const char*> {};

TEST_P(R720Wifi, IsWrittenOnItsChosenChannel) {
  NETLAB_REQUIRE_LAB();
  const std::string entry = GetParam();
  E2eWalk walk(kModel);
  const auto started = std::chrono::steady_clock::now();
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard.PageId(), E2eStep("Main_Menu_WanWifi"))
        << "the screen shows " << wizard.PageName();
    wizard.Shot("menu");
    if (entry == "Password") {
      ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
      ASSERT_TRUE(E2eOnPage(wizard, "DevicePass"));
      ASSERT_TRUE(wizard.Press("SKIP"));
    } else {
      ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
    }
    ASSERT_TRUE(E2eOnPage(wizard, "R720_WlanSettings", kChainMs));
    wizard.Fill("edNAME_WLAN", "R720-home");
    // A key of 7 characters is no WPA key: NEXT holds it back on the page.
    wizard.Fill("edWLAN_KEY", "1234567");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "R720_WlanSettings"));
    wizard.Fill("edWLAN_KEY", "R720-wifi-key");
    wizard.Shot("wifi-settings");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanDone", kChainMs)) << "; the log:\n"
                                                         << wizard.ReadFile("LOG.TXT");
    wizard.Shot("wifi-done");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "R720_WlanInit"), "R720_WlanSettings");
    EXPECT_EQ(E2eStepAfter(steps, "R720_WlanSetup"), "WlanDone");
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find("R720-wifi-key"), std::string::npos);
    wizard.Exit();
  });
  std::cout << "The R-720W Wi-Fi walk from " << entry << " took " << SecondsSince(started)
            << " s\n";
  const std::vector<std::string> lines = walk.device.Lines();
  // The typed network and key with the sample's own security (WPA), on the
  // channel the survey leaves freest.
  EXPECT_EQ(E2eCount(lines, "wlan wpa 1234567"), 0) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {"wlan survey", "sys opmode 0", "wlan essid R720-home",
                                      "wlan wpa R720-wifi-key",
                                      "wlan chid " + std::to_string(TBestChannel::Choose(kSurvey)),
                                      "wlan active on", "reload"}),
            "")
      << E2eListing(lines);
}

// "Выключить Wi-Fi" asks first on a page of its own (NEXT waits for its box, "Меню" on the
// settings page leads back), then switches the radio off: no Wi-Fi settings are written.
TEST(R720WifiOff, IsAskedFirstAndSwitchesOnlyTheRadioOff) {
  NETLAB_REQUIRE_LAB();
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Wi-Fi"));
    ASSERT_TRUE(E2eOnPage(wizard, "R720_WlanSettings", kChainMs));
    ASSERT_NE(wizard.Button("MENU"), nullptr) << "the page leads back to the menu";
    ASSERT_TRUE(wizard.Press("WLAN_OFF"));
    ASSERT_TRUE(E2eOnPage(wizard, "R720_WlanOff"));
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    EXPECT_FALSE(wizard.Button("NEXT")->isEnabled()) << "nothing switched off unasked";
    wizard.Tick("cbWLAN", true);
    wizard.Shot("wifi-off");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WlanOffDone", kChainMs)) << "; the log:\n"
                                                            << wizard.ReadFile("LOG.TXT");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"wlan active off", "reload bridge"}), "")
      << E2eListing(lines);
  for (const char* line : {"wlan essid", "wlan wpa", "wlan active on"})
    for (const std::string& sent : lines) EXPECT_NE(sent.rfind(line, 0), 0u) << sent;
}

INSTANTIATE_TEST_SUITE_P(RouterFamilies, R720Wifi, ::testing::Values("WifiLine", "Password"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace line720_walk
