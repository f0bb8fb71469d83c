// The sample R-720W, whose catalogue Internet set-up on the main line and whose Wi-Fi set-up the
// sample scenario does not build: each ends on a page that says nothing was set up, and the
// device gets no set-up line.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <algorithm>

#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

class UnsupportedModel : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

void ExpectNothingDoneSays(E2eWizard& wizard, const std::vector<const char*>& words) {
  E2eExpectPageSays(wizard, words);
  EXPECT_NE(wizard.Main().TitleLineText(TitleLine::MSName), QString::fromUtf8("Готово"));
}

TEST_F(UnsupportedModel, NoBranchClaimsASetUpItDidNotMake) {
  NetLab lab;
  E2eDevice device(lab, E2eDevice::ModelProfile("R-720W"));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        E2eWalkToTheTariff(wizard, "Ethernet");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(wizard.WaitForPage(1120)) << "the screen shows " << wizard.PageName();
        wizard.Shot("catalogue-not-built");
        ExpectNothingDoneSays(wizard, {"R-720W", "В устройство ничего не записано"});

        // The manual box leads to the R-720W's own manual connection; left at its kind menu, back
        // through its own provider page, it writes nothing.
        ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", 1102));
        wizard.Tick("cbMANUAL", true);
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(wizard.WaitForPage(3841)) << "the screen shows " << wizard.PageName();
        ASSERT_TRUE(wizard.Back());
        ASSERT_TRUE(wizard.WaitForPage(3763)) << "the screen shows " << wizard.PageName();
        ASSERT_TRUE(wizard.Press("PRIOR"));
        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
        ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
        ASSERT_TRUE(wizard.WaitForPage(2402));
        ASSERT_TRUE(wizard.Press("SKIP"));
        ASSERT_TRUE(wizard.WaitForPage(2406, 180000)) << "the model has Wi-Fi";
        wizard.Choose("cbWLAN_SEC", "WPA2");
        wizard.Fill("edNAME_WLAN", "Home-Net");
        wizard.Fill("edWLAN_KEY", "Wifi-key-42");
        wizard.Tick("cbWLAN_PATH", false);
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(wizard.WaitForPage(2426, 180000)) << "the screen shows " << wizard.PageName();
        wizard.Shot("wifi-not-supported");
        ExpectNothingDoneSays(wizard, {"R-720W", "В устройство ничего не отправлено"});
        EXPECT_FALSE(wizard.HasFile("WLAN.xml")) << "no settings are kept that were not made";
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  const std::vector<std::string> lines = device.Lines();
  // After the identification's own session (its last question is the Wi-Fi mode) nothing reached
  // the device: no set-up line, no Wi-Fi line, not even a login.
  const auto question = std::find(lines.begin(), lines.end(), "wlan mode ?");
  ASSERT_NE(question, lines.end()) << E2eListing(lines);
  EXPECT_EQ(std::vector<std::string>(question + 1, lines.end()), std::vector<std::string>{"EXIT"})
      << E2eListing(lines);
}

}  // namespace
