// The manual Internet connection of the routers with a set-up of their own: the user ticks the
// manual box on the provider page, picks the connection kind, types its values, and the family's
// own set-up writes them and its check names the outcome. The Ethernet router (VRX724W EE) with a
// typed PPPoE account from the main Internet line, the R-720W with a typed static address from
// its own line. Each sample device in the lab's device namespace; the Internet check's test hosts
// are the device, which answers a ping.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QRadioButton>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace manual_internet_walk {

using netlab::NetLab;

namespace {

// The set-ups' waits and the checks' polls: minutes of the wizard's time, seconds on the scaled
// clock.
constexpr int kChainMs = 240000;

constexpr const char* kUser = "carol";
// A "$" would split a model's command in two: in a typed value it stays in its line.
constexpr const char* kPassword = "Pp$-7seCret";
constexpr const char* kService = "home-isp";
constexpr const char* kServer = "vpn.example.net";

using ManualInternet = E2eWalkTest;

// From a provider page: the manual box ticked, on to the kind menu.
void TickManualToTheKindMenu(E2eWizard& wizard, int32_t menu = E2eStep("ManualWan_Kind")) {
  wizard.Tick("cbMANUAL", true);
  wizard.Shot("provider-manual");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(menu)) << "the screen shows " << wizard.PageName();
  wizard.Shot("kind");
}

// Picks an item of this page's list by its position.
void PickItem(E2eWizard& wizard, const QString& list, int item) {
  auto* box = E2eNewest<QComboBox>(wizard, list);
  ASSERT_NE(box, nullptr) << list.toStdString();
  ASSERT_LT(item, box->count()) << list.toStdString();
  box->setCurrentIndex(item);
}

// Waits for the family line's result page and checks the steps that led to it: each named step
// was followed by the one given (an action by the target of the outcome it named).
void ReachTheResult(E2eWizard& wizard, int32_t page,
                    const std::vector<std::pair<std::string, std::string>>& followedBy) {
  ASSERT_TRUE(wizard.WaitForPage(page, kChainMs))
      << "the screen shows " << wizard.PageName() << "; the log:\n"
      << wizard.ReadFile("LOG.TXT");
  wizard.Shot("result");
  const std::vector<std::string> steps = E2eStepsRun(wizard);
  for (const auto& [step, next] : followedBy)
    EXPECT_EQ(E2eStepAfter(steps, step), next) << "after " << step;
}

// Picks the kind on the kind menu and fills its account page with these values (by edit name);
// NEXT leaves it.
void TypeTheAccount(E2eWizard& wizard, const std::string& kind, int32_t page,
                    const std::vector<std::pair<QString, QString>>& values) {
  ASSERT_TRUE(wizard.ChooseMenuItem(kind));
  ASSERT_TRUE(wizard.WaitForPage(page)) << "the screen shows " << wizard.PageName();
  for (const auto& [name, text] : values) wizard.Fill(name, text);
  wizard.Shot(QString::fromStdString(kind).toLower());
}

// The address page on the contract's fixed address (the gateway left out when empty) and its
// DNS server.
void TypeTheContractAddress(E2eWizard& wizard, const QString& gateway) {
  ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_Address"));
  auto* manual = E2eNewest<QRadioButton>(wizard, "rbWAN_WLAN_IP2");
  ASSERT_NE(manual, nullptr);
  manual->click();
  E2eTypeAddress(wizard, "edWAN_WLAN_IP", "203.0.113.10");
  E2eTypeAddress(wizard, "edWAN_WLAN_MASK", "255.255.255.248");
  if (!gateway.isEmpty()) E2eTypeAddress(wizard, "edWAN_WLAN_GATE", gateway);
  E2eTypeAddress(wizard, "edWAN_WLAN_DNS1", "198.51.100.53");
  wizard.Shot("address");
}

