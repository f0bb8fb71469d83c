// After the Wi-Fi uplink's set-up on the sample VRX724W EE the PC tries the provider's portal
// over the new uplink: a portal that answers ends on the done page, one that stays silent on the
// same summary with the advice of a silent Internet and a way back to the connection's data.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ordana/engine/codec/TextCodec.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace wifi_uplink_check_walk {

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX724W EE";
// The survey, the set-up's reload and the check's tries run on the scaled clock.
constexpr int kSetUpMs = 240000;
// The portal of the sample tariff "Wi-Fi" (data/provider.xml).
constexpr const char* kSamplePortal = "portal.example.invalid";

std::string Coded(const std::string& ascii) {
  const std::u16string units = textcodec::Encode(std::u16string(ascii.begin(), ascii.end()));
  return std::string(units.begin(), units.end());
}

// The program folder's provider database with the Wi-Fi tariff's portal at `portal`.
bool PortalAt(E2eWizard& wizard, const std::string& portal) {
  const std::string from = Coded("URL") + "=\"" + Coded(kSamplePortal) + "\"";
  std::string text = wizard.ReadFile("provider.xml");
  const auto at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), Coded("URL") + "=\"" + Coded(portal) + "\"");
  std::ofstream((wizard.ProgramDir() + "/provider.xml").toStdString(),
                std::ios::binary | std::ios::trunc)
      << text;
  return true;
}

// The log's ping lines of the check.
std::vector<std::string> PingLines(E2eWizard& wizard) {
  std::vector<std::string> pings;
  std::istringstream log(wizard.ReadFile("LOG.TXT"));
  for (std::string line; std::getline(log, line);)
    if (const auto at = line.find("Ping: "); at != std::string::npos)
      pings.push_back(line.substr(at, line.find_last_not_of("\r") + 1 - at));
  return pings;
}

using WifiUplinkCheck = E2eWalkTest;

// The portal answers the PC over the uplink (in the lab: the device's own address): the first
// try after its wait ends the check on the done page.
TEST_F(WifiUplinkCheck, APortalThatAnswersEndsOnTheDonePage) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    ASSERT_TRUE(PortalAt(wizard, "192.168.1.1")) << "the sample Wi-Fi tariff has no portal";
    E2eSetUpThePlainUplink(wizard, kSetUpMs);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Done", kSetUpMs));
    wizard.Shot("uplink-checked");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "WifiUplink_CheckInternet"), "WifiUplink_Done");
    EXPECT_EQ(PingLines(wizard), std::vector<std::string>{"Ping: 192.168.1.1"});
    wizard.Exit();
  });
}

// The sample portal does not answer in the lab: five tries, each of the portal, then the page of
// a silent Internet with the set-up's summary and BACK to the connection.
TEST_F(WifiUplinkCheck, ASilentPortalEndsOnItsPageAfterTheTries) {
  E2eWalk walk(kModel);
  walk.Run([&](E2eWizard& wizard) {
    E2eSetUpThePlainUplink(wizard, kSetUpMs);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_NoInternet", kSetUpMs));
    wizard.Shot("uplink-silent");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "WifiUplink_CheckInternet"),
              "WifiUplink_NoInternet");
    EXPECT_EQ(PingLines(wizard),
              std::vector<std::string>(5, std::string("Ping: ") + kSamplePortal));
    E2eExpectPageSays(wizard, {"не отвечает", kModel, kSamplePortal});
    EXPECT_NE(wizard.Button("BACK"), nullptr);
    EXPECT_NE(wizard.Button("MENU"), nullptr);
    wizard.Exit();
  });
}

}  // namespace

}  // namespace wifi_uplink_check_walk
