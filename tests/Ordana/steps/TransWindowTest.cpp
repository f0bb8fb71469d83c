// The service-mode transitions window: following transitions by hand with a pretended device,
// and the tester's notes in trans.ini.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>
#include <cstring>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/shell/TfmTrans.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/BuildPaths.h"

namespace {

constexpr int32_t kMenu = 700, kNext = 701;

struct TransRig : StepRig {
  std::unique_ptr<TXMLDevice> devices;
  std::unique_ptr<TfmTrans> window;
  int edits = 0;
  TransRig() {
    QFile::copy(QString(build_paths::kProgramDir) + "/device.xml", ProgramDir() + "device.xml");
    devices = std::make_unique<TXMLDevice>(Setup());
    XMLDevice = devices.get();
    window = std::make_unique<TfmTrans>(ProgramDir(), Services());
    window->editNote = [this](QString& note) {
      ++edits;
      note = "проверено";
      return true;
    };
    FakeStepRecord& step = Scenario().Add(kMenu, "Main_Menu", 6);
    step.trans = {FakeScenario::Button("NEXT", kNext), FakeScenario::Button("EXIT", 1)};
    Scenario().Add(kNext, "Second", 6);
    devices->LoadModelList();
    window->FillModels(devices->ModelList);
  }
  ~TransRig() { XMLDevice = nullptr; }
  // Shows the step as the step base class does in service mode.
  TStep& Show() {
    static std::vector<std::unique_ptr<TStep>> shown;
    shown.push_back(std::make_unique<TStep>(Services(), kMenu));
    Services().scenario->LoadStep(*shown.back());
    window->ShowStep(*shown.back());
    return *shown.back();
  }
  void Select(int row) { window->lvTrans->setCurrentItem(window->lvTrans->topLevelItem(row)); }
};

TEST(TransitionsWindow, NotesAreWrittenAndReadBackPerStepAndTransition) {
  TransRig rig;
  rig.Show();
  EXPECT_EQ(rig.window->windowTitle(), "Main_Menu");
  ASSERT_EQ(rig.window->lvTrans->topLevelItemCount(), 2);
  EXPECT_EQ(rig.window->lvTrans->topLevelItem(1)->text(2), "");  // no key yet
  rig.Select(1);
  rig.window->bbEdit->click();
  EXPECT_EQ(rig.window->lvTrans->topLevelItem(1)->text(2), "проверено");
  EXPECT_EQ(rig.window->ReadNote("Main_Menu", "EXIT"), "проверено");
  EXPECT_EQ(rig.window->ReadNote("Main_Menu", "NEXT"), "");
  EXPECT_EQ(rig.window->ReadNote("Other", "EXIT"), "");

  TfmTrans later(rig.ProgramDir(), rig.Services());  // the next run reads the same file
  rig.window = nullptr;
  EXPECT_EQ(later.ReadNote("Main_Menu", "EXIT"), "проверено");
}

TEST(TransitionsWindow, ButtonsWithoutASelectedRowDoNothing) {
  TransRig rig;
  rig.Show();
  rig.window->lvTrans->setCurrentItem(nullptr);
  rig.window->bbTrans->click();
  rig.window->bbEdit->click();
  EXPECT_EQ(rig.edits, 0);
  EXPECT_TRUE(rig.window->FakeDevicePending);
  EXPECT_EQ(rig.Setup().CurrentDevice, nullptr);
}

TEST(TransitionsWindow, FirstTransitionPretendsTheChosenModelWasFound) {
  TransRig rig;
  rig.Setup().FactoryPassword = "2468";
  rig.window->cbDevice->setCurrentText("R-720W");
  rig.Show();
  rig.Select(0);
  rig.window->bbTrans->click();
  TDev* device = rig.Setup().CurrentDevice;
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Model, "R-720W");
  EXPECT_EQ(device->IP, "192.168.1.1");
  EXPECT_EQ(device->Firmware, "<Service mode>");
  EXPECT_EQ(device->Status, 0);
  EXPECT_EQ(device->Password, "2468") << "the factory password as set up";
  EXPECT_FALSE(device->Device.OfficialName.empty());
  EXPECT_EQ(rig.Setup().Model, "R-720W");
  EXPECT_EQ(std::count(rig.Log().begin(), rig.Log().end(),
                       "bbTransClick  ip:192.168.1.1 mac:00:11:22:33:44:55 adp_mac:"),
            1);
  rig.Show();
  rig.Select(0);
  rig.window->bbTrans->click();  // no second device
  EXPECT_EQ(rig.Setup().CurrentDevice, device);
  EXPECT_EQ(std::count_if(rig.Log().begin(), rig.Log().end(),
                          [](const std::string& l) { return l.rfind("bbTransClick", 0) == 0; }),
            1);
}

// The main window in service mode: every step the factory loads fills the transitions window.
struct ServiceModeView : FakeMainView {
  TfmTrans* window = nullptr;
  void ShowTransitions(TStep& step) override { window->ShowStep(step); }
};

// Steps of the types that build no object (6 and 8) are seen only through the factory's
// throwaway load of the scenario, which is gone when RunStep returns: the window must not need
// it to follow a transition.
TEST(TransitionsWindow, FollowsATransitionOfAStepTheFactoryDidNotKeep) {
  TransRig rig;
  ServiceModeView view;
  view.window = rig.window.get();
  rig.Services().view = &view;
  rig.Setup().ServiceMode = true;
  rig.Scenario().steps[kMenu].typeCode = 8;
  rig.Factory().RunStep(kMenu);
  EXPECT_EQ(rig.window->windowTitle(), "Main_Menu");
  // Whatever the freed step's memory is used for next is what a window that kept it would read.
  std::vector<std::unique_ptr<char[]>> reused;
  for (int i = 0; i < 64; ++i) {
    reused.push_back(std::make_unique<char[]>(sizeof(TStep)));
    std::memset(reused.back().get(), 0xA5, sizeof(TStep));
  }
  rig.Select(0);
  rig.window->bbTrans->click();
  EXPECT_EQ(rig.window->windowTitle(), "Second") << "NEXT leads to the second step";
  EXPECT_NE(std::find(rig.Log().begin(), rig.Log().end(), "Step:  Second"), rig.Log().end());
  ASSERT_EQ(rig.window->lvTrans->topLevelItemCount(), 0) << "the second step has none";
}

TEST(TransitionsWindow, UnknownModelGivesAnEmptyRecord) {
  TransRig rig;
  rig.window->cbDevice->addItem("NO-SUCH");
  rig.window->cbDevice->setCurrentText("NO-SUCH");
  rig.Show();
  rig.Select(0);
  rig.window->bbTrans->click();
  ASSERT_NE(rig.Setup().CurrentDevice, nullptr);
  EXPECT_TRUE(rig.Setup().CurrentDevice->Device.OfficialName.empty());
}

}  // namespace
