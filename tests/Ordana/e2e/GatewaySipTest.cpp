// The SIP telephony of the sample VoIP gateway R-5301VL-Q1 from its main menu: the user picks the
// operator and types the account, says whether faxes go over the gateway, and the wizard writes
// the account into the gateway's first SIP line (STUN and NAT keep-alive behind its private WAN
// address), checks the registration and shows the line's state on the main menu.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTextBrowser>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardProgram.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

const char* const kGateway = "R-5301VL-Q1";
constexpr const char* kPhone = "74950001122";
constexpr const char* kLogin = "alice74";
constexpr const char* kSipPassword = "S1p-secret";

using GatewaySip = E2eWalkTest;

// From the main menu's SIP line through the operator, the account and the fax question; the
// set-up and the diagnosis follow.
void EnterTheAccount(E2eWizard& wizard, const char* password) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("SipAccount"));
  ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipProvider"));
  wizard.Choose("cbPROVIDER_SIP", "Example SIP");
  wizard.Shot("operator");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipPhoneUserPass"));
  wizard.Fill("edPHONE", kPhone);
  wizard.Fill("edSIP_LOGIN", kLogin);
  wizard.Fill("edSIP_PASSWORD", password);
  wizard.Fill("edSIP_PASSWORD2", password);
  wizard.Shot("account");
  ASSERT_TRUE(wizard.Next());
  // The operator has a STUN server: the fax question comes; no faxes.
  ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipFax"));
  wizard.Shot("fax");
  ASSERT_TRUE(wizard.Next());
}

// The lines of the gateway's session that holds `first`, from that line on, without the line
// the console session sends itself when it leaves the gateway soon after a line.
std::vector<std::string> SessionFrom(const E2eDevice& device, const std::string& first) {
  const auto sessions = E2eSessionsWith(device, first);
  EXPECT_EQ(sessions.size(), 1u) << E2eListing(device.Lines());
  if (sessions.empty()) return {};
  const auto& session = sessions.front();
  std::vector<std::string> lines(std::find(session.begin(), session.end(), first), session.end());
  std::erase(lines, std::string("blank command"));
  return lines;
}

std::vector<std::string> TheAccountWrite() {
  const std::string s = "voice config signal ";
  return {
      "voice config fxo index 1", "voice config fxo pstnimpedance 1 1", "voice config fxo save 1",
      s + "index 1", s + "active 1 1", s + "registeraddress 1 sip.example.invalid",
      s + "registerport 1 5060", s + "serveraddress 1 sip.example.invalid", s + "serverport 1 5060",
      s + "userid 1 " + kLogin, s + "password 1 " + kSipPassword, s + "phonenumber 1 " + kPhone,
      s + "domain 1 sip.example.invalid", s + "phonesel 1 0 1", "ip ifconfig", s + "stunactive 1 1",
      s + "stunservaddr 1 stun.example.invalid", s + "stunservport 1 3478",
      s + "outboundactive 1 0", s + "natkaactive 1 1", s + "natkaintvl 1 50", s + "natkapolicy 1 1",
      // The model's signal and phone-port lines (OTHER_COMMANDS).
      "voice config signal mus 1 1", "voice config signal regtimeout 1 3600",
      "voice config signal rate 1 20", "voice config signal save", "voice config fxs index 1",
      "voice config fxs fax 1 t38", "voice config fxs flashmin 1 100",
      "voice config fxs flashmax 1 700", "voice config fxs vad 1 off", "voice config fxs save",
      "sys quit"};
}

