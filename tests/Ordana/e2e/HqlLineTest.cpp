// The HQL router's manual Internet connection, from the provider page to the result page: the
// connection kind, the PPTP account or the 802.1X login typed, the clone MAC read, the WAN script
// written over the console, the WAN state polled and the Internet checked. The sample VRX960N EE
// in the lab's device namespace; the Internet check's test hosts are the device, which answers a
// ping, or an address nothing answers.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace hql_line_walk {

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX960N EE";

// The state poll and the pings: minutes of the wizard's time, seconds on the scaled clock.
constexpr int kChainMs = 240000;

constexpr const char* kServer = "vpn.example.net";
constexpr const char* kUser = "bob";
// A "$" would split a model's command in two: in a typed value it stays in its line.
constexpr const char* kPassword = "Pa$$w0rd";
constexpr const char* kDot1xLogin = "carol";
constexpr const char* kDot1xPassword = "Dot1x-$ecret";

class HqlLine : public E2eWalkTest {
 protected:
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }
};

// From the main menu: the provider page with the manual box and the clone MAC read; ends on the
// menu of the connection kinds.
void OpenTheKindMenu(E2eWizard& wizard) {
  E2eWalkToTheProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Tick("cbMANUAL", true);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
}

// The kind menu's 802.1X line and its login typed; the page stays on the screen.
void TypeThe8021xLogin(E2eWizard& wizard) {
  ASSERT_TRUE(wizard.ChooseMenuItem("8021X"));
  ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_8021x"));
  E2eTypeInto(wizard, {{"edLOGIN", kDot1xLogin},
                       {"edWAN_WLAN_PASS", kDot1xPassword},
                       {"edMODEM_PASS2", kDot1xPassword}});
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Shot("8021x");
}

// From the kind menu: the PPTP kind and its account with this server.
void TypeThePptpAccountFromTheMenu(E2eWizard& wizard, const char* server = kServer) {
  ASSERT_TRUE(wizard.ChooseMenuItem("PPTP"));
  ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Pptp"));
  E2eTypeInto(wizard, {{"edWAN_WLAN_VPN_SERVER", server},
                       {"edWAN_WLAN_USER", kUser},
                       {"edWAN_WLAN_PASS", kPassword},
                       {"edMODEM_PASS2", kPassword}});
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Shot("pptp");
  ASSERT_TRUE(wizard.Next());
}

// From the main menu: the provider page with the manual box, the clone MAC read, the PPTP kind
// and its account with this server.
void TypeThePptpAccount(E2eWizard& wizard, const char* server = kServer) {
  OpenTheKindMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  // The PPPoE and L2TP pages looked at and left: the kind chosen last counts.
  for (const auto& [kind, page] :
       {std::pair{"PPPoE", "HqlInet_Pppoe"}, std::pair{"L2TP", "HqlInet_L2tp"}}) {
    ASSERT_TRUE(wizard.ChooseMenuItem(kind));
    ASSERT_TRUE(E2eOnPage(wizard, page));
    wizard.Shot(QString::fromUtf8(kind).toLower());
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
  }
  TypeThePptpAccountFromTheMenu(wizard, server);
}

// The chain from the account page on: the clone, the set-up and the check end on the result page.
void WaitForTheResultPage(E2eWizard& wizard) {
  ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Done", kChainMs)) << "; the log:\n"
                                                           << wizard.ReadFile("LOG.TXT");
}

// The lines of the device that start with this text.
long CountStarting(const std::vector<std::string>& lines, const std::string& start) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// The account's lines in the order the device receives them, the WAN saved and dialled after.
const std::vector<std::string> kAccountLines = {"wan encap pptp",
                                                std::string("wan ppp user ") + kUser,
                                                std::string("wan ppp password ") + kPassword,
                                                std::string("wan pptp server domain ") + kServer,
                                                "wan save",
                                                "wan node dial"};

// Each kind's account page opens empty with NEXT waiting and a note naming the field it waits for:
// the set-up would write no account without it.
TEST_F(HqlLine, AnEmptyAccountPageWaitsFromTheStartAndNamesWhatIsMissing) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    OpenTheKindMenu(wizard);
    if (HasFatalFailure()) return;
    const struct {
      const char* kind;
      const char* page;
    } kinds[] = {{"PPPoE", "HqlInet_Pppoe"},
                 {"PPTP", "HqlInet_Pptp"},
                 {"L2TP", "HqlInet_L2tp"},
                 {"8021X", "HqlInet_8021x"}};
    for (const auto& k : kinds) {
      SCOPED_TRACE(k.kind);
      ASSERT_TRUE(wizard.ChooseMenuItem(k.kind));
      ASSERT_TRUE(E2eOnPage(wizard, k.page));
      QPushButton* next = wizard.Button("NEXT");
      ASSERT_NE(next, nullptr);
      EXPECT_FALSE(next->isEnabled()) << "NEXT waits as the page opens";
      EXPECT_TRUE(
          E2ePageShowsLabel(wizard, QString::fromUtf8("Заполните поле «Имя пользователя».")))
          << "the note names the field";
      wizard.Shot(QString("empty-") + k.kind);
      ASSERT_TRUE(wizard.Back());
      ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
    }
    wizard.Exit();
  });
}

