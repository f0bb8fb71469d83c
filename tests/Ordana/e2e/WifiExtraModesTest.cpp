// The sample VRX724W EE made one more access point, and a Wi-Fi gateway, from the main menu's
// lines of its family as a user would: the access point surveys the air and either extends a
// network it heard (its name and kind as surveyed, the key typed) or makes a new one (the
// generated name and key), at an address of 192.168.1.80-89; the gateway adds a network of its
// own. Both stand on the menu of Wi-Fi modes, a line of the family's main menu. Each set-up is
// one session of the model's lines, checked in order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace wifi_extra_modes_walk {

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX724W EE";

// The survey and the set-ups wait for the router's radio and reload; on the scaled clock a few
// seconds.
constexpr int kDeviceMs = 120000;

using WifiExtraModes = E2eWalkTest;

// From the first page through the search and the main menu's Wi-Fi modes to that mode's line.
void WalkToTheMode(E2eWizard& wizard, const std::string& mode) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("WifiModes"));
  ASSERT_TRUE(E2eOnPage(wizard, "WifiModes_Menu"));
  wizard.Shot("modes");
  ASSERT_TRUE(wizard.ChooseMenuItem(mode));
}

struct AccessPointCase {
  const char* name;
  bool newNetwork;       // the list page's box for a new network
  int mode;              // the Wi-Fi mode the choice leads to
  const char* security;  // the security line's word: a surveyed WPA2-PSK network, or WPA-PSK
};

void PrintTo(const AccessPointCase& c, std::ostream* os) { *os << c.name; }

class ExtraAccessPoint : public WifiExtraModes,
                         public ::testing::WithParamInterface<AccessPointCase> {};

TEST_P(ExtraAccessPoint, IsSetUpFromTheSurveyAtTheChosenAddress) {
  const AccessPointCase& c = GetParam();
  const std::string key = "Acc3ss-Point!80";
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheMode(wizard, "AccessPoint");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Ap_List", kDeviceMs));
    auto* list = E2eNewest<QTableWidget>(wizard, "sgWLAN_LIST");
    auto* newBox = E2eNewest<QCheckBox>(wizard, "cbWAN_WLAN_AP_NEW");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(newBox, nullptr) << "the list page for an access point offers a new network";
    EXPECT_TRUE(newBox->isEnabled());
    EXPECT_FALSE(newBox->isChecked());
    EXPECT_EQ(list->item(0, 0)->text().toStdString(), "ExampleNet") << "the strongest first";
    list->setCurrentCell(0, 0);
    if (c.newNetwork) newBox->click();
    wizard.Shot("list");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Ap_Key"));
    ASSERT_NE(::Setup, nullptr);
    EXPECT_EQ(::Setup->WlanMode, c.mode);
    auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
    ASSERT_NE(name, nullptr);
    if (c.newNetwork) {
      EXPECT_NE(name->text().toStdString(), "ExampleNet") << "a name of its own";
      EXPECT_TRUE(name->isEnabled());
    } else {
      EXPECT_EQ(name->text().toStdString(), "ExampleNet");
      EXPECT_FALSE(name->isEnabled()) << "the surveyed network keeps its name";
    }
    const std::string ssid = name->text().toStdString();
    wizard.Fill("edWAN_WLAN_KEY", QString::fromStdString(key));
    wizard.Shot("key");
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Ap_Address"));
    auto* addresses = E2eNewest<QTableWidget>(wizard, "sgAP_LIST");
    ASSERT_NE(addresses, nullptr);
    EXPECT_EQ(addresses->item(2, 1)->text().toStdString(), "192.168.1.82");
    addresses->setCurrentCell(2, 1);
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Ap_Done", kDeviceMs));
    E2eExpectPageSays(wizard, {"Точка доступа настроена", "192.168.1.82"});
    wizard.Shot("done");
    wizard.Exit();

    // The survey's session: the manual roaming preparation, the radio on, the survey.
    const auto surveys = E2eSessionsWith(walk.device, "wlan survey");
    ASSERT_EQ(surveys.size(), 1u) << E2eListing(walk.device.Lines());
    const auto& survey = surveys.front();
    EXPECT_EQ(
        E2eMissingInOrder(survey, {"wlan mode client", "wlan client roam manual", "wlan active 1",
                                   "wlan survey clear", "sys reload", "wlan survey"}),
        "")
        << E2eListing(survey);
    // The set-up's session: an access point (no bridge) on the survey's channel, the network,
    // the address, the reload.
    const auto setUps = E2eSessionsWith(walk.device, "ip lan address 192.168.1.82");
    ASSERT_EQ(setUps.size(), 1u) << E2eListing(walk.device.Lines());
    const auto& setUp = setUps.front();
    EXPECT_EQ(E2eMissingInOrder(
                  setUp, {"sys opmode 2", "wlan essid " + ssid,
                          std::string("wlan security ") + c.security + " " + key,
                          "ip lan address 192.168.1.82", "wan clone 000000000000", "sys reload"}),
              "")
        << E2eListing(setUp);
    EXPECT_TRUE(std::any_of(setUp.begin(), setUp.end(), [](const std::string& line) {
      return line.rfind("wlan mode ap channel ", 0) == 0;
    })) << E2eListing(setUp);
    EXPECT_EQ(std::find(setUp.begin(), setUp.end(), "wlan mode bridge"), setUp.end());
  });
}

INSTANTIATE_TEST_SUITE_P(Networks, ExtraAccessPoint,
                         ::testing::Values(AccessPointCase{"TheSurveyedNetwork", false, 0, "wpa2"},
                                           AccessPointCase{"ANewNetwork", true, 1, "wpa"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiExtraModes, AWifiGatewayAddsItsNetworkOnItsChannel) {
  const std::string key = "Gat3way-Key!6";
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheMode(wizard, "WifiGateway");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "Gate_Key"));
    ASSERT_NE(::Setup, nullptr);
    EXPECT_EQ(::Setup->WlanMode, 4);
    auto* name = E2eNewest<QLineEdit>(wizard, "edWAN_WLAN_SSID");
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->text().isEmpty()) << "a generated name to start from";
    const std::string ssid = name->text().toStdString();
    wizard.Fill("edWAN_WLAN_KEY", QString::fromStdString(key));
    wizard.Shot("key");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Gate_Done", kDeviceMs));
    E2eExpectPageSays(wizard, {"Wi-Fi шлюз настроен", ssid.c_str()});
    wizard.Shot("done");
    wizard.Exit();

    const auto setUps = E2eSessionsWith(walk.device, "wlan gate on");
    ASSERT_EQ(setUps.size(), 1u) << E2eListing(walk.device.Lines());
    const auto& setUp = setUps.front();
    EXPECT_EQ(
        E2eMissingInOrder(setUp, {"sys opmode 0", "wlan essid " + ssid, "wlan security wpa " + key,
                                  "wlan gate channel 6", "wlan gate on", "sys reload bridge"}),
        "")
        << E2eListing(setUp);
  });
}

}  // namespace

}  // namespace wifi_extra_modes_walk
