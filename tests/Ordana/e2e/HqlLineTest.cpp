// The HQL router's manual Internet connection, from the provider page to the result page: the
// connection kind, the PPTP account typed, the clone MAC read, the WAN script written over the
// console, the WAN state polled and the Internet checked. The sample VRX960N EE in the lab's
// device namespace; the Internet check's test hosts are the device, which answers a ping, or an
// address nothing answers.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX960N EE";

// The HQL routers' manual Internet connection (data/steps.xml, steps 3600-3649).
constexpr int32_t kKindMenu = 3601;
constexpr int32_t kPptpPage = 3602;
constexpr int32_t kPppoePage = 3603;
constexpr int32_t kL2tpPage = 3604;
constexpr int32_t kServerPage = 3618;
constexpr int32_t kResultPage = 3610;
constexpr int32_t kNoInternetPage = 3616;
// The line's final menu after the status read (steps 3650-3699).
constexpr int32_t kFinalMenu = 3666;

// The state poll and the pings: minutes of the wizard's time, seconds on the scaled clock.
constexpr int kChainMs = 240000;

constexpr const char* kServer = "vpn.example.net";
constexpr const char* kUser = "bob";
// A "$" would split a model's command in two: in a typed value it stays in its line.
constexpr const char* kPassword = "Pa$$w0rd";

class HqlLine : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }
};

long Count(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

// From the main menu: the provider page with the manual box, the clone MAC read, the PPTP kind
// and its account with this server.
void TypeThePptpAccount(E2eWizard& wizard, const char* server = kServer) {
  E2eWalkToTheProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Tick("cbMANUAL", true);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(kKindMenu)) << "the screen shows " << wizard.PageName();
  // The PPPoE and L2TP pages looked at and left: the kind chosen last counts.
  for (const auto& [kind, page] : {std::pair{"PPPoE", kPppoePage}, std::pair{"L2TP", kL2tpPage}}) {
    ASSERT_TRUE(wizard.ChooseMenuItem(kind));
    ASSERT_TRUE(wizard.WaitForPage(page)) << "the screen shows " << wizard.PageName();
    wizard.Shot(QString::fromUtf8(kind).toLower());
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(wizard.WaitForPage(kKindMenu)) << "the screen shows " << wizard.PageName();
  }
  ASSERT_TRUE(wizard.ChooseMenuItem("PPTP"));
  ASSERT_TRUE(wizard.WaitForPage(kPptpPage)) << "the screen shows " << wizard.PageName();
  // Typed into the PPTP page's edits (the pages left may wait for their deletion).
  for (const auto& [name, text] :
       {std::pair{"edWAN_WLAN_VPN_SERVER", server}, std::pair{"edWAN_WLAN_USER", kUser},
        std::pair{"edWAN_WLAN_PASS", kPassword}, std::pair{"edMODEM_PASS2", kPassword}}) {
    auto* edit = E2eNewest<QLineEdit>(wizard, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }
  wizard.Shot("pptp");
  ASSERT_TRUE(wizard.Next());
}

// The account's lines in the order the device receives them, the WAN saved and dialled after.
const std::vector<std::string> kAccountLines = {"wan encap pptp",
                                                std::string("wan ppp user ") + kUser,
                                                std::string("wan ppp password ") + kPassword,
                                                std::string("wan pptp server domain ") + kServer,
                                                "wan save",
                                                "wan node dial"};

TEST_F(HqlLine, ManualPptpIsWrittenCheckedAndTheStatusReadsSecured) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile(kModel));
  const std::string before = E2ePcState(lab);
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        wizard.SetSetting("REACH", "HOME_SITE", "192.168.1.1");
        wizard.SetSetting("REACH", "QUERY_HOST", "192.168.1.1");
        TypeThePptpAccount(wizard);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.WaitForPage(kResultPage, kChainMs))
            << "the screen shows " << wizard.PageName() << "; the log:\n"
            << wizard.ReadFile("LOG.TXT");
        wizard.Shot("result");
        const std::vector<std::string> steps = E2eStepsRun(wizard);
        EXPECT_EQ(E2eStepAfter(steps, "HqlInet_Check"), "HqlInet_Done")
            << "the check names InternetConnectionSuccess";
        EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsNeedVpnServer"), "HqlInet_Clone")
            << "a typed server is not asked for again";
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
        ASSERT_TRUE(wizard.WaitForPage(kFinalMenu)) << "the screen shows " << wizard.PageName();
        EXPECT_NE(wizard.ReadFile("LOG.TXT").find("The router's status reads secured"),
                  std::string::npos)
            << wizard.ReadFile("LOG.TXT");
        EXPECT_FALSE(::Setup->WlanStatusOpen);
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  EXPECT_EQ(E2ePcState(lab), before);

  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
  EXPECT_EQ(Count(lines, "$w0rd"), 0) << E2eListing(lines);
  EXPECT_EQ(Count(lines, std::string("wan ppp password ") + kPassword), 1);
  // The poll until "-3-1-1", then the idle time of a finished set-up.
  EXPECT_EQ(E2eMissingInOrder(lines, {"wan node dial", "wan node status", "wan node status",
                                      "wan node status", "sys stdio 6"}),
            "")
      << E2eListing(lines);
}

