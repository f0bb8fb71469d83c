// The ADSL line steps of the sample R-5300 as a user meets them: a tariff whose channel asks for
// the VPI and VCI of the contract leads through their page and, on a modem that offers both line
// types, through the annex choice, whose command goes out before the login page; after the
// set-up the chain passes the PPPoA restart step. From the main menu, "Линия ADSL" reads the
// line's state and sets the console's idle time.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

// The ADSL chain's steps of the sample scenario (data/steps.xml).
constexpr int32_t kVpiVciPage = 3003;
constexpr int32_t kAnnexPage = 3001;
constexpr int32_t kLoginPage = 2001;
constexpr int32_t kLineUpPage = 3252;
// The pages the Internet check of a set-up can end on.
const std::vector<int32_t> kResultPages = {2010, 2012, 2013};

class AdslLine : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

TEST_F(AdslLine, TheContractsVpiVciAndAnnexBReachTheModemBeforeTheLogin) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile("R-5300"));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        E2eWalkToTheProvider(wizard);
        if (HasFatalFailure()) return;
        wizard.Choose("cbCOUNTRY", "Казахстан");
        wizard.Choose("cbTOWN", "Алматы");
        wizard.Choose("cbPROVIDER", "Example ISP");
        wizard.Choose("cbTARIF", "PPPoA");
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(wizard.WaitForPage(1104));
        ASSERT_TRUE(wizard.Next());

        ASSERT_TRUE(wizard.WaitForPage(kVpiVciPage)) << "the screen shows " << wizard.PageName();
        auto* vpi = qobject_cast<QLineEdit*>(wizard.Field("edVPI"));
        auto* vci = qobject_cast<QLineEdit*>(wizard.Field("edVCI"));
        ASSERT_NE(vpi, nullptr);
        ASSERT_NE(vci, nullptr);
        EXPECT_EQ(vpi->text().toStdString(), "0") << "the tariff's values to start from";
        EXPECT_EQ(vci->text().toStdString(), "35");
        wizard.Fill("edVPI", "8");
        wizard.Fill("edVCI", "36");
        wizard.Shot("vpi-vci");
        ASSERT_TRUE(wizard.Next());

        ASSERT_TRUE(wizard.WaitForPage(kAnnexPage)) << "the screen shows " << wizard.PageName();
        auto* annexB = qobject_cast<QRadioButton*>(wizard.Field("rbAnnexB"));
        ASSERT_NE(annexB, nullptr);
        EXPECT_FALSE(annexB->isChecked()) << "annex A until the user chooses";
        annexB->click();
        wizard.Shot("annex");
        ASSERT_TRUE(wizard.Next());

        ASSERT_TRUE(wizard.WaitForPage(kLoginPage)) << "the screen shows " << wizard.PageName();
        ASSERT_NE(::Setup, nullptr);
        EXPECT_TRUE(::Setup->AnnexB);
        // The annex step's own session, before the login page: the login check, the command.
        const auto annex = E2eSessionsWith(device, "wan adsl annex b");
        ASSERT_EQ(annex.size(), 1u) << E2eListing(device.Lines());
        EXPECT_EQ(E2eMissingInOrder(annex.front(), {"sys atsh", "wan adsl annex b", "sys quit"}),
                  "")
            << E2eListing(annex.front());
        EXPECT_EQ(annex.front().back(), "sys quit");
        wizard.Fill("edLOGIN", "alice");
        wizard.Fill("edPASSWORD", "Pa55-word");
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eWaitUntil(
            [&] {
              return std::find(kResultPages.begin(), kResultPages.end(), wizard.PageId()) !=
                     kResultPages.end();
            },
            240000))
            << "the set-up ends on a result page; the screen shows " << wizard.PageName();
        wizard.Shot("result");
        wizard.Exit();

        // The set-up writes the line typed in and the chosen annex.
        const std::vector<std::string> all = device.Lines();
        EXPECT_EQ(E2eMissingInOrder(all, {"wan node enc pppoa", "wan node vci 36", "wan node vpi 8",
                                          "wan adsl annex b"}),
                  "")
            << E2eListing(all);
      },
      E2eWizard::kRunTimeout));
}

TEST_F(AdslLine, TheMenuLineReadsTheLineStateAndSetsTheConsolesIdleTime) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile("R-5300"));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        E2eWalkToTheMenu(wizard);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(wizard.ChooseMenuItem("AdslLine"));
        ASSERT_TRUE(wizard.WaitForPage(kLineUpPage)) << "the screen shows " << wizard.PageName();
        E2eExpectPageSays(wizard, {"Линия ADSL работает", "R-5300", "шесть минут"});
        wizard.Shot("line-up");
        wizard.Exit();

        // The line's state in a session of its own, then the idle time in the next one: the device
        // answered 300 seconds, so the wizard sets the six minutes in seconds.
        const auto state = E2eSessionsWith(device, "wan adsl status");
        ASSERT_EQ(state.size(), 1u) << E2eListing(device.Lines());
        const auto idle = E2eSessionsWith(device, "sys stdio");
        ASSERT_EQ(idle.size(), 1u) << E2eListing(device.Lines());
        EXPECT_EQ(E2eMissingInOrder(idle.front(), {"sys stdio", "sys stdio 360"}), "")
            << E2eListing(idle.front());
      },
      E2eWizard::kRunTimeout));
}

}  // namespace