// The route list: these routes (network, mask) added on the route page, then NEXT.
void TypeTheRoutesAndGoOn(E2eWizard& wizard,
                          const std::vector<std::pair<QString, QString>>& routes = {}) {
  ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_RouteList"));
  for (const auto& [network, mask] : routes) {
    auto* add = E2eNewest<QAbstractButton>(wizard, "_Add");
    ASSERT_TRUE(add && add->isEnabled()) << "the list's Add button";
    add->click();
    ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_Route"));
    E2eTypeAddress(wizard, "edWAN_SROUTE_IP", network);
    E2eTypeAddress(wizard, "edWAN_SROUTE_MASK", mask);
    wizard.Shot("route");
    ASSERT_TRUE(wizard.Press("OK"));
    ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_RouteList"));
  }
  wizard.Shot("routes");
  ASSERT_TRUE(wizard.Next());
}

void ExpectNoPasswordIn(E2eWizard& wizard, const QString& file) {
  const std::string text = wizard.ReadFile(file);
  EXPECT_FALSE(text.empty()) << file.toStdString();
  EXPECT_EQ(text.find(kPassword), std::string::npos) << "the password in " << file.toStdString();
}

TEST_F(ManualInternet, TheEthernetRouterGetsTheTypedPppoeAccount) {
  E2eWalk walk("VRX724W EE", E2ePcWithMac("02:52:4c:00:38:20"));
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheProvider(wizard);
    if (HasFatalFailure()) return;
    TickManualToTheKindMenu(wizard);
    if (HasFatalFailure()) return;
    TypeTheAccount(wizard, "PPPoE", E2eStep("ManualWan_Pppoe"),
                   {{"edWAN_WLAN_USER", kUser},
                    {"edWAN_WLAN_PASS", kPassword},
                    {"edWAN_WLAN_PASS2", kPassword}});
    if (HasFatalFailure()) return;
    wizard.Tick("cbWAN_WLAN_SERVICE_NAME", true);
    wizard.Fill("edWAN_WLAN_SERVICE_NAME", kService);
    ASSERT_TRUE(wizard.Next());

    // The address as the provider gives it.
    ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_Address"));
    auto* automatic = E2eNewest<QRadioButton>(wizard, "rbWAN_WLAN_IP1");
    ASSERT_NE(automatic, nullptr);
    automatic->click();
    wizard.Shot("address");
    ASSERT_TRUE(wizard.Next());
    // A route to the provider's network, through the gateway the router learns.
    TypeTheRoutesAndGoOn(wizard, {{"10.0.0.0", "255.0.0.0"}});
    if (HasFatalFailure()) return;

    ASSERT_TRUE(E2eWaitUntil(
        [&] {
          return wizard.PageId() == E2eStep("Eth_MacChoice") ||
                 wizard.PageId() == E2eStep("Eth_MacChoiceCurrent");
        },
        kChainMs))
        << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(wizard.ChooseMenuItem("PC"));
    // The set-up names Next, the check InternetConnectionSuccess.
    ReachTheResult(wizard, E2eStep("Eth_InternetConnectionSuccess"),
                   {{"ManualWan_AddressCheck", "ManualWan_RouteList"},
                    {"ManualWan_RouteSave", "ManualWan_RouteList"},
                    {"ManualWan_Family", "Eth_IsNeedCloneMac"},
                    {"Eth_Setup", "Eth_CheckInternet"},
                    {"Eth_CheckInternet", "Eth_InternetConnectionSuccess"}});
    if (HasFatalFailure()) return;
    E2eExpectPageSays(wizard, {"Интернет работает", "VRX724W EE", kUser, "02:52:4C:00:38:20"});
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->ManualMode);
    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterSuccess>1</MasterSuccess>"), std::string::npos) << stat;
    ExpectNoPasswordIn(wizard, "LOG.TXT");
    ExpectNoPasswordIn(wizard, "html/tmp.htm");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  // The typed account, its service name and the safe (CHAP) login reach the router, on an
  // address the provider gives.
  const std::string account = std::string("wan proto pppoe dhcp user ") + kUser + " password " +
                              kPassword + " auth 1 mppe 0 service 1 " + kService;
  EXPECT_EQ(
      E2eMissingInOrder(lines, {"wan clone 02524C003820", "ip route flush static", "wan ip dhcp",
                                "ip dns auto", "ip route add 10.0.0.0 255.0.0.0 10.20.30.1",
                                account, "ip nat on", "sys reload", "wan link", "wan state"}),
      "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, account), 1) << E2eListing(lines);
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's changes are rolled back at exit";
}