TEST_F(HqlLine, ManualPptpIsWrittenCheckedAndTheStatusReadsSecured) {
  E2eWalk walk(kModel);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    TypeThePptpAccount(wizard);
    if (HasFatalFailure()) return;
    WaitForTheResultPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Shot("result");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_Check"), "HqlInet_Done")
        << "the check names InternetConnectionSuccess";
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsNeedVpnServer"), "HqlInet_IsOwnMac")
        << "a typed server is not asked for again";
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsOwnMac"), "HqlInet_Clone");
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->ResultVpnServer, kServer);
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "the password in the log";
    EXPECT_EQ(wizard.ReadFile("html/tmp.htm").find(kPassword), std::string::npos)
        << "the password on the result page";
    EXPECT_NE(log.find("WAN state 1 after 2 polls"), std::string::npos) << log;

    // The result page's menu is the line's final menu, after the router's status was read
    // once and found secured.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eOnPage(wizard, "HQL_Menu"));
    EXPECT_NE(wizard.ReadFile("LOG.TXT").find("The router's status reads secured"),
              std::string::npos)
        << wizard.ReadFile("LOG.TXT");
    EXPECT_FALSE(::Setup->WlanStatusOpen);
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "$w0rd"), 0) << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, std::string("wan ppp password ") + kPassword), 1);
  // The poll until "-3-1-1", then the idle time of a finished set-up.
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan node dial", "wan node status", "wan node status",
                                      "wan node status", "sys stdio 6"}),
            "")
      << E2eListing(lines);
}

// The sample router's profile with a static route of its own in a route slot, written to `dir`;
// the path.
std::string ProfileWithOwnRoute(const QTemporaryDir& dir) {
  return E2eProfileVariant(
      kModel,
      {{"own-routes =\n",
        "own-routes = \"\\r\\n10.9.0.0        192.168.1.254   255.255.0.0     UG    br0\"\n"}},
      dir.filePath("vrx960n-with-a-route.profile").toStdString());
}

// A router that holds a static route of its own in a slot: after the account a page names it with
// its gateway, no route slot touched yet. BACK leads to the kinds, and the account page keeps what
// was typed; the way on names the route again, and its NEXT clears the 25 slots: the result page
// names the route as removed.
TEST_F(HqlLine, TheRoutersOwnRouteIsNamedBeforeItsSlotsAreCleared) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  E2eWalk walk(E2eWalk::Profile{ProfileWithOwnRoute(dir)});
  const auto slotLines = [&] { return CountStarting(walk.device.Lines(), "ip sroute "); };
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    TypeThePptpAccount(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_RouterRoutes", kChainMs)) << "; the log:\n"
                                                                     << wizard.ReadFile("LOG.TXT");
    E2eExpectPageSays(wizard, {"10.9.0.0/255.255.0.0 через 192.168.1.254", "25", "Далее", "Меню"});
    EXPECT_NE(wizard.Button("BACK"), nullptr);
    wizard.Shot("router-routes");
    EXPECT_EQ(slotLines(), 0) << "no route slot touched before the page";

    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
    ASSERT_TRUE(wizard.ChooseMenuItem("PPTP"));
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Pptp"));
    for (const auto& [field, typed] :
         {std::pair{"edWAN_WLAN_VPN_SERVER", kServer}, std::pair{"edWAN_WLAN_USER", kUser},
          std::pair{"edWAN_WLAN_PASS", kPassword}}) {
      auto* edit = E2eOn<QLineEdit>(wizard, field);
      ASSERT_NE(edit, nullptr) << field;
      EXPECT_EQ(edit->text().toStdString(), typed) << field;
    }
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_RouterRoutes", kChainMs)) << "the page asks again";
    EXPECT_EQ(slotLines(), 0) << "no route slot touched before the page's NEXT";
    ASSERT_TRUE(wizard.Next());
    WaitForTheResultPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Shot("result-routes");
    E2eExpectPageSays(wizard, {"прежние удалены: 10.9.0.0/255.255.0.0 через 192.168.1.254"});
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "ip sroute active no"), 25) << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, {"ip route list", "ip route list", "ip sroute load 1",
                                      "ip sroute active no"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
}

// The PPTP page left without its server: the server's own page asks for it, and the connection is
// written with the server typed there.
TEST_F(HqlLine, APptpAccountWithoutItsServerAsksForItBeforeTheClone) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    TypeThePptpAccount(wizard, "");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_VpnServer"));
    auto* server = E2eNewest<QLineEdit>(wizard, "edVPN");
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(server->text().isEmpty());
    wizard.Fill("edVPN", kServer);
    wizard.Shot("vpn-server");
    ASSERT_TRUE(wizard.Next());
    WaitForTheResultPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Shot("result");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsNeedVpnServer"), "HqlInet_VpnServer");
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_VpnServer"), "HqlInet_IsOwnMac");
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsOwnMac"), "HqlInet_Clone");
    ASSERT_NE(::Setup, nullptr);
    EXPECT_EQ(::Setup->ResultVpnServer, kServer);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
}

