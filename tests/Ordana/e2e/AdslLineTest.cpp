// The ADSL line steps of the sample R-5300 as a user meets them: a tariff whose channel asks for
// the VPI and VCI of the contract leads through their page and, on a modem that offers both line
// types, through the annex choice, whose command goes out before the login page; after the
// set-up a model that needs it restarts for its PPPoA channel. From the main menu, "Линия ADSL"
// reads the line's state and sets the console's idle time.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <QPushButton>
#include <QTest>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

// The pages the Internet check of a set-up can end on.
const std::vector<int32_t> kResultPages = {E2eStep("InternetConnectionSuccess"),
                                           E2eStep("InternetConnectionNotSuccess"),
                                           E2eStep("PPPoEFailure")};

// The set-up and its check end on one of the result pages.
void WaitForAResultPage(E2eWizard& wizard) {
  ASSERT_TRUE(E2eWaitUntil(
      [&] {
        return std::find(kResultPages.begin(), kResultPages.end(), wizard.PageId()) !=
               kResultPages.end();
      },
      240000))
      << "the set-up ends on a result page; the screen shows " << wizard.PageName();
}

using AdslLine = E2eWalkTest;

// From the first page through the main menu's Internet line to the PPPoA tariff of Example ISP
// (its channel asks for the contract's VPI and VCI), the ports, the VPI and VCI typed and the
// annex chosen, and the account; the chain then sets the device up and checks the Internet.
// Ends on the result page. A VoIP gateway's Internet line comes to the tariff through its own
// pages and shows its own port grid.
void WalkThePppoaTariff(E2eWizard& wizard, const QString& vpiTyped, const QString& vciTyped,
                        bool annexB, bool gateway = false) {
  if (gateway) {
    E2eWalkToTheGatewayProvider(wizard);
  } else {
    E2eWalkToTheProvider(wizard);
  }
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Choose("cbCOUNTRY", "Казахстан");
  wizard.Choose("cbTOWN", "Алматы");
  wizard.Choose("cbPROVIDER", "Example ISP");
  wizard.Choose("cbTARIF", "PPPoA");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(gateway ? E2eStep("GwInet_Ports") : E2eStep("PVC")));
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "Adsl_VpiVci"));
  auto* vpi = qobject_cast<QLineEdit*>(wizard.Field("edVPI"));
  auto* vci = qobject_cast<QLineEdit*>(wizard.Field("edVCI"));
  ASSERT_NE(vpi, nullptr);
  ASSERT_NE(vci, nullptr);
  EXPECT_EQ(vpi->text().toStdString(), "0") << "the tariff's values to start from";
  EXPECT_EQ(vci->text().toStdString(), "35");
  wizard.Fill("edVPI", vpiTyped);
  wizard.Fill("edVCI", vciTyped);
  wizard.Shot("vpi-vci");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "Adsl_Annex"));
  auto* annexBButton = qobject_cast<QRadioButton*>(wizard.Field("rbAnnexB"));
  ASSERT_NE(annexBButton, nullptr);
  EXPECT_FALSE(annexBButton->isChecked()) << "annex A until the user chooses";
  if (annexB) annexBButton->click();
  wizard.Shot("annex");
  ASSERT_TRUE(wizard.Next());

  ASSERT_TRUE(E2eOnPage(wizard, "LoginPassword"));
  ASSERT_NE(::Setup, nullptr);
  EXPECT_EQ(::Setup->AnnexB, annexB);
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  ASSERT_TRUE(wizard.Next());
  WaitForAResultPage(wizard);
  wizard.Shot("result");
}

// The annex step's own session, before the set-up: the login check, the command, the exit.
void ExpectTheAnnexSession(const E2eDevice& device, const std::string& command) {
  const auto annex = E2eSessionsWith(device, command);
  ASSERT_FALSE(annex.empty()) << E2eListing(device.Lines());
  EXPECT_EQ(E2eMissingInOrder(annex.front(), {"sys atsh", command, "sys quit"}), "")
      << E2eListing(annex.front());
  EXPECT_EQ(annex.front().back(), "sys quit");
}

