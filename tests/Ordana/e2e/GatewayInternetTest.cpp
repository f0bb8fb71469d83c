// The VoIP gateway's own Internet line, from the main menu to the result page: the gateway's
// mode (a bridge is taken back to router mode), the operator with the codec and fax pages, the
// provider's tariff with its port grid or login, then the gateway's Internet set-up over its
// console, the check of its WAN address against its LAN, and the Internet check. The sample
// R-5301VL-Q1 in the lab's device namespace.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextBrowser>
#include <QRadioButton>
#include <QTemporaryDir>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace gateway_internet_walk {

using netlab::NetLab;

namespace {

constexpr const char* kGateway = "R-5301VL-Q1";
// The sample gateway starting as a bridge, and one whose WAN address lies in its LAN network.
constexpr const char* kBridgedGateway = "R-5301VL-Q1-bridge";
constexpr const char* kWanInLanGateway = "R-5301VL-Q1-wan-in-lan";

// Leaving bridge mode, clearing the route slots, the state poll and the pings: minutes of the
// wizard's time, seconds on the scaled clock.
constexpr int kChainMs = 180000;

// Example ISP's PPPoE tariff with two static routes, and the console texts of the sample gateway
// (data/models/R-5301VL-Q1.xml) that its set-up sends.
const char* const kPppoeTariff = "Телефония+Интернет";
constexpr const char* kOpMode = "sys opmode disp";
constexpr const char* kSetRouter = "sys opmode router";
constexpr const char* kCloneDisp = "wan spoofmac disp";
constexpr const char* kCable = "sys ethctl disp enet1";
constexpr const char* kRouteLoad = "ip route load";
constexpr const char* kRouteName = "ip route name";
constexpr const char* kRouteOff = "ip route active no";
constexpr const char* kRouteOn = "ip route active yes";
constexpr const char* kRouteDest = "ip route dest";
constexpr const char* kRouteSave = "ip route save";
constexpr const char* kRouteGate = "ip route status";
constexpr const char* kWanLoad = "wan ether load";
constexpr const char* kWanDynamic = "wan ether wanip dynamic";
constexpr const char* kWanSave = "wan ether save";
constexpr const char* kPppUser = "wan ether ppp user";
constexpr const char* kPppPass = "wan ether ppp password";
// The script's lines before the account: the DNS relay and the servers from the provider, the
// WAN loaded and kept up, PPPoE on a dynamic address.
const std::vector<std::string> kScriptHead = {"ip dns lan relay on",
                                              "ip dns lan save",
                                              "ip dns server auto 1",
                                              "ip dns server auto 2",
                                              kWanLoad,
                                              "wan nailedup load",
                                              "wan nailedup active yes",
                                              "wan nailedup save",
                                              "wan ether encap pppoe",
                                              kWanDynamic};
// The tariff's routes as written: the slot, and the network through the provider's gateway that
// the gateway's route list showed.
const std::vector<std::pair<std::string, std::string>> kRoutesWritten = {
    {"2", "10.50.0.0/16 10.20.0.1"}, {"3", "172.20.5.0/24 10.20.0.1"}};

constexpr const char* kLogin = "alice";
// Angle brackets are no placeholder in a typed value: they reach the gateway as typed.
constexpr const char* kPassword = "Pa55<x>word";

class GatewayInternet : public E2eWalkTest {
 protected:
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }
};

// The last lines of a text, and of the wizard's log, for a failure message.
std::string Tail(const std::string& text) {
  std::size_t at = text.size();
  for (int lines = 0; lines < 40 && at > 0 && at != std::string::npos; ++lines)
    at = text.rfind('\n', at - 1);
  return at == std::string::npos ? text : text.substr(at);
}
std::string LogTail(E2eWizard& wizard) { return Tail(wizard.ReadFile("LOG.TXT")); }

// The gateway's result page after the set-up and its check; a failure shows the ends of the log
// and of the device's journal.
::testing::AssertionResult OnTheDonePage(E2eWizard& wizard, E2eWalk& walk) {
  ::testing::AssertionResult on = E2eOnPage(wizard, "GwInet_Done", kChainMs);
  if (!on)
    on << "; the log ends:\n"
       << LogTail(wizard) << "\nthe device's journal ends:\n"
       << Tail(walk.device.Journal());
  return on;
}

