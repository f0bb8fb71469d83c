// The SIP adapter's telephony from its branch's main menu, with the whole wizard in the lab's
// PC namespace: the router at 192.168.1.1 and the sample adapter R-5300 TMV at 192.168.1.10 on a
// link of its own. The user picks the operator and types the account; the wizard asks before the
// factory reset ("Меню" leaves the adapter as it is), then resets the adapter, writes the account,
// network and clock, checks the registration and gives the adapter a new console password. On a
// network with a DHCP server the adapter, which used DHCP before, is switched back to it after
// the reset and found again by its MAC.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QXmlStreamReader>
#include <fstream>
#include <map>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TXML.h"
#include "Ordana/shell/MenuWidgets.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/NetLab.h"

using netlab::NetLab;

namespace {

constexpr const char* kAdapterMac = "02:52:4c:00:00:0a";

// The account the user types.
constexpr const char* kPhone = "74950001122";
constexpr const char* kLogin = "alice74";
constexpr const char* kSipPassword = "S1p-secret";
constexpr const char* kNewDevicePassword = "Adapt3r";

using SipAdapter = E2eWalkTest;

// The decoded attributes of SIP.xml's account record.
std::map<QString, QString> SipFile(const QString& path) {
  std::map<QString, QString> values;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return values;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    for (const QXmlStreamAttribute& a : xml.attributes())
      values[DecodeText(a.name().toString())] = DecodeText(a.value().toString());
  }
  return values;
}

// The search finds the router and the adapter; the adapter is chosen in the list, and its branch
// page is on the screen.
void WalkToTheBranchPage(E2eWizard& wizard) {
  E2eStartTheSearch(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  const QString listed = E2eChooseTheSecondListedDevice(wizard);
  EXPECT_TRUE(listed.contains(QString::fromUtf8("SIP-адаптер R-5300 TMV"))) << listed.toStdString();
  // The adapter is identified again; its branch page leads to its family's main menu, and calls
  // it by the name the list did.
  ASSERT_TRUE(E2eOnPage(wizard, "Branch_VOIP"));
  EXPECT_TRUE(E2ePageShowsLabel(wizard, QString::fromUtf8("SIP-адаптер")));
  EXPECT_FALSE(E2ePageShowsLabel(wizard, QString::fromUtf8("Голосовой шлюз")));
  wizard.Shot("branch");
}

// The branch page's main menu leads to the operator page.
void WalkToTheOperatorPage(E2eWizard& wizard) {
  WalkToTheBranchPage(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.Menu());
  ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
  EXPECT_EQ(wizard.PageName(), "Main_Menu_Voip");
  wizard.Shot("menu");
  ASSERT_TRUE(wizard.ChooseMenuItem("Telephony"));
  ASSERT_TRUE(E2eOnPage(wizard, "SipProvider"));
}

// The clock line's values change from run to run: "config system time year ..." as its command.
std::vector<std::string> WithoutTheTime(std::vector<std::string> lines) {
  for (std::string& line : lines)
    if (line.rfind("config system time year ", 0) == 0 &&
        line.find(" month ") != std::string::npos && line.find(" second ") != std::string::npos)
      line = "config system time year ...";
  return lines;
}

// The set-up's lines after the reset, from the login with the factory password to the reload;
// gateway is the PC's, and a PC without DNS servers of its own gives the adapter none (no line).
std::vector<std::string> SetupAfterTheReset(const std::string& gateway) {
  return {
      "admin",
      "6381",
      "config user password",
      "6381",
      "6381",
      "config save",
      "config sip server sip.example.invalid port 5060",
      "config sip domain sip.example.invalid",
      std::string("config sip account ") + kPhone + " user " + kLogin + " password " + kSipPassword,
      "config sip stun stun.example.invalid port 3478",
      "config sip stun enable",
      "config sip save server 1",
      "config sntp start",
      "config sip save number 2",
      "config sip dtmf-mode sip-info",
      "config back",
      "config network hostname R-5300-TMV",
      "config network show",
      "config network gateway " + gateway,
      "config system time year ...",
      "config sip save number 2",
      "config system reload"};
}

// The sessions of the adapter that sent the factory reset.
std::size_t ResetsOf(const E2eDevice& adapter) {
  return E2eSessionsWith(adapter, "config system default").size();
}

// The question before the reset: what it erases, and Next or Menu. Nothing was reset yet.
void ExpectTheResetQuestion(E2eWizard& wizard, const E2eDevice& adapter, std::size_t resets) {
  ASSERT_TRUE(E2eOnPage(wizard, "SipResetQuestion"));
  E2eExpectPageSays(wizard, {"сброшен к заводским настройкам", "учётную запись SIP",
                             "правила набора номера", "Далее", "Меню"});
  ASSERT_NE(wizard.Button("NEXT"), nullptr);
  ASSERT_NE(wizard.Button("MENU"), nullptr);
  EXPECT_EQ(ResetsOf(adapter), resets) << "no reset before the answer";
}

void ExpectNoSecretIn(E2eWizard& wizard) {
  const std::string log = wizard.ReadFile("LOG.TXT");
  EXPECT_NE(log.find("Step:  SipSetup"), std::string::npos);
  for (const char* secret : {kSipPassword, kNewDevicePassword, "6381"})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in LOG.TXT";
}

// The account page: the phone, login and the password twice (the confirmation box is ticked).
void EnterTheAccount(E2eWizard& wizard, const char* login = kLogin) {
  ASSERT_TRUE(E2eOnPage(wizard, "SipPhoneUserPass"));
  wizard.Fill("edPHONE", kPhone);
  wizard.Fill("edSIP_LOGIN", login);
  wizard.Fill("edSIP_PASSWORD", kSipPassword);
  wizard.Fill("edSIP_PASSWORD2", kSipPassword);
  wizard.Shot("account");
  ASSERT_TRUE(wizard.Next());
}

}  // namespace