TEST_F(AdslLine, TheContractsVpiVciAndAnnexBReachTheModemBeforeTheLogin) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkThePppoaTariff(wizard, "8", "36", true);
    if (HasFatalFailure()) return;
    wizard.Exit();

    ExpectTheAnnexSession(walk.device, "wan adsl annex b");
    // The set-up writes the line typed in and the chosen annex; the R-5300 needs no restart
    // for a PPPoA channel.
    const std::vector<std::string> all = walk.device.Lines();
    EXPECT_EQ(E2eMissingInOrder(all, {"wan node enc pppoa", "wan node vci 36", "wan node vpi 8",
                                      "wan adsl annex b"}),
              "")
        << E2eListing(all);
    EXPECT_EQ(std::find(all.begin(), all.end(), "sys reboot"), all.end());
  });
}

TEST_F(AdslLine, APppoaChannelRestartsAModelThatNeedsItBeforeTheInternetCheck) {
  E2eWalk walk("R-5301VL-Q1");
  walk.Run([&](E2eWizard& wizard) {
    WalkThePppoaTariff(wizard, "0", "35", false, true);
    if (HasFatalFailure()) return;
    wizard.Exit();

    ExpectTheAnnexSession(walk.device, "wan adsl annex a");
    // The restart's session: the PPPoA node dropped, then the reboot; the device drops the
    // session and the wizard logs in again before the Internet check.
    const auto sessions = walk.device.Sessions();
    const auto restart =
        std::find_if(sessions.begin(), sessions.end(), [](const std::vector<std::string>& s) {
          return std::find(s.begin(), s.end(), "sys reboot") != s.end();
        });
    ASSERT_NE(restart, sessions.end()) << E2eListing(walk.device.Lines());
    EXPECT_EQ(E2eMissingInOrder(*restart, {"wan pppoa drop", "sys reboot"}), "")
        << E2eListing(*restart);
    EXPECT_EQ(restart->back(), "sys reboot") << "nothing after the reboot line";
    EXPECT_NE(restart + 1, sessions.end()) << "a login after the restart";
  });
}

// A tariff whose channel has a fixed WAN address shows the address page after the login; the
// address goes to the device as the page holds it.
// Through the main menu's Internet line to the fixed address tariff of Example ISP, its ports and
// the account; ends on the address page.
void WalkToTheFixedAddress(E2eWizard& wizard) {
  E2eWalkToTheProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  wizard.Choose("cbCOUNTRY", "Казахстан");
  wizard.Choose("cbTOWN", "Алматы");
  wizard.Choose("cbPROVIDER", "Example ISP");
  wizard.Choose("cbTARIF", "Фиксированный адрес");
  ASSERT_TRUE(wizard.Next());
  E2eEnterLogin(wizard, "alice", "Pa55-word");
  ASSERT_TRUE(E2eOnPage(wizard, "IPaddresses"));
}

TEST_F(AdslLine, AFixedWanAddressIsAskedAfterTheLoginAndWritten) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    auto* address = qobject_cast<CEditIPAddr*>(wizard.Field("edIP"));
    ASSERT_NE(address, nullptr);
    QString shown;
    address->GetText(shown);
    EXPECT_EQ(shown.toStdString(), "10.20.30.40") << "the tariff's address";
    wizard.Shot("address");
    ASSERT_TRUE(wizard.Next());
    WaitForAResultPage(wizard);
    ASSERT_EQ(wizard.PageId(), E2eStep("InternetConnectionSuccess")) << wizard.PageName();
    E2eExpectPageSays(wizard, {"Постоянный адрес порта WAN", "10.20.30.40/255.255.255.0"});
    wizard.Shot("result");
    wizard.Exit();

    const std::vector<std::string> lines = walk.device.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("10.20.30.40") != std::string::npos;
    })) << E2eListing(lines);
  });
}

// Nothing of the set-up reached the router: no line of its channel nodes.
void ExpectNoSetUpLine(const std::vector<std::string>& lines) {
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.rfind("wan node", 0) == 0; }))
      << "no line of the set-up: " << E2eListing(lines);
}

// The address shown in the address page's edit of that name.
QString ShownAddress(E2eWizard& wizard, const char* name) {
  QString shown;
  if (CEditIPAddr* edit = E2eOn<CEditIPAddr>(wizard, name)) edit->GetText(shown);
  return shown;
}

