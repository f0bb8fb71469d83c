// The sample VRX718S EE, whose Ethernet tariff the sample scenario does not set up: the branch ends
// on a page that says nothing was set up, and the device gets no line.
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
  E2eDevice device(lab, E2eDevice::ModelProfile("VRX718S EE"));
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        E2eWalkToTheTariff(wizard, "Ethernet");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(wizard.WaitForPage(1120)) << "the screen shows " << wizard.PageName();
        wizard.Shot("catalogue-not-built");
        ExpectNothingDoneSays(wizard, {"VRX718S EE", "В устройство ничего не записано"});
        wizard.Exit();
      },
      E2eWizard::kRunTimeout));
  const std::vector<std::string> lines = device.Lines();
  // After the identification's own session (its last question is the Wi-Fi mode) nothing reached
  // the device: no set-up line, not even a login.
  const auto question = std::find(lines.begin(), lines.end(), "wlan mode ?");
  ASSERT_NE(question, lines.end()) << E2eListing(lines);
  EXPECT_EQ(std::vector<std::string>(question + 1, lines.end()), std::vector<std::string>{"EXIT"})
      << E2eListing(lines);
}

}  // namespace