TEST_F(SipAdapter, TheSampleAccountIsWrittenAfterAFactoryResetAndTheAdapterRegisters) {
  NetLab lab;
  lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
  // The PC reaches the world through the router, which becomes the adapter's gateway.
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1"});
  E2eDevice router(lab, E2eDevice::ModelProfile("R-5300"));
  E2eDevice adapter(lab, E2eDevice::ModelProfile("R-5300 TMV"), "192.168.1.10");
  const std::string before = E2ePcState(lab);
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheOperatorPage(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Choose("cbPROVIDER_SIP", "Example SIP");
    wizard.Shot("operator");
    ASSERT_TRUE(wizard.Next());
    EnterTheAccount(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Shot("reset-question");
    ASSERT_TRUE(wizard.Next());
    // The PPP check finds that the PC dials nothing itself, so the set-up names OK and the
    // diagnosis follows at once; it names Yes: the adapter registered.
    ASSERT_TRUE(E2eOnPage(wizard, "SipDevicePass", 180000));
    const std::string steps = wizard.ReadFile("LOG.TXT");
    EXPECT_LT(steps.find("Step:  Sip_CheckPcDial"), steps.find("Step:  SipSetup"));
    EXPECT_EQ(steps.find("Step:  SipPcDialNote"), std::string::npos) << "no router note";
    wizard.Fill("edDEVICE_PASS_NEW1", kNewDevicePassword);
    wizard.Fill("edDEVICE_PASS_NEW2", kNewDevicePassword);
    wizard.Shot("adapter-password");
    ASSERT_TRUE(wizard.Next());
    // The password action names Next.
    ASSERT_TRUE(E2eOnPage(wizard, "SipDone", 180000));
    wizard.Shot("done");
    E2eExpectPageSays(
        wizard, {"Телефония настроена", "192.168.1.10", "Основной шлюз адаптера — 192.168.1.1",
                 "DNS-серверов у этого компьютера нет", "Адаптер защищён вашим паролем"});
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->IP, "192.168.1.10");
    EXPECT_EQ(::Setup->CurrentDevice->Password, kNewDevicePassword);

    EXPECT_EQ(wizard.FileMode("SIP.xml"), 0600);
    const auto account = SipFile(wizard.ProgramDir() + "SIP.xml");
    const std::map<QString, QString> expected = {{"NAME_SIP", "Example SIP"},
                                                 {"PHONE", kPhone},
                                                 {"LOGIN", kLogin},
                                                 {"PASSWORD", kSipPassword}};
    EXPECT_EQ(account, expected);
    ExpectNoSecretIn(wizard);
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  EXPECT_EQ(E2ePcState(lab), before) << "the PC's changes are rolled back at exit";

  // The search's and the choice's identifications, then the set-up's two sessions (the reset,
  // then the account after the reboot), the diagnosis and the new console password.
  const auto sessions = adapter.Sessions();
  ASSERT_EQ(sessions.size(), 6u) << E2eListing(adapter.Lines());
  EXPECT_EQ(sessions[2],
            (std::vector<std::string>{"admin", "6381", "config network show",
                                      "config system default", "config system reload"}));
  EXPECT_EQ(WithoutTheTime(sessions[3]), SetupAfterTheReset("192.168.1.1"))
      << E2eListing(sessions[3]);
  EXPECT_EQ(sessions[4], (std::vector<std::string>{"admin", "6381", "show sip status", "logout"}));
  EXPECT_EQ(sessions[5],
            (std::vector<std::string>{"admin", "6381", "config user password", kNewDevicePassword,
                                      kNewDevicePassword, "config save", "logout"}));
  EXPECT_EQ(E2eSessionsWith(router, "config system default").size(), 0u) << "only the adapter";
}

// A network whose router hands out addresses, with the adapter on DHCP before: after the reset
// the adapter is switched back to DHCP (Pelix's worker at 192.168.1.10), takes a lease from the
// router, announces it and is found there by its MAC; the address is remembered. The operator
// here is the retail chain's (its login page; no registration query, and its server, out of
// reach in the lab, gives the page of an unreachable operator).
TEST_F(SipAdapter, AnAdapterOnDhcpIsSwitchedBackToDhcpAndFoundByItsMac) {
  netlab::LabOptions options;
  // The router and the adapter each on a link of its own, which hear each other (dev0 and the
  // links added on it do not).
  options.deviceAddress = "";
  options.deviceMac = "";
  NetLab lab(options);
  lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
  lab.AddDevice("dev2", "02:52:4c:00:00:01", "192.168.1.1/24");
  const std::string routerProfile = lab.WorkDirectory() + "/router-dhcp.profile";
  std::ofstream(routerProfile) << netlab::ReadWholeFile(E2eDevice::ModelProfile("R-5300"))
                               << "\n[dhcp]\npool = 33-40\n";
  const std::string adapterProfile = lab.WorkDirectory() + "/adapter-dhcp.profile";
  std::ofstream(adapterProfile) << netlab::ReadWholeFile(E2eDevice::ModelProfile("R-5300 TMV"))
                                << "\n[vars]\nnetwork-mode = dhcp\n";
  E2eDevice router(lab, routerProfile);
  E2eDevice adapter(lab, adapterProfile, "192.168.1.10");
  const std::string before = E2ePcState(lab);
  // The wizard runs in a child process: the address it learnt comes back in a file.
  const std::string leasedFile = lab.WorkDirectory() + "/leased.txt";
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheOperatorPage(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Choose("cbPROVIDER_SIP", QString::fromUtf8("Евросеть"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SipUserLogin"));
    wizard.Fill("edSIP_LOGIN2", kPhone);
    wizard.Fill("edSIP_PASSWORD", kSipPassword);
    wizard.Fill("edSIP_PASSWORD2", kSipPassword);
    wizard.Shot("card");
    ASSERT_TRUE(wizard.Next());
    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    // The set-up names OK (the PC dials nothing itself) and the diagnosis follows at once.
    ASSERT_TRUE(E2eOnPage(wizard, "SipNoInternet", 180000));
    wizard.Shot("no-server");
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    const std::string leased = ::Setup->CurrentDevice->IP;
    std::ofstream(leasedFile) << leased;

    std::string ip, mac;
    double when = 0;
    ASSERT_TRUE(RegReadR5300TMVAddress(ip, mac, when));
    EXPECT_EQ(ip, leased);
    EXPECT_EQ(QString::fromStdString(mac).toLower().toStdString(), kAdapterMac);
    EXPECT_GT(when, 0);
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("DHCP   ---Enabled"), std::string::npos) << "the adapter was on DHCP";
    ExpectNoSecretIn(wizard);
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(lab), before) << "the PC's changes are rolled back at exit";

  // A lease of the router's pool, announced by the adapter, which listens there only.
  const std::string leased = netlab::ReadWholeFile(leasedFile);
  ASSERT_EQ(leased.rfind("192.168.1.", 0), 0u) << leased;
  const int host = std::stoi(leased.substr(10));
  EXPECT_GE(host, 33) << leased;
  EXPECT_LE(host, 40) << leased;
  const std::string journal = adapter.Journal();
  EXPECT_NE(journal.find("leased " + leased + "/24"), std::string::npos) << journal;
  const auto moved = journal.find("moved to " + leased + "/24");
  ASSERT_NE(moved, std::string::npos) << journal;
  EXPECT_NE(lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev1"}).find(leased + "/24"),
            std::string::npos);

  const auto sessions = adapter.Sessions();
  ASSERT_GE(sessions.size(), 6u) << E2eListing(adapter.Lines());
  // The reset, then the switch to DHCP at the factory address (the worker's own login).
  EXPECT_EQ(sessions[2],
            (std::vector<std::string>{"admin", "6381", "config network show",
                                      "config system default", "config system reload"}));
  EXPECT_EQ(sessions[3], (std::vector<std::string>{"admin", "6381", "config network dhcp"}));
  // The account after the move: the retail chain's lines, and on DHCP neither gateway nor DNS.
  const std::vector<std::string> account = WithoutTheTime(sessions[4]);
  EXPECT_EQ(E2eMissingInOrder(account, {"admin", "6381", "config user password",
                                        "config sip server voip.example.invalid port 5060",
                                        "config sip dial-without-register",
                                        "config sip dtmf-mode sip-info", "config network show",
                                        "config system time year ...", "config system reload"}),
            "")
      << E2eListing(account);
  for (const char* absent : {"config sip save server 1", "config network gateway 192.168.1.1"})
    EXPECT_EQ(std::find(account.begin(), account.end(), absent), account.end()) << absent;
  // The diagnosis logged in at the lease (the device listens nowhere else since the move) and
  // asked nothing: the retail chain's registration is not queried.
  EXPECT_LT(moved, journal.rfind(" open "));
  EXPECT_EQ(sessions.back(), (std::vector<std::string>{"admin", "6381", "logout"}));
}

// The reset is asked first, every time: "Меню" on the question leaves the adapter as it is (no
// line after the search's identifications), and the branch page's "Далее" leads to the telephony.
// A login typed with a Russian layout never reaches the adapter: the account page holds NEXT back
// and says why. Asked again and answered "Далее", the set-up runs on a PC without a default route
// and DNS servers: the adapter is given neither (no 0.0.0.0), and the result page says so, and
// that the adapter's password, whose page was skipped, is the factory one.
TEST_F(SipAdapter, TheResetIsAskedFirstAndAPcWithoutGatewayOrDnsGivesTheAdapterNone) {
  NetLab lab;
  lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
  E2eDevice router(lab, E2eDevice::ModelProfile("R-5300"));
  E2eDevice adapter(lab, E2eDevice::ModelProfile("R-5300 TMV"), "192.168.1.10");
  // The lines the adapter had when "Меню" left the question.
  const std::string untouchedFile = lab.WorkDirectory() + "/untouched.txt";
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheBranchPage(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    E2eExpectPageSays(wizard, {"Далее"});
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SipProvider"));
    wizard.Choose("cbPROVIDER_SIP", "Example SIP");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "SipPhoneUserPass"));
    wizard.Fill("edPHONE", kPhone);
    // Typed with a Russian layout (set as a paste would: the test's key events are ASCII only).
    auto* login = qobject_cast<QLineEdit*>(wizard.Field("edSIP_LOGIN"));
    ASSERT_NE(login, nullptr);
    login->setText(QString::fromUtf8("алиса"));
    wizard.Fill("edSIP_PASSWORD", kSipPassword);
    wizard.Fill("edSIP_PASSWORD2", kSipPassword);
    wizard.Shot("login-outside-ascii");
    ASSERT_NE(wizard.Button("NEXT"), nullptr);
    EXPECT_FALSE(wizard.Button("NEXT")->isEnabled());
    EXPECT_TRUE(E2ePageShowsLabel(wizard, QString::fromUtf8("раскладку клавиатуры")));
    wizard.Fill("edSIP_LOGIN", kLogin);
    ASSERT_TRUE(wizard.Next());

    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    EXPECT_EQ(wizard.PageName(), "Main_Menu_Voip");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("Step:  SipSetup"), std::string::npos);
    EXPECT_EQ(log.find("Step:  Sip_CheckPcDial"), std::string::npos);
    std::ofstream(untouchedFile) << E2eListing(adapter.Lines());

    // Asked again: the account the page keeps, then "Далее" on the question.
    ASSERT_TRUE(wizard.ChooseMenuItem("Telephony"));
    ASSERT_TRUE(E2eOnPage(wizard, "SipProvider"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SipPhoneUserPass"));
    ASSERT_TRUE(wizard.Next());
    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SipDevicePass", 180000));
    ASSERT_TRUE(wizard.Press("SKIP"));
    ASSERT_TRUE(E2eOnPage(wizard, "SipDone", 60000));
    wizard.Shot("done-without-gateway-and-dns");
    // The password page was skipped: the adapter's console keeps the factory password.
    E2eExpectPageSays(wizard, {"Телефония настроена", "нет основного шлюза",
                               "DNS-серверов у этого компьютера нет", "Пароль адаптера — заводской",
                               "«Пароль устройства»"});
    wizard.Exit();
  });
  // Before the second question's answer: the search's and the choice's identifications only.
  const std::string untouched = netlab::ReadWholeFile(untouchedFile);
  EXPECT_EQ(untouched.find("config"), std::string::npos) << untouched;
  const auto sessions = adapter.Sessions();
  ASSERT_GE(sessions.size(), 4u) << E2eListing(adapter.Lines());
  EXPECT_EQ(ResetsOf(adapter), 1u);
  EXPECT_EQ(sessions[2],
            (std::vector<std::string>{"admin", "6381", "config network show",
                                      "config system default", "config system reload"}));
  // The account after the reset: no gateway, no DNS line.
  const std::vector<std::string> account = WithoutTheTime(sessions[3]);
  EXPECT_EQ(E2eMissingInOrder(account, {std::string("config sip account ") + kPhone + " user " +
                                            kLogin + " password " + kSipPassword,
                                        "config network show", "config system time year ...",
                                        "config system reload"}),
            "")
      << E2eListing(account);
  for (const std::string& line : account) {
    EXPECT_EQ(line.rfind("config network gateway", 0), std::string::npos) << line;
    EXPECT_EQ(line.rfind("config network dns", 0), std::string::npos) << line;
    EXPECT_EQ(line.find("0.0.0.0"), std::string::npos) << line;
  }
}