// From the provider page: the PPPoE tariff with two static routes of Example ISP, its login page
// filled and left; the chain then sets the gateway up and checks the Internet.
void ChooseThePppoeTariffAndLogIn(E2eWizard& wizard) {
  E2eChooseTheTariff(wizard, kPppoeTariff);
  wizard.Shot("provider");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Login"));
  wizard.Fill("edLOGIN", kLogin);
  wizard.Fill("edPASSWORD", kPassword);
  wizard.Shot("login");
  ASSERT_TRUE(wizard.Next());
}

// The gateway's Internet line with the Internet check's test hosts on the gateway: up to the
// provider page, then the PPPoE tariff and its login; the chain then sets the gateway up.
void WalkThroughThePppoeLogin(E2eWizard& wizard) {
  E2eTestHostsAreTheDevice(wizard);
  E2eWalkToTheGatewayProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ChooseThePppoeTariffAndLogIn(wizard);
}

// What a bridged gateway receives from the Internet line, in this order: the mode read and left,
// after the reboot as a router the clone MAC and the cable, the 25 route slots cleared, the
// provider's gateway learned on a dynamic WAN, the script, the access rules; then the check.
std::vector<std::string> BridgeToPppoeLines() {
  std::vector<std::string> lines = {kOpMode, kSetRouter, kCloneDisp, kCable};
  for (int slot = 1; slot <= 25; ++slot) {
    lines.push_back(std::string(kRouteLoad) + " " + std::to_string(slot));
    lines.push_back(kRouteOff);
    lines.push_back(kRouteSave);
  }
  for (const char* line : {kRouteGate, kWanLoad, kWanDynamic, kWanSave, kRouteGate, kRouteGate})
    lines.push_back(line);
  for (const std::string& line : kScriptHead) lines.push_back(line);
  lines.push_back(std::string(kPppUser) + " " + kLogin);
  lines.push_back(std::string(kPppPass) + " " + kPassword);
  lines.push_back(kWanSave);
  for (const auto& [slot, dest] : kRoutesWritten) {
    lines.push_back(std::string(kRouteLoad) + " " + slot);
    lines.push_back(std::string(kRouteName) + " " + slot);
    lines.push_back(kRouteOn);
    lines.push_back(std::string(kRouteDest) + " " + dest);
    lines.push_back(kRouteSave);
  }
  for (const char* line :
       {"ip alg disable ALG_FTP", "ip alg disable ALG_H323", "ip alg disable ALG_SIP",
        "ip nat session 1024", "sys rmtmgmt load", "sys rmtmgmt telnet 2", "sys rmtmgmt ftp 2",
        "sys rmtmgmt www 2", "sys rmtmgmt icmp 0", "sys rmtmgmt sntp 2", "sys rmtmgmt dns 2",
        "sys rmtmgmt save", "sys netbios filter on",
        // the check: the cable, the WAN DHCP client, the state polled until connected
        "sys ethctl disp enet1", "ip dhcp enif1 status", "wan status", "wan status"})
    lines.push_back(line);
  return lines;
}

