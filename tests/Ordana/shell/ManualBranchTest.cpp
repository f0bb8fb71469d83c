// The sample scenario's manual channel editor on the real main window: the list's own buttons
// stand beside the scenario's navigation buttons and run its hidden transitions.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/steps/router/TStepMChannelList.h"
#include "Ordana/steps/router/TStepMRegim.h"
#include "tests/Ordana/shell/ShellFixture.h"

namespace {

struct ManualBranch : ShellFixture {
  TDev device;
  std::unique_ptr<TXMLDevice> devices;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TXMLChannel> channels;  // no channels saved by an earlier run
  ManualBranch() {
    Start();
    devices = std::make_unique<TXMLDevice>(*setup);
    providers = std::make_unique<TXMLProvider>(*setup, *devices);
    XMLDevice = devices.get();
    XMLProvider = providers.get();
    channels = std::make_unique<TXMLChannel>(*setup, *providers);
    XMLChannel = channels.get();
    ShellFixture::devices.models = devices.get();
    ShellFixture::devices.providers = providers.get();
    ShellFixture::devices.channels = channels.get();
    device.IP = "192.168.1.1";
    device.Model = "R-5300";
    device.Status = 0;
    devices->GetDevice("R-5300", device.Device);
    setup->CurrentDevice = &device;
    setup->Model = "R-5300";
  }
  ~ManualBranch() {
    XMLChannel = nullptr;
    XMLProvider = nullptr;
    XMLDevice = nullptr;
  }
  // The page on the screen: the owner of the navigation buttons.
  TStep* Page() const {
    return main->NavButtons().empty() ? nullptr : main->NavButtons().front().Step;
  }
  std::string PageName() const { return Page() ? Page()->Name : std::string(); }
  void Next() {
    QPushButton* next = Button("NEXT");
    ASSERT_NE(next, nullptr) << PageName();
    QTest::mouseClick(next, Qt::LeftButton);
  }
};

TEST(ManualBranch, AddsAChannelFromTheListAndGoesOnToThePortGrid) {
  ManualBranch f;
  f.setup->ManualMode = true;
  f.factory->RunStep(1103);  // no saved channels: the default channel, and its page
  EXPECT_EQ(f.PageName(), "Manual_Regim");
  ASSERT_EQ(f.providers->ChannelList.size(), 1u);
  f.factory->RunStep(2200);
  ASSERT_EQ(f.PageName(), "Manual_ChannelList");
  for (const char* hidden : {"_Add", "_Edit", "_Del"})
    EXPECT_EQ(f.Button(hidden), nullptr) << hidden;
  EXPECT_NE(f.Button("PRIOR"), nullptr);
  auto& list = dynamic_cast<TStepMChannelList&>(*f.Page());
  QTest::mouseClick(list.Buttons[0], Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(f.PageName(), "Manual_Regim");
  ASSERT_EQ(f.providers->ChannelList.size(), 2u);
  EXPECT_EQ(f.providers->ChannelList[1]->MODE, "Bridge");
  f.Next();  // the default channel's VPI and VCI: back with the reason
  ASSERT_EQ(f.PageName(), "Manual_Regim");
  EXPECT_EQ(f.setup->ManualChannelMode, 0) << "shown and cleared";
  auto& regim = dynamic_cast<TStepMRegim&>(*f.Page());
  regim.edVCI->setText("40");
  f.Next();  // a bridged RFC 1483 channel: straight to its addresses
  EXPECT_EQ(f.PageName(), "Manual_IPaddresses");
  f.Next();
  ASSERT_EQ(f.PageName(), "Manual_ChannelList");
  EXPECT_EQ(dynamic_cast<TStepMChannelList&>(*f.Page()).sgCHANNEL_LIST->rowCount(), 2);
  for (const char* page :
       {"Manual_LanIp", "Manual_LanDhcp", "Manual_DNS", "Manual_Modulation", "Manual_PVC"}) {
    f.Next();
    EXPECT_EQ(f.PageName(), page);
  }
}

}  // namespace