TEST_F(ManualInternet, TheR720GetsTheTypedStaticAddress) {
  E2eWalk walk("R-720W", E2ePcWithMac("02:52:4c:00:38:21"));
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard.PageId(), E2eStep("Main_Menu_WanWifi"))
        << "the screen shows " << wizard.PageName();
    ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
    ASSERT_TRUE(E2eOnPage(wizard, "R720_Provider"));
    // The R-720W's kind menu: the kinds the model takes (no L2TP).
    TickManualToTheKindMenu(wizard, E2eStep("ManualWan_R720Kind"));
    if (HasFatalFailure()) return;
    // The kind without a login goes straight to the address page.
    ASSERT_TRUE(wizard.ChooseMenuItem("IP"));
    // A gateway left out sends the user back to the page, which says why.
    TypeTheContractAddress(wizard, "");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eWaitUntil([&] {
      return wizard.PageId() == E2eStep("ManualWan_Address") && ::Setup && ::Setup->WanIpValid;
    })) << "the screen shows "
        << wizard.PageName();
    E2eTypeAddress(wizard, "edWAN_WLAN_GATE", "203.0.113.9");
    wizard.Shot("address-gateway");
    ASSERT_TRUE(wizard.Next());
    TypeTheRoutesAndGoOn(wizard);
    if (HasFatalFailure()) return;

    // The reset is asked first.
    ASSERT_TRUE(E2eOnPage(wizard, "R720_ResetQuestion", kChainMs));
    ASSERT_TRUE(wizard.Next());
    ReachTheResult(wizard, E2eStep("R720_InternetDone"),
                   {{"ManualWan_Family", "R720_ResetQuestion"},
                    {"R720_ResetQuestion", "R720_Reset"},
                    {"R720_InternetSetup", "R720_InternetCheck"},
                    {"R720_InternetCheck", "R720_InternetDone"}});
    if (HasFatalFailure()) return;
    E2eExpectPageSays(wizard, {"Интернет работает", "R-720W"});
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->ResultWanIp, "203.0.113.10");
    EXPECT_EQ(::Setup->ResultDns1, "198.51.100.53");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  // The PC's MAC cloned, then the typed address, mask, gateway and DNS server (the second and
  // third left empty) reach the router as a plain IP connection.
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan clone 02524C003821", "ip route sroute clearall",
                                      "wan dns manual 198.51.100.53  ", "wan protocol ethernet",
                                      "wan ip 203.0.113.10 255.255.255.248 203.0.113.9",
                                      "ip nat on", "reload", "wan link status"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wan dhcp on"), 0) << "no DHCP for a typed address\n"
                                               << E2eListing(lines);
}

// The SALVANTO line's own PPTP page: the authentication and MPPE lists of the family, a server
// that is no host refused before anything is written, then the account written and checked.
TEST_F(ManualInternet, TheSalvantoGetsTheTypedPptpAccount) {
  E2eWalk walk("SALVANTO");
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheProvider(wizard);
    if (HasFatalFailure()) return;
    TickManualToTheKindMenu(wizard, E2eStep("ManualWan_SlvKind"));
    if (HasFatalFailure()) return;
    for (const char* server : {"vpn-without-dot", kServer}) {
      ASSERT_TRUE(wizard.ChooseMenuItem("PPTP"));
      ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_SlvPptp"));
      E2eTypeInto(wizard, {{"edWAN_WLAN_VPN_SERVER", server},
                           {"edWAN_WLAN_USER", kUser},
                           {"edWAN_WLAN_PASS", kPassword},
                           {"edMODEM_PASS2", kPassword}});
      if (HasFatalFailure()) return;
      // MS-CHAP v2 (its item keeps the MPPE list shown), then MPPE 128.
      PickItem(wizard, "cbWAN_WLAN_AUTH", 4);
      PickItem(wizard, "cbWAN_WLAN_MPPE", 4);
      wizard.Shot("pptp");
      ASSERT_TRUE(wizard.Next());
      if (std::string(server) == kServer) break;
      ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_VpnError"));
      wizard.Shot("vpn-error");
      ASSERT_TRUE(wizard.Back());
      ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_SlvKind"));
    }
    ASSERT_TRUE(E2eOnPage(wizard, "ManualWan_Address"));
    ASSERT_TRUE(wizard.Next());
    TypeTheRoutesAndGoOn(wizard);
    if (HasFatalFailure()) return;
    ReachTheResult(wizard, E2eStep("SlvLine_Done"),
                   {{"ManualWan_SlvIsNeedServer", "ManualWan_SlvVpnCheck"},
                    {"ManualWan_Family", "SlvLine_Setup"},
                    {"SlvLine_Setup", "SlvLine_Check"},
                    {"SlvLine_Check", "SlvLine_Done"}});
    if (HasFatalFailure()) return;
    E2eExpectPageSays(wizard, {kServer, kUser});
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->ResultVpnServer, kServer);
    ExpectNoPasswordIn(wizard, "LOG.TXT");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan ppp mode pptp", std::string("wan ppp server ") + kServer,
                                      std::string("wan ppp username ") + kUser,
                                      std::string("wan ppp passwd ") + kPassword,
                                      "wan ppp auth mschap2", "wan ppp mppe 128", "sys apply"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wan ppp server vpn-without-dot"), 0)
      << "nothing written for a refused server\n"
      << E2eListing(lines);
}