TEST_F(GatewayInternet, ABridgedGatewayIsTakenBackToRouterModeAndGetsItsPppoeConnection) {
  E2eWalk walk(kBridgedGateway);
  walk.Run([&](E2eWizard& wizard) {
    // The Internet check's test hosts: the gateway, which answers a ping.
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));

    // The gateway answers as a bridge: the page offers to keep it or to take it back.
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_ModeChoice"));
    auto* bridge = E2eOn<QRadioButton>(wizard, "rbVOG_rbBridge");
    auto* router = E2eOn<QRadioButton>(wizard, "rbVOG_rbRouter");
    ASSERT_TRUE(bridge && router);
    EXPECT_TRUE(bridge->isChecked()) << "the mode the gateway reported";
    EXPECT_TRUE(E2ePageShowsLabel(wizard,
                                  "Сейчас шлюз работает в режиме моста. Переход в режим "
                                  "маршрутизатора перезагрузит шлюз."));
    wizard.Shot("mode");
    router->click();
    ASSERT_TRUE(wizard.Next());

    // An operator with a STUN server: the codec page, then the fax question.
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_SipProvider"));
    wizard.Choose("cbPROVIDER_SIP", "Example SIP");
    wizard.Shot("operator");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Codec"));
    auto* g729 = E2eOn<QRadioButton>(wizard, "rbG729");
    ASSERT_NE(g729, nullptr);
    EXPECT_TRUE(g729->isChecked()) << "a set-up starts with G.729 first";
    wizard.Shot("codec");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Fax"));
    wizard.Tick("cbFAX", true);
    wizard.Shot("fax");
    ASSERT_TRUE(wizard.Next());

    // An ADSL tariff shows the gateway's ports; back to choose the PPPoE tariff instead.
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Provider"));
    E2eChooseTheTariff(wizard, "Базовый + ТВ");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Ports"));
    wizard.Shot("ports");
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Provider"));
    ChooseThePppoeTariffAndLogIn(wizard);
    if (HasFatalFailure()) return;

    ASSERT_TRUE(OnTheDonePage(wizard, walk));
    wizard.Shot("result");
    // The address, mask and DNS servers the gateway's WAN DHCP client reported.
    E2eExpectPageSays(wizard, {"Интернет работает", kGateway, "10.0.0.5", "255.255.255.0",
                               "10.0.0.53", "10.0.0.54", kLogin,
                               "Мастер вывел шлюз из режима моста: теперь шлюз работает как "
                               "маршрутизатор и сам устанавливает подключение к Интернету."});
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->BridgeMode, 0) << "a router again";
    EXPECT_EQ(::Setup->SipCodecChoice, 0);
    EXPECT_TRUE(::Setup->FaxMode);
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "GwInet_WanStatus"), "GwInet_Check")
        << "the WAN state reads connected: 1";
    EXPECT_EQ(E2eStepAfter(steps, "GwInet_Check"), "GwInet_Done")
        << "the check names InternetConnectionSuccess";
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "the PPP password in the log";
    EXPECT_NE(log.find("WAN states 031"), std::string::npos)
        << "the state polls: refused, then connected";
    wizard.Exit();
  });

  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, BridgeToPppoeLines()), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, kSetRouter), 1) << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, std::string(kPppPass) + " " + kPassword), 1)
      << "the password is one console line, sent once";
  EXPECT_NE(walk.device.Journal().find("reboot"), std::string::npos)
      << "router mode after a reboot";
  // The console's idle time: six minutes in the seconds the gateway says it counts in.
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys stdio", "sys stdio 360"}), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "sys stdio 6"), 0) << E2eListing(lines);
}

// The sample gateway reads "login refused" at its first look: the page that says it is not
// connected yet names that in the user's words with the step to take, BACK leads to the login
// page with what was typed, and NEXT there writes the account again and reaches the result.
TEST_F(GatewayInternet, ALoginRefusedLeadsBackToTheLoginPage) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    WalkThroughThePppoeLogin(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_WanNotConnected", kChainMs)) << LogTail(wizard);
    E2eExpectPageSays(wizard,
                      {"Провайдер не принял имя пользователя или пароль.",
                       "Что делать: нажмите «Назад» и проверьте имя пользователя и пароль"});
    const QString page = wizard.Main().Browser()->toPlainText();
    EXPECT_FALSE(page.contains("WAN state")) << "the user's words, not the gateway's\n"
                                             << page.toStdString();
    wizard.Shot("login-refused");
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_Login"));
    auto* login = E2eOn<QLineEdit>(wizard, "edLOGIN");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text().toStdString(), kLogin) << "the login typed before";
    wizard.Shot("login-again");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(OnTheDonePage(wizard, walk));
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "GwInet_WanNotConnected"), "GwInet_AccountAgain");
    EXPECT_EQ(E2eStepAfter(steps, "GwInet_AccountAgain"), "GwInet_Login");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, std::string(kPppUser) + " " + kLogin), 2)
      << "the account written again after BACK\n"
      << E2eListing(lines);
}

// The sample gateway's profile with a static route of its own in a route slot and its WAN state
// reading connected at the first look (as the bridged sample's), written to `dir`; the path.
std::string ProfileWithOwnRoute(const QTemporaryDir& dir) {
  return E2eProfileVariant(
      kGateway,
      {{"wan-status = polled\n", "wan-status = connected-once\n"},
       {"own-routes =\n",
        "own-routes = \"\\r\\n10.9.0.0        00 16  br0        192.168.1.254   2      041b\"\n"}},
      dir.filePath("gateway-with-a-route.profile").toStdString());
}