// The PPTP page left without its server: the server's own page asks for it, and the connection is
// written with the server typed there.
TEST_F(HqlLine, APptpAccountWithoutItsServerAsksForItBeforeTheClone) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile(kModel));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        wizard.SetSetting("REACH", "HOME_SITE", "192.168.1.1");
        wizard.SetSetting("REACH", "QUERY_HOST", "192.168.1.1");
        TypeThePptpAccount(wizard, "");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.WaitForPage(kServerPage)) << "the screen shows " << wizard.PageName();
        auto* server = E2eNewest<QLineEdit>(wizard, "edVPN");
        ASSERT_NE(server, nullptr);
        EXPECT_TRUE(server->text().isEmpty());
        wizard.Fill("edVPN", kServer);
        wizard.Shot("vpn-server");
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(wizard.WaitForPage(kResultPage, kChainMs))
            << "the screen shows " << wizard.PageName() << "; the log:\n"
            << wizard.ReadFile("LOG.TXT");
        wizard.Shot("result");
        const std::vector<std::string> steps = E2eStepsRun(wizard);
        EXPECT_EQ(E2eStepAfter(steps, "HqlInet_IsNeedVpnServer"), "HqlInet_VpnServer");
        EXPECT_EQ(E2eStepAfter(steps, "HqlInet_VpnServer"), "HqlInet_Clone");
        ASSERT_NE(::Setup, nullptr);
        EXPECT_EQ(::Setup->ResultVpnServer, kServer);
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
}

// Nothing answers the PC, and the router's PPP address neither: the provider's VPN server is
// where it breaks, and a set-up that failed keeps the console's idle time.
TEST_F(HqlLine, ManualPptpWithSilentTestHostsNamesTheVpn) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile(kModel));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        wizard.SetSetting("REACH", "HOME_SITE", "10.255.0.1");
        wizard.SetSetting("REACH", "QUERY_HOST", "10.255.0.2");
        wizard.SetSetting("REACH", "PUBLIC_ADDRESS1", "10.255.0.3");
        wizard.SetSetting("REACH", "PUBLIC_ADDRESS2", "10.255.0.4");
        TypeThePptpAccount(wizard);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.WaitForPage(kNoInternetPage, kChainMs))
            << "the screen shows " << wizard.PageName();
        wizard.Shot("no-internet");
        const std::string log = wizard.ReadFile("LOG.TXT");
        EXPECT_NE(log.find("The Internet check names PING_ERROR_ORVEK"), std::string::npos) << log;
        ASSERT_NE(::Setup, nullptr);
        EXPECT_FALSE(::Setup->InternetOk);
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, kAccountLines), "") << E2eListing(lines);
  EXPECT_EQ(Count(lines, "sys stdio 6"), 0) << E2eListing(lines);
}

}  // namespace