// The VoIP gateway's own line: the PPTP account on a fixed address of the contract, written as
// the gateway's PPTP connection with the typed address, server and account.
TEST_F(ManualInternet, TheGatewayGetsTheTypedPptpOnAFixedAddress) {
  E2eWalk walk("R-5301VL-Q1");
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheGatewayProvider(wizard);
    if (HasFatalFailure()) return;
    TickManualToTheKindMenu(wizard, E2eStep("ManualWan_GwKind"));
    if (HasFatalFailure()) return;
    TypeTheAccount(wizard, "PPTP", E2eStep("ManualWan_Pptp"),
                   {{"edWAN_WLAN_VPN_SERVER", kServer},
                    {"edWAN_WLAN_USER", kUser},
                    {"edWAN_WLAN_PASS", kPassword},
                    {"edWAN_WLAN_PASS2", kPassword}});
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    TypeTheContractAddress(wizard, "203.0.113.9");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    TypeTheRoutesAndGoOn(wizard);
    if (HasFatalFailure()) return;
    // The sample gateway's WAN state reads "login refused" once, then connected: the page
    // that says the gateway is not connected yet names what the gateway reported in the user's
    // words (its LAN did not move, so no word of a move) and leads on to the check.
    ASSERT_TRUE(E2eOnPage(wizard, "GwInet_WanNotConnected", kChainMs));
    const QString page = wizard.Main().Browser()->toPlainText();
    EXPECT_TRUE(
        page.contains(QString::fromUtf8("Провайдер не принял имя пользователя или пароль.")))
        << page.toStdString();
    EXPECT_FALSE(page.contains(QString::fromUtf8("подсеть"))) << page.toStdString();
    wizard.Shot("not-connected-yet");
    ASSERT_TRUE(wizard.Next());
    ReachTheResult(wizard, E2eStep("GwInet_Done"),
                   {{"ManualWan_Family", "GwInet_FindGateway"},
                    {"GwInet_Setup", "GwInet_WanStatus"},
                    {"GwInet_WanStatus", "GwInet_WanNotConnected"},
                    {"GwInet_Check", "GwInet_Done"}});
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->ResultVpnServer, kServer);
    EXPECT_EQ(::Setup->ResultWanIp, "203.0.113.10");
    ExpectNoPasswordIn(wizard, "LOG.TXT");
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(
                lines, {"wan ether encap pptp",
                        "wan ether pptp static ip 203.0.113.10 remip 203.0.113.9 remmask "
                        "255.255.255.248",
                        std::string("wan ether pptp server ") + kServer,
                        std::string("wan ether ppp user ") + kUser,
                        std::string("wan ether ppp password ") + kPassword, "wan ether save"}),
            "")
      << E2eListing(lines);
}

}  // namespace

}  // namespace manual_internet_walk
