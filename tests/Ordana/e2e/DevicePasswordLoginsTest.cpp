// A device password changed by the wizard holds for every later login of the run: after the
// change, the manual and the catalogue Internet set-ups and the diagnostic archive each log in
// with the new password, and the factory one is never tried again.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "Ordana/steps/router/TStepMRegim.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

class DevicePasswordLogins : public E2eFolderPickingTest {};

// The Internet set-up's pages that end it: success, no Internet, the provider's refusal; the
// page of a device that does not answer is not among them.
bool OnAnInternetResult(const E2eWizard& wizard) {
  const int32_t id = wizard.PageId();
  return id == E2eStep("InternetConnectionSuccess") ||
         id == E2eStep("InternetConnectionNotSuccess") || id == E2eStep("PPPoEFailure");
}

void ExpectAnInternetResult(E2eWizard& wizard, const char* shot) {
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return OnAnInternetResult(wizard) || wizard.PageId() == E2eStep("DeviceNotResponse"); },
      240000))
      << "the screen shows " << wizard.PageName();
  wizard.Shot(shot);
  EXPECT_TRUE(OnAnInternetResult(wizard)) << "the screen shows " << wizard.PageName();
}

// The manual set-up of the default channel: its pages, each left with NEXT.
void ManualSetUp(E2eWizard& wizard) {
  wizard.Tick("cbMANUAL", true);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Manual_Regim"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Manual_LoginPassword")) << "PPPoE asks for the login";
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  // NAT, connection kind, addresses, the channel list, LAN, DHCP, DNS, modulation, ports
  for (const int32_t page :
       {E2eStep("Manual_NAT"), E2eStep("Manual_Connection"), E2eStep("Manual_IPaddresses"),
        E2eStep("Manual_ChannelList"), E2eStep("Manual_LanIp"), E2eStep("Manual_LanDhcp"),
        E2eStep("Manual_DNS"), E2eStep("Manual_Modulation"), E2eStep("Manual_PVC")}) {
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(wizard.WaitForPage(page));
  }
  ASSERT_TRUE(wizard.Next());
}

TEST_F(DevicePasswordLogins, EveryBranchAfterThePasswordChangeLogsInWithTheNewPassword) {
  E2eWalk walk("R-5300");
  walk.Run(
      [&](E2eWizard& wizard) {
        const QString archives = PickArchiveFolder(wizard);
        E2eWalkToTheProvider(wizard);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(wizard.Press("PRIOR"));
        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
        ASSERT_TRUE(wizard.ChooseMenuItem("Password"));
        ASSERT_TRUE(E2eOnPage(wizard, "DevicePass"));
        wizard.Fill("edDEVICE_PASS_NEW1", "Neo42");
        wizard.Fill("edDEVICE_PASS_NEW2", "Neo42");
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eOnPage(wizard, "PasswordChanged", 180000)) << "the password is changed";

        ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", E2eStep("Provider")));
        ManualSetUp(wizard);
        ASSERT_FALSE(HasFatalFailure());
        ExpectAnInternetResult(wizard, "manual-result");

        ASSERT_TRUE(E2eFromTheMenu(wizard, "Internet", E2eStep("Provider")));
        wizard.Tick("cbMANUAL", false);
        E2eChooseTheTariff(wizard, "Базовый");
        ASSERT_TRUE(wizard.Next());
        E2eEnterLogin(wizard, "alice", "Pa55-word");
        ASSERT_FALSE(HasFatalFailure());
        ExpectAnInternetResult(wizard, "catalogue-result");

        ASSERT_TRUE(E2eFromTheMenu(wizard, "Diagnostics", E2eStep("DiagPath")));
        QTest::mouseClick(qobject_cast<QPushButton*>(wizard.Field("btPATH")), Qt::LeftButton);
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eOnPage(wizard, "DiagDone", 240000));
        EXPECT_EQ(QDir(archives).entryList(QDir::Files).size(), 1);
        wizard.Exit();
      },
      std::chrono::minutes(10));
  const std::vector<std::string> lines = walk.device.Lines();
  const auto changed = std::find(lines.begin(), lines.end(), "sys password Neo42");
  ASSERT_NE(changed, lines.end()) << E2eListing(lines);
  EXPECT_EQ(std::count(changed, lines.end(), "6381"), 0)
      << "the factory password after the change\n"
      << E2eListing(lines);
  // The manual set-up, the catalogue set-up with its check, then the archive's console report.
  EXPECT_EQ(E2eMissingInOrder(std::vector<std::string>(changed, lines.end()),
                              {"Neo42", "wan node index 1", "wan node ppp user alice", "exit",
                               "Neo42", "wan node ppp user alice", "exit", "Neo42", "sys atsh"}),
            "")
      << E2eListing(lines);
}

}  // namespace
