// Manual mode on the sample ADSL router: the provider page's manual choice leads through the
// channel editor, where the default channel is completed and a second one added from the
// channel list; both reach the device as node blocks of their own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/steps/router/TStepMChannelList.h"
#include "Ordana/steps/router/TStepMRegim.h"
#include "Ordana/device/search/TADS4.h"

using netlab::NetLab;

namespace {

// Earlier visits of a page stay under the current one, so its fields are taken from the page
// on the screen rather than by name.
template <class Page>
Page& OnScreen(E2eWizard& wizard) {
  auto* page = dynamic_cast<Page*>(wizard.Page());
  if (!page) throw std::runtime_error("the screen shows " + wizard.PageName());
  return *page;
}

void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}

bool OnAResultPage(const E2eWizard& wizard) {
  const int32_t id = wizard.PageId();
  return id == E2eStep("InternetConnectionSuccess") || id == E2eStep("DeviceNotResponse") ||
         id == E2eStep("InternetConnectionNotSuccess") || id == E2eStep("PPPoEFailure");
}

// From the provider page, the manual set-up's first channel: the default channel (no saved
// ones) with VCI 35, PPPoE with its login, NAT, connection kind and addresses as offered; ends on
// the channel list. shot names the screenshot of the first channel's page (none when empty).
void MakeTheFirstChannel(E2eWizard& wizard, const QString& shot = QString()) {
  E2eWalkToTheProvider(wizard);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  wizard.Tick("cbMANUAL", true);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Manual_Regim"));
  Type(OnScreen<TStepMRegim>(wizard).edVCI, "35");
  if (!shot.isEmpty()) wizard.Shot(shot);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "Manual_LoginPassword")) << "PPPoE asks for the login";
  wizard.Fill("edLOGIN", "alice");
  wizard.Fill("edPASSWORD", "Pa55-word");
  ASSERT_TRUE(wizard.Next());
  for (const char* page : {"Manual_NAT", "Manual_Connection", "Manual_IPaddresses"}) {
    ASSERT_TRUE(E2eOnPage(wizard, page));
    ASSERT_TRUE(wizard.Next());
  }
  ASSERT_TRUE(E2eOnPage(wizard, "Manual_ChannelList"));
}

using ManualChannels = E2eWalkTest;

TEST_F(ManualChannels, TwoChannelsMadeByHandReachTheDeviceAsTwoNodes) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    MakeTheFirstChannel(wizard, "first-channel");
    ASSERT_FALSE(HasFatalFailure());
    TStepMChannelList& list = OnScreen<TStepMChannelList>(wizard);
    ASSERT_TRUE(list.Buttons[0]->isVisible());
    QTest::mouseClick(list.Buttons[0], Qt::LeftButton);
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_Regim"));
    TStepMRegim& second = OnScreen<TStepMRegim>(wizard);
    Type(second.edVPI, "1");
    Type(second.edVCI, "40");
    wizard.Shot("second-channel");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_IPaddresses"))
        << "a bridge goes straight to its addresses";
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_ChannelList"));
    wizard.Shot("channel-list");
    for (const int32_t page : {E2eStep("Manual_LanIp"), E2eStep("Manual_LanDhcp"),
                               E2eStep("Manual_DNS"), E2eStep("Manual_Modulation"),
                               E2eStep("Manual_PVC")}) {  // LAN, DHCP, DNS, modulation, ports
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(wizard.WaitForPage(page));
    }
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnAResultPage(wizard); }, 240000))
        << "the screen shows " << wizard.PageName();
    wizard.Shot("result");
    EXPECT_EQ(wizard.FileMode("Channels.xml"), 0600);
    wizard.Exit();
    EXPECT_TRUE(TADS4::ReadExitMark(wizard.ProgramDir().toStdString()));
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(
      E2eMissingInOrder(lines, {"wan node index 1", "wan node enc pppoe", "wan node vci 35",
                                "wan node vpi 0", "wan node ppp user alice", "wan node save",
                                "wan node index 2", "wan node mode bridge", "wan node enc rfc1483",
                                "wan node vci 40", "wan node vpi 1", "wan node save"}),
      "")
      << E2eListing(lines);
}

// A channel added by mistake is deleted from the list again: only the first reaches the device.
TEST_F(ManualChannels, AChannelDeletedFromTheListNeverReachesTheDevice) {
  E2eWalk walk("R-5300");
  walk.Run([&](E2eWizard& wizard) {
    MakeTheFirstChannel(wizard);
    ASSERT_FALSE(HasFatalFailure());
    QTest::mouseClick(OnScreen<TStepMChannelList>(wizard).Buttons[0], Qt::LeftButton);
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_Regim"));
    TStepMRegim& second = OnScreen<TStepMRegim>(wizard);
    Type(second.edVPI, "1");
    Type(second.edVCI, "40");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_IPaddresses"));
    ASSERT_TRUE(wizard.Next());

    ASSERT_TRUE(E2eOnPage(wizard, "Manual_ChannelList"));
    TStepMChannelList& list = OnScreen<TStepMChannelList>(wizard);
    ASSERT_NE(list.sgCHANNEL_LIST, nullptr);
    const int rows = list.sgCHANNEL_LIST->rowCount();
    list.sgCHANNEL_LIST->setCurrentCell(rows - 1, 0);
    ASSERT_TRUE(list.Buttons[2]->isVisible());
    QTest::mouseClick(list.Buttons[2], Qt::LeftButton);
    ASSERT_TRUE(E2eOnPage(wizard, "Manual_ChannelList"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return OnScreen<TStepMChannelList>(wizard).sgCHANNEL_LIST->rowCount() < rows; },
        5000))
        << "the list is one row shorter";
    wizard.Shot("channel-deleted");
    for (const int32_t page :
         {E2eStep("Manual_LanIp"), E2eStep("Manual_LanDhcp"), E2eStep("Manual_DNS"),
          E2eStep("Manual_Modulation"), E2eStep("Manual_PVC")}) {
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(wizard.WaitForPage(page));
    }
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnAResultPage(wizard); }, 240000))
        << "the screen shows " << wizard.PageName();
    wizard.Exit();

    const std::vector<std::string> lines = walk.device.Lines();
    EXPECT_EQ(E2eMissingInOrder(lines, {"wan node index 1", "wan node enc pppoe", "wan node vci 35",
                                        "wan node save"}),
              "")
        << E2eListing(lines);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "wan node vci 40"), lines.end())
        << E2eListing(lines);
  });
}

}  // namespace
