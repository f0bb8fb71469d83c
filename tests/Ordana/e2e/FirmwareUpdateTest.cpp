// The Internet set-up of the sample ADSL router on its old firmware: the chain updates the
// firmware over the device's FTP first, reads the device again and then sets it up.
#include <gtest/gtest.h>

#include <QTextBrowser>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"

using netlab::NetLab;

namespace {

using FirmwareUpdate = E2eWalkTest;

TEST_F(FirmwareUpdate, AnOldFirmwareIsUpdatedBeforeTheSetUpAndTheDeviceReportsTheNewVersion) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    wizard.SetSetting("DEFAULT_SETTINGS", "FTP_DELAY_CEC", "5");
    E2eWalkToTheTariff(wizard);
    E2eEnterLogin(wizard, "alice", "Pa55-word");
    ASSERT_TRUE(E2eOnPage(wizard, "FirmwareUpdateAttention"))
        << "the old firmware asks for the update first";
    wizard.Shot("firmware-update");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "InternetConnectionSuccess", 240000));
    wizard.Shot("result-after-update");
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, "V2.0(AB.1) | 01/06/2009")
        << "the device reports the new version after its reboot";
    EXPECT_TRUE(
        wizard.Main().Browser()->toPlainText().contains(QString::fromUtf8("Интернет работает")));
    wizard.Exit();
  });
  EXPECT_EQ(
      E2eMissingInOrder(walk.device.Lines(),
                        {"sys atsh", "wan node ppp user alice", "wan node ppp password Pa55-word",
                         "ip dns query search.routelynx.example", "sys stdio 360"}),
      "")
      << E2eListing(walk.device.Lines());
}

}  // namespace