// BACK on the question before the reset leads to the account page with what was typed, nothing
// reset; an account whose name the operator does not know ("Оператор не принял имя") leads back
// to the account page too, not to the operator page, with the name there to mend.
TEST_F(SipAdapter, BackFromTheResetQuestionAndFromANameRefusalIsTheAccountPage) {
  NetLab lab;
  lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
  E2eDevice router(lab, E2eDevice::ModelProfile("R-5300"));
  E2eDevice adapter(lab, E2eDevice::ModelProfile("R-5300 TMV"), "192.168.1.10");
  constexpr const char* kUnknownLogin = "bob74";
  const auto expectTheAccount = [](E2eWizard& wizard, const char* login) {
    ASSERT_TRUE(E2eOnPage(wizard, "SipPhoneUserPass"));
    for (const auto& [field, typed] :
         {std::pair{"edPHONE", kPhone}, std::pair{"edSIP_LOGIN", login},
          std::pair{"edSIP_PASSWORD", kSipPassword}, std::pair{"edSIP_PASSWORD2", kSipPassword}}) {
      auto* edit = E2eOn<QLineEdit>(wizard, field);
      ASSERT_NE(edit, nullptr) << field;
      EXPECT_EQ(edit->text().toStdString(), typed) << field;
    }
  };
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheOperatorPage(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Choose("cbPROVIDER_SIP", "Example SIP");
    ASSERT_TRUE(wizard.Next());
    EnterTheAccount(wizard, kUnknownLogin);
    if (::testing::Test::HasFatalFailure()) return;
    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Back()) << "the reset question has BACK";
    expectTheAccount(wizard, kUnknownLogin);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Shot("account-back-from-the-question");
    EXPECT_EQ(ResetsOf(adapter), 0u);

    ASSERT_TRUE(wizard.Next());
    ExpectTheResetQuestion(wizard, adapter, 0);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SipWrongLogin", 180000));
    wizard.Shot("name-refused");
    ASSERT_TRUE(wizard.Back());
    expectTheAccount(wizard, kUnknownLogin);
    if (::testing::Test::HasFatalFailure()) return;
    wizard.Shot("account-back-from-the-refusal");
    wizard.Exit();
  });
  EXPECT_EQ(ResetsOf(adapter), 1u);
}