// A gateway that holds a static route of its own in a slot: a page names it before the set-up,
// no slot cleared yet; on NEXT the set-up clears the slots, and the result page names the route
// as removed beside the tariff's routes written.
TEST_F(GatewayInternet, TheGatewaysOwnRouteIsNamedBeforeItsSlotsAreCleared) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  E2eWalk walk(E2eWalk::Profile{ProfileWithOwnRoute(dir)});
  walk.Run([&](E2eWizard& wizard) {
    WalkThroughThePppoeLogin(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_RouterRoutes", kChainMs)) << LogTail(wizard);
    E2eExpectPageSays(wizard, {"10.9.0.0/255.255.0.0 через 192.168.1.254", "25", "Далее", "Меню"});
    wizard.Shot("gateway-routes");
    EXPECT_EQ(E2eCount(walk.device.Lines(), kRouteOff), 0) << "no slot cleared before the page";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(OnTheDonePage(wizard, walk));
    wizard.Shot("result-routes");
    E2eExpectPageSays(wizard, {"10.50.0.0/255.255.0.0", "172.20.5.0/255.255.255.0",
                               "прежние удалены: 10.9.0.0/255.255.0.0 через 192.168.1.254"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, kRouteOff), 25) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {kRouteGate, std::string(kRouteLoad) + " 1", kRouteOff,
                                      std::string(kRouteLoad) + " 25", kRouteOff}),
            "")
      << E2eListing(lines);
}

TEST_F(GatewayInternet, AWanAddressInsideTheLanMovesTheLanSubnetAndThePcFollows) {
  netlab::LabOptions options;
  options.pcAddress = "";  // pc0 takes its address from the gateway's DHCP server
  E2eWalk walk(kWanInLanGateway, options);
  // The lease renewal finds the PC's DHCP client through the state folder.
  E2eStartPcDhcpClient(walk.lab);
  ASSERT_FALSE(HasFailure());

  walk.Run([&](E2eWizard& wizard) {
    // The gateway at its new address answers the check's pings.
    wizard.SetSetting("REACH", "HOME_SITE", "192.168.3.1");
    wizard.SetSetting("REACH", "QUERY_HOST", "192.168.3.1");
    E2eWalkToTheGatewayProvider(wizard);
    if (HasFatalFailure()) return;
    ChooseThePppoeTariffAndLogIn(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(OnTheDonePage(wizard, walk));
    wizard.Shot("result-moved");
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->IP, "192.168.3.1");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "GwInet_WanStatus"), "GwInet_Check")
        << "the state read after the move names 1";
    EXPECT_EQ(std::count(wizard.messages.begin(), wizard.messages.end(),
                         QString::fromUtf8("Не могу найти свободную подсеть!")),
              0);
    wizard.Exit();
  });

  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan status", "ip lanAddress 192.168.2.1 255.255.255.0",
                                      "ip lanAddress 192.168.3.1 255.255.255.0", "wan status",
                                      "sys ethctl disp enet1", "ip dhcp enif1 status"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "ip lanAddress 192.168.3.1 255.255.255.0"), 1) << E2eListing(lines);
  const std::string journal = walk.device.Journal();
  EXPECT_NE(journal.find("moved to 192.168.3.1/24"), std::string::npos) << journal;
  // The status read after the move comes from the PC's renewed address in the new network.
  const auto moved = journal.find("moved to 192.168.3.1/24");
  EXPECT_NE(journal.find("open 192.168.3.", moved), std::string::npos) << journal;

  // The PC holds its renewed lease and the routes of it, nothing the wizard added.
  const std::string addresses = walk.lab.IpInPc({"-4", "-o", "address", "show"});
  EXPECT_NE(addresses.find("inet 192.168.3."), std::string::npos) << addresses;
  EXPECT_EQ(addresses.find("192.168.1."), std::string::npos) << addresses;
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), '\n'), 2) << "lo and pc0\n" << addresses;
  const std::string routes = walk.lab.IpInPc({"-4", "route", "show"});
  std::istringstream routeLines(routes);
  int count = 0;
  for (std::string route; std::getline(routeLines, route); ++count)
    EXPECT_TRUE(route.rfind("default via 192.168.3.1 dev pc0 proto dhcp", 0) == 0 ||
                route.rfind("192.168.3.0/24 dev pc0 proto kernel", 0) == 0)
        << "a route beyond the lease: " << route;
  EXPECT_EQ(count, 2) << routes;
}

}  // namespace

}  // namespace gateway_internet_walk