TEST_F(GatewaySip, TheSampleAccountIsWrittenAndRegisters) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    EnterTheAccount(wizard, kSipPassword);
    if (HasFatalFailure()) return;
    // Set-up and diagnosis: the result page says the account was written and names the
    // registration state the gateway reported; its Menu reads the state for the main menu.
    ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipDone", 120000));
    const QString page = wizard.Main().Browser()->toPlainText();
    EXPECT_TRUE(page.contains(QString::fromUtf8("записал учётную запись SIP")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QString::fromUtf8("Шлюз сообщает: «Register status: Register OK».")))
        << page.toStdString();
    wizard.Shot("done");
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    wizard.Shot("final-menu");
    ASSERT_NE(::Setup, nullptr);
    EXPECT_TRUE(::Setup->SipStatusOpen);
    EXPECT_FALSE(E2ePageShowsLabel(wizard, "Отсутствует")) << "no mark on the SIP line";
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    const std::vector<std::string> chain = {"GatewaySipIsFax", "GatewaySipFax",
                                            "GatewaySipSetup", "GatewaySipDiag",
                                            "GatewaySipDone",  "GatewaySipStatus"};
    EXPECT_EQ(E2eMissingInOrder(steps, chain), "") << E2eListing(steps);
    EXPECT_EQ(::Setup->SipDiagFlag, 1) << "STUN behind the private WAN address";

    std::string p8, p;
    RegReadSipProviderCodes(p8, p);
    EXPECT_EQ(p8, "7");
    EXPECT_EQ(p, "810");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("voice config signal password 1 *****"), std::string::npos);
    EXPECT_EQ(log.find(kSipPassword), std::string::npos) << "the SIP password in LOG.TXT";
    wizard.Exit();
  });

  EXPECT_EQ(SessionFrom(walk.device, "voice config fxo index 1"), TheAccountWrite());
  // The diagnosis's one pass names Yes; the state for the menu reads "Register OK" again.
  const auto queries = E2eSessionsWith(walk.device, "voice sip regstatus 1");
  ASSERT_EQ(queries.size(), 2u) << E2eListing(walk.device.Lines());
  for (const auto& session : queries)
    EXPECT_EQ(E2eMissingInOrder(session, {"voice sip sigreg 1", "voice sip regstatus 1"}), "");
  EXPECT_TRUE(E2eSessionsWith(walk.device, "sys reboot").empty());
}

TEST_F(GatewaySip, AWrongPasswordIsALoginErrorAfterOnePass) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    EnterTheAccount(wizard, "wrong-Pass1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipLoginRefused", 120000));
    wizard.Shot("login-refused");
    EXPECT_NE(E2eStepsRun(wizard).back(), "GatewaySipStatus") << "the error page, not the menu";
    // The menu reads the state first: the SIP line shows it missing.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    wizard.Shot("final-menu-not-registered");
    ASSERT_NE(::Setup, nullptr);
    EXPECT_FALSE(::Setup->SipStatusOpen);
    EXPECT_TRUE(E2ePageShowsLabel(wizard, "Отсутствует"));
    EXPECT_EQ(wizard.ReadFile("LOG.TXT").find("wrong-Pass1"), std::string::npos);
    wizard.Exit();
  });

  const auto diagnosis = E2eSessionsWith(walk.device, "voice sip regstatus 1");
  ASSERT_EQ(diagnosis.size(), 2u) << "the diagnosis and the menu's state";
  EXPECT_EQ(std::count(diagnosis.front().begin(), diagnosis.front().end(),
                       std::string("voice sip regstatus 1")),
            1)
      << "one pass";
  EXPECT_TRUE(E2eSessionsWith(walk.device, "sys reboot").empty()) << "no restart";
}

// The refusal page says "Нажмите Назад и введите имя и пароль": Back leads to the account page
// the operator's branch shows, with the account as typed, not to the operator page.
TEST_F(GatewaySip, BackFromALoginRefusalIsTheAccountPage) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    EnterTheAccount(wizard, "wrong-Pass1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipLoginRefused", 120000));
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "GatewaySipPhoneUserPass"));
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "GatewaySipLoginRefused"),
              "GatewayCheckSipProvider");
    auto* login = E2eOn<QLineEdit>(wizard, "edSIP_LOGIN");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text().toStdString(), kLogin);
    wizard.Shot("account-again");
    wizard.Exit();
  });
}

// The menu's web line opens the gateway's own web interface at its address in the browser and
// comes back to the menu; the gateway's console is not touched for it.
TEST_F(GatewaySip, TheMenuOpensTheGatewaysWebInterface) {
  E2eWalk walk(kGateway);
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    std::vector<QString> opened;
    wizard.Program().Services().openUrl = [&](const QString& url) {
      opened.push_back(url);
      return true;
    };
    const size_t linesBefore = walk.device.Lines().size();
    ASSERT_TRUE(wizard.ChooseMenuItem("Web"));
    ASSERT_TRUE(E2eWaitUntil([&] { return !opened.empty(); }));
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    EXPECT_EQ(wizard.PageName(), "Main_Menu_EthernetSip");
    EXPECT_EQ(opened, std::vector<QString>{"http://192.168.1.1"});
    EXPECT_EQ(walk.device.Lines().size(), linesBefore) << E2eListing(walk.device.Lines());
    wizard.Exit();
  });
}

}  // namespace
