// Two devices answer the search: the wizard lists both, the user clicks the second, and only that
// one is identified again and goes on down the chain.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <algorithm>

#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "Ordana/shell/MenuWidgets.h"
#include "tests/Ordana/e2e/E2eFixture.h"

using netlab::NetLab;

namespace {

using DeviceChoice = E2eWalkTest;

std::vector<std::string> After(const std::vector<std::string>& lines, std::size_t count) {
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(count), lines.end());
}

TEST_F(DeviceChoice, TwoDevicesAreListedAndTheChosenOneGoesDownItsBranch) {
  NetLab lab;
  lab.AddDevice("dev1", "02:52:4c:00:00:0a", "192.168.1.10/24");
  E2eDevice router(lab, E2eDevice::ModelProfile("R-5300"));
  E2eDevice chosen(lab, E2eDevice::ModelProfile("VRX718S EE"), "192.168.1.10");
  const std::string before = E2ePcState(lab);
  E2eRun(lab, [&](E2eWizard& wizard) {
    E2eStartTheSearch(wizard);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceList"));
    wizard.Shot("device-list");
    auto* list = dynamic_cast<TNEW_ListDevices*>(wizard.Page());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items().size(), 2u);
    // Captioned by each model's device class, model and address, the lower address first.
    TXMLDevice& models = *XMLDevice;
    TDevice r5300, vrx;
    models.GetDevice("R-5300", r5300);
    models.GetDevice("VRX718S EE", vrx);
    EXPECT_EQ(list->Items()[0]->Label()->text().toStdString(),
              r5300.DEVICE_CLASS + " R-5300 (192.168.1.1)");
    EXPECT_EQ(list->Items()[0]->Label()->text().left(4), "ADSL");
    EXPECT_EQ(list->Items()[1]->Label()->text().toStdString(),
              vrx.DEVICE_CLASS + " VRX718S EE (192.168.1.10)");
    ASSERT_NE(ADS4, nullptr);
    EXPECT_EQ(ADS4->Devices().GetDevice(0)->IP, "192.168.1.1");
    EXPECT_EQ(ADS4->Devices().GetDevice(1)->IP, "192.168.1.10");

    const std::size_t routerSeen = router.Lines().size();
    const std::size_t chosenSeen = chosen.Lines().size();
    ASSERT_GT(chosenSeen, 0u) << "the search identified the second device too";
    ASSERT_GT(routerSeen, 0u);
    QTest::mouseClick(list->Items()[1]->Label(), Qt::LeftButton, {}, QPoint(40, 10));
    // The page of the identified device's branch: the device-type check named ETHERNET_WLAN_HPAV.
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN_HPAV"));
    wizard.Shot("chosen-device");
    ASSERT_NE(::Setup, nullptr);
    const TDev* device = ::Setup->CurrentDevice;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->IP, "192.168.1.10");
    EXPECT_EQ(device->Model, "VRX718S EE");
    EXPECT_NE(wizard.ReadFile("LOG.TXT").find("Step:  IdentDevice"), std::string::npos);
    EXPECT_EQ(wizard.PageName(), "Branch_ETHERNET_WLAN_HPAV");
    EXPECT_NE(wizard.ReadFile("LOG.TXT").find("Step:  CheckDeviceType"), std::string::npos);
    // After the click only the chosen device heard from the wizard: a login (the password)
    // and the model query.
    const std::vector<std::string> all = chosen.Lines();
    EXPECT_EQ(E2eMissingInOrder(all, {"sys atsh", "6381", "sys atsh"}), "") << E2eListing(all);
    const std::vector<std::string> later = After(all, chosenSeen);
    EXPECT_EQ(E2eMissingInOrder(later, {"6381", "sys atsh"}), "") << E2eListing(later);
    EXPECT_EQ(After(router.Lines(), routerSeen), std::vector<std::string>{})
        << E2eListing(router.Lines());
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()))
        << "the exit is marked clean";
  });
  EXPECT_EQ(E2ePcState(lab), before) << "the PC's changes are rolled back at exit";
}

}  // namespace