// An address the router's set-up would refuse (a loopback address, a mask with holes) keeps NEXT
// on the address page with a note that says what is wrong and what was typed; nothing of the
// set-up reaches the router.
TEST_F(AdslLine, TheAddressPageHoldsBackAnAddressTheSetUpWouldRefuse) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    const struct {
      const char* ip;
      const char* mask;
      const AddedText* note;
    } refused[] = {{"127.0.0.1", "255.255.255.0", &addedtexts::kWanAddressNotHost},
                   {"10.20.30.40", "255.0.255.0", &addedtexts::kWanMaskWrong}};
    for (const auto& c : refused) {
      SCOPED_TRACE(std::string(c.ip) + "/" + c.mask);
      E2eTypeAddress(wizard, "edIP", c.ip);
      E2eTypeAddress(wizard, "edMASK", c.mask);
      ASSERT_TRUE(wizard.Next());
      EXPECT_EQ(wizard.PageId(), E2eStep("IPaddresses")) << "NEXT waits";
      EXPECT_TRUE(E2ePageShowsLabel(wizard, BuiltInText(*c.note, "RUSSIAN")));
      EXPECT_EQ(ShownAddress(wizard, "edIP"), c.ip) << "what was typed stays";
      EXPECT_EQ(ShownAddress(wizard, "edMASK"), c.mask);
    }
    wizard.Shot("address-refused");
    wizard.Exit();

    const std::vector<std::string> lines = walk.device.Lines();
    EXPECT_EQ(E2eCount(lines, "wan node wanip static 127.0.0.1 255.255.255.0"), 0)
        << E2eListing(lines);
    EXPECT_EQ(E2eCount(lines, "wan node wanip static 10.20.30.40 255.0.255.0"), 0)
        << E2eListing(lines);
    ExpectNoSetUpLine(lines);
  });
}

// Types the four numbers into the address page's edit of that name key by key, as the user does
// ("" for a number left empty).
void TypeNumbers(E2eWizard& wizard, const char* name, const QString& numbers) {
  CEditIPAddr* edit = E2eOn<CEditIPAddr>(wizard, name);
  ASSERT_NE(edit, nullptr) << name;
  const QStringList parts = numbers.split('.');
  for (int i = 0; i < 4; ++i) {
    edit->Field(i)->clear();
    QTest::keyClicks(edit->Field(i), parts.value(i));
  }
}

// Numbers typed on the address page that make no address (a first number above 223, one above
// 255, one left empty) stay as typed, and NEXT waits with a note that names what is wrong with
// them; no changed address is written in their place, nothing of the set-up reaches the router.
TEST_F(AdslLine, TheAddressPageKeepsTheNumbersAsTypedAndSaysWhyTheyMakeNoAddress) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    const auto range = [](const char* typed, int low, int high) {
      return BuiltInText(addedtexts::kAddressNumberRange, "RUSSIAN").arg(typed).arg(low).arg(high);
    };
    const struct {
      const char* edit;
      const char* typed;
      QString note;
    } cases[] = {
        {"edIP", "224.1.1.1", range("224", 1, 223)},
        {"edIP", "10.20.256.40", range("256", 0, 255)},
        {"edIP", "10.20..40", BuiltInText(addedtexts::kAddressNumberEmpty, "RUSSIAN").arg(3)},
        {"edMASK", "255.255.256.0", range("256", 0, 255)},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
      E2eTypeAddress(wizard, "edIP", "10.20.30.40");
      E2eTypeAddress(wizard, "edMASK", "255.255.255.0");
      TypeNumbers(wizard, c.edit, c.typed);
      ASSERT_TRUE(wizard.Next());
      EXPECT_EQ(wizard.PageId(), E2eStep("IPaddresses")) << "NEXT waits";
      EXPECT_TRUE(E2ePageShowsLabel(wizard, c.note)) << c.note.toStdString();
      EXPECT_EQ(ShownAddress(wizard, c.edit), c.typed) << "what was typed stays";
    }
    wizard.Shot("numbers-refused");
    wizard.Exit();

    ExpectNoSetUpLine(walk.device.Lines());
  });
}

