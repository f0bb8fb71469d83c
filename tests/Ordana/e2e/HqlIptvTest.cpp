// The IPTV port of the HQL line's routers from their main menus, with the whole wizard in the
// lab's PC namespace: the port the sample VRX960N EE keeps is read and shown, two ports are
// chosen, written and proved by a new login, and the final menu reads the router's status; a
// router that takes the change with a new password is lost, and the report says so. The R-720W
// keeps its choice on the PC and restarts its WAN side.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <fstream>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/NetLab.h"

using netlab::NetLab;

namespace {

constexpr const char* kModel = "VRX960N EE";

using HqlIptv = E2eWalkTest;

bool Ticked(E2eWizard& wizard, const char* name) {
  auto* box = qobject_cast<QCheckBox*>(wizard.Field(name));
  return box && box->isChecked();
}

// From the main menu to the port page, LAN3 and LAN4 ticked over the LAN2 the router keeps.
void ChooseTheTwoPorts(E2eWizard& wizard) {
  wizard.SetSetting("REACH", "HOME_SITE", "192.168.1.1");
  wizard.SetSetting("REACH", "QUERY_HOST", "192.168.1.1");
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("IPTV"));
  ASSERT_TRUE(E2eOnPage(wizard, "HQL_PortMapping"));
  EXPECT_TRUE(Ticked(wizard, "HQL_laLAN2"));
  wizard.Shot("port-read");
  wizard.Tick("HQL_laLAN3", true);
  wizard.Tick("HQL_laLAN4", true);
  EXPECT_TRUE(Ticked(wizard, "HQL_laLAN3"));
  EXPECT_TRUE(Ticked(wizard, "HQL_laLAN4"));
  EXPECT_FALSE(Ticked(wizard, "HQL_laLAN2"));
  wizard.Shot("two-ports");
  ASSERT_TRUE(wizard.Next());
}

// The session that wrote the pair, and whether a later one logged in again.
void ExpectThePairWrittenThenANewLogin(const E2eDevice& device) {
  const auto sessions = device.Sessions();
  std::size_t written = sessions.size();
  for (std::size_t i = 0; i < sessions.size(); ++i)
    for (const std::string& line : sessions[i])
      if (line == "iptv port lan3 lan4") written = i;
  ASSERT_LT(written, sessions.size()) << E2eListing(device.Lines());
  EXPECT_EQ(E2eMissingInOrder(sessions[written], {"iptv port lan3 lan4", "exit"}), "")
      << E2eListing(sessions[written]);
  EXPECT_GT(sessions.size(), written + 1) << "a new login after the change";
}

TEST_F(HqlIptv, TwoIptvPortsAreMappedAndTheRouterAnswersAfterwards) {
  E2eWalk walk(kModel);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    ChooseTheTwoPorts(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "IPTV_Done"));
    wizard.Shot("done");
    EXPECT_EQ(::Setup->IptvConnector, 6);
    // The page names both ports given to the receiver.
    E2eExpectPageSays(wizard, {"Для ресивера IPTV назначено: LAN3, LAN4."});
    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterType>IPTV</MasterType>"), std::string::npos) << stat;
    EXPECT_NE(stat.find("<MasterSuccess>1</MasterSuccess>"), std::string::npos) << stat;
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "HQL_PortMapping_Setup"), "IPTV_Done");

    // The final menu reads the router's status once, then its branches lead to it.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eOnPage(wizard, "HQL_Menu"));
    wizard.Shot("final-menu");
    // Not a second "main menu": the page names the device's status it was read for.
    QStringList titles;
    for (QLabel* label : wizard.Main().findChildren<QLabel*>())
      if (label->isVisible()) titles << label->text();
    EXPECT_TRUE(titles.contains(QString::fromUtf8("Состояние устройства")))
        << titles.join(" | ").toStdString();
    EXPECT_TRUE(::Setup->InternetOk);
    EXPECT_FALSE(::Setup->WlanStatusOpen);
    const std::vector<std::string> menuSteps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(menuSteps, "HQL_GetStatus"), "HQL_CheckStatusWlan");
    EXPECT_EQ(E2eStepAfter(menuSteps, "HQL_CheckDeviceModel"), "HQL_Menu");
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before);
  ExpectThePairWrittenThenANewLogin(walk.device);
  const auto status = E2eSessionsWith(walk.device, "wcfg sec 1 show");
  ASSERT_EQ(status.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(
      E2eMissingInOrder(status.front(), {"sys stdio", "wlan scan", "wcfg sec 1 show", "exit"}), "")
      << E2eListing(status.front());
}

// The router takes the pair with a new password: the login that proves the change fails, the
// wizard says the router does not answer, and the report names no success.
TEST_F(HqlIptv, ARouterThatTakesANewPasswordWithThePairIsNotASuccess) {
  NetLab lab;
  std::string profile = netlab::ReadWholeFile(E2eDevice::ModelProfile(kModel));
  const std::string rule = "[command iptv port lan3 lan4]\nset = iptv 6\n";
  ASSERT_NE(profile.find(rule), std::string::npos);
  profile.replace(profile.find(rule), rule.size(), rule + "set = password Chang3d-Pw\n");
  const std::string changed = lab.WorkDirectory() + "/vrx960n-new-password.profile";
  std::ofstream(changed) << profile;
  E2eDevice device(lab, changed);
  E2eRun(lab, [&](E2eWizard& wizard) {
    ChooseTheTwoPorts(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(E2eOnPage(wizard, "IPTV_DeviceNotResponse"));
    wizard.Shot("router-lost");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "HQL_PortMapping_Setup"), "IPTV_DeviceNotResponse");
    const std::string stat = wizard.ReadFile("stat.xml");
    EXPECT_NE(stat.find("<MasterType>IPTV</MasterType>"), std::string::npos) << stat;
    EXPECT_EQ(stat.find("<MasterSuccess>1</MasterSuccess>"), std::string::npos) << stat;
    wizard.Exit();
  });
  ExpectThePairWrittenThenANewLogin(device);
}

// The R-720W: its page shows no port, LAN1 is chosen, written with the WAN side's restart, and
// remembered for the model.
TEST_F(HqlIptv, TheR720WTakesTheChosenPortAndRestartsItsWanSide) {
  E2eWalk walk("R-720W");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("IPTV"));
    ASSERT_TRUE(E2eOnPage(wizard, "PortMapping720"));
    for (const char* box : {"laLAN1", "laLAN2", "laLAN3", "laLAN4"})
      EXPECT_FALSE(Ticked(wizard, box)) << box;
    wizard.Tick("laLAN1", true);
    wizard.Shot("port-720");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "IPTV_Done"));
    EXPECT_EQ(::Setup->IptvConnector, 1);
    wizard.Exit();
  });
  const auto written = E2eSessionsWith(walk.device, "wan reload");
  ASSERT_EQ(written.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(E2eMissingInOrder(written.front(), {"iptv port 1", "wan reload", "EXIT"}), "")
      << E2eListing(written.front());
}

}  // namespace