// Nothing answers the PC, and the router's PPP address neither: the provider's VPN server is
// where it breaks, and a set-up that failed keeps the console's idle time.
TEST_F(HqlLine, ManualPptpWithSilentTestHostsNamesTheVpn) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    wizard.SetSetting("REACH", "HOME_SITE", "10.255.0.1");
    wizard.SetSetting("REACH", "QUERY_HOST", "10.255.0.2");
    wizard.SetSetting("REACH", "PUBLIC_ADDRESS1", "10.255.0.3");
    wizard.SetSetting("REACH", "PUBLIC_ADDRESS2", "10.255.0.4");
    TypeThePptpAccount(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_NoInternet", kChainMs));
    wizard.Shot("no-internet");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("The Internet check names PING_ERROR_ORVEK"), std::string::npos) << log;
    ASSERT_NE(::Setup, nullptr);
    EXPECT_FALSE(::Setup->InternetOk);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "sys stdio 6"), 0) << E2eListing(lines);
}

// The 802.1X kind: the login typed on its page goes to the router's 802.1X client with the plain
// Ethernet connection on a dynamic address, and the check finds the Internet without polling a
// PPP state. The password goes to the device, never into the log or onto the result page.
TEST_F(HqlLine, Manual8021xIsWrittenWithTheTypedLoginAndChecked) {
  E2eWalk walk(kModel);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    OpenTheKindMenu(wizard);
    if (HasFatalFailure()) return;
    TypeThe8021xLogin(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    WaitForTheResultPage(wizard);
    if (HasFatalFailure()) return;
    wizard.Shot("result");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_8021x"), "HqlInet_IsOwnMac")
        << "no VPN server is asked for";
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsOwnMac"), "HqlInet_Clone");
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_Setup"), "HqlInet_Check");
    EXPECT_EQ(E2eStepAfter(steps, "HqlInet_Check"), "HqlInet_Done")
        << "the check names InternetConnectionSuccess";
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(::Setup->WanType, 0);
    // The dynamic address of the Ethernet connection under 802.1X.
    E2eExpectPageSays(wizard, {"VRX960N EE", "автоматически"});
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find(kDot1xPassword), std::string::npos) << "the password in the log";
    EXPECT_EQ(log.find("WAN state"), std::string::npos) << "no PPP state polled:\n" << log;
    EXPECT_EQ(wizard.ReadFile("html/tmp.htm").find(kDot1xPassword), std::string::npos)
        << "the password on the result page";
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);

  // The set-up's own session: the 802.1X client with the typed login, then the plain Ethernet
  // connection on a dynamic address, saved and dialled.
  const auto setUp = E2eSessionsWith(walk.device, "wan 8021x active 1");
  ASSERT_EQ(setUp.size(), 1u) << E2eListing(walk.device.Lines());
  const std::vector<std::string>& lines = setUp.front();
  EXPECT_EQ(E2eMissingInOrder(
                lines, {std::string("wan 8021x login ") + kDot1xLogin,
                        std::string("wan 8021x password ") + kDot1xPassword, "wan 8021x active 1",
                        "ip dns dynamic 0", "l2tp active off", "wan node index 1", "wan encap enet",
                        "wan ip dynamic", "wan save", "wan node dial"}),
            "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wan 8021x active 0"), 0) << E2eListing(lines);
  EXPECT_EQ(CountStarting(lines, "wan ppp "), 0) << "no PPP account:\n" << E2eListing(lines);
  EXPECT_EQ(CountStarting(lines, "wan encap pptp"), 0) << E2eListing(lines);
  // A set-up that worked: the console's idle time of a configured device.
  EXPECT_EQ(E2eCount(walk.device.Lines(), "sys stdio 6"), 1) << E2eListing(walk.device.Lines());
}

// The 802.1X page keeps its login on any button, Back too; the PPTP account chosen after it is
// written with 802.1X off, and the 802.1X login never reaches the router.
TEST_F(HqlLine, APptpAccountChosenAfterThe8021xPageWasLeftHas8021xOff) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    E2eTestHostsAreTheDevice(wizard);
    OpenTheKindMenu(wizard);
    if (HasFatalFailure()) return;
    TypeThe8021xLogin(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "HqlInet_Kind"));
    TypeThePptpAccountFromTheMenu(wizard);
    if (HasFatalFailure()) return;
    WaitForTheResultPage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find(kDot1xPassword), std::string::npos);
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  std::vector<std::string> expected = {"wan 8021x active 0"};
  expected.insert(expected.end(), kAccountLines.begin(), kAccountLines.end());
  EXPECT_EQ(E2eMissingInOrder(lines, expected), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "wan 8021x active 1"), 0) << E2eListing(lines);
  EXPECT_EQ(CountStarting(lines, "wan 8021x login"), 0) << E2eListing(lines);
  EXPECT_EQ(CountStarting(lines, "wan 8021x password"), 0) << E2eListing(lines);
}

}  // namespace

}  // namespace hql_line_walk