// The router's own LAN address typed as its WAN address keeps NEXT on the address page with a
// note that names the router's home network; the set-up never writes it.
TEST_F(AdslLine, TheAddressPageRefusesAWanAddressInsideTheRoutersLan) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    E2eTypeAddress(wizard, "edIP", "192.168.1.1");
    E2eTypeAddress(wizard, "edMASK", "255.255.255.0");
    ASSERT_TRUE(wizard.Next());
    EXPECT_EQ(wizard.PageId(), E2eStep("IPaddresses")) << "NEXT waits";
    EXPECT_TRUE(E2ePageShowsLabel(
        wizard, BuiltInText(addedtexts::kWanAddressInLan, "RUSSIAN").arg("192.168.1.0/24")));
    EXPECT_EQ(ShownAddress(wizard, "edIP"), "192.168.1.1") << "what was typed stays";
    wizard.Shot("address-in-lan");
    wizard.Exit();

    ExpectNoSetUpLine(walk.device.Lines());
  });
}

// Stopped during the write of the fixed address tariff, the chain's way back leads to the address
// page with the address it wrote, for the user to change or to write again.
TEST_F(AdslLine, BackAfterAStopOfTheSetUpShowsTheAddressPageWithItsValues) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton,
                     [&] { return E2eJournalHas(walk.device, "wan node clear"); });
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eStoppedChainEnded(wizard)) << "the chain ends after the stop";
    wizard.Shot("stopped");
    wizard.Main().StopBackButton()->click();
    ASSERT_TRUE(E2eOnPage(wizard, "IPaddresses"));
    EXPECT_EQ(ShownAddress(wizard, "edIP"), "10.20.30.40") << "the page with its values";
    EXPECT_EQ(ShownAddress(wizard, "edMASK"), "255.255.255.0");
    QPushButton* next = wizard.Button("NEXT");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    wizard.Shot("back-after-stop");
    wizard.Exit();
  });
}

// A second set-up from the menu comes back to the provider page with the tariff set up before:
// NEXT through its pages sets the fixed address up again, never another tariff of the provider.
TEST_F(AdslLine, ASecondSetUpFromTheMenuKeepsTheFixedAddressTariff) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFixedAddress(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    WaitForAResultPage(wizard);
    const std::size_t firstPass = walk.device.Lines().size();

    ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", E2eStep("Provider")));
    auto* tariff = qobject_cast<QComboBox*>(wizard.Field("cbTARIF"));
    ASSERT_NE(tariff, nullptr);
    EXPECT_EQ(tariff->currentText().toStdString(), "Фиксированный адрес");
    wizard.Shot("provider-again");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "PVC"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "LoginPassword"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "IPaddresses")) << "the fixed address is asked again";
    ASSERT_TRUE(wizard.Next());
    WaitForAResultPage(wizard);
    wizard.Exit();

    const std::vector<std::string> lines = walk.device.Lines();
    ASSERT_GT(lines.size(), firstPass);
    const std::vector<std::string> second(lines.begin() + static_cast<long>(firstPass),
                                          lines.end());
    EXPECT_EQ(E2eMissingInOrder(second, {"wan node wanip static 10.20.30.40 255.255.255.0"}), "")
        << E2eListing(second);
    EXPECT_EQ(E2eCount(second, "wan node wanip dynamic"), 0) << E2eListing(second);
  });
}

TEST_F(AdslLine, TheMenuLineReadsTheLineStateAndSetsTheConsolesIdleTime) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("AdslLine"));
    ASSERT_TRUE(E2eOnPage(wizard, "AdslLine_Up"));
    E2eExpectPageSays(wizard, {"Линия ADSL работает", "R-5300", "шесть минут"});
    wizard.Shot("line-up");
    wizard.Exit();

    // The line's state in a session of its own, then the idle time in the next one: the device
    // answered 300 seconds, so the wizard sets the six minutes in seconds.
    const auto state = E2eSessionsWith(walk.device, "wan adsl status");
    ASSERT_EQ(state.size(), 1u) << E2eListing(walk.device.Lines());
    const auto idle = E2eSessionsWith(walk.device, "sys stdio");
    ASSERT_EQ(idle.size(), 1u) << E2eListing(walk.device.Lines());
    EXPECT_EQ(E2eMissingInOrder(idle.front(), {"sys stdio", "sys stdio 360"}), "")
        << E2eListing(idle.front());
  });
}

}  // namespace
