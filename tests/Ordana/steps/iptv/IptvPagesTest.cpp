// The IPTV port pages offscreen: the boxes each model shows, the ticks a stored choice gives, the
// rule the clicks keep and the choice leaving the page stores (and, on the R-720W, remembers).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/iptv/THQL_S_PortMapping.h"
#include "Ordana/steps/iptv/TS_PORT_MAPPING.h"
#include "tests/Ordana/steps/StepRig.h"

namespace {

std::vector<std::string> Names(const PortBoxPage& page) {
  std::vector<std::string> names;
  for (const QCheckBox* box : page.Boxes()) names.push_back(box->objectName().toStdString());
  return names;
}

std::string Ticks(const PortBoxPage& page) {
  std::string ticks;
  for (const QCheckBox* box : page.Boxes()) ticks += box->isChecked() ? 'x' : '-';
  return ticks;
}

// Clicks the boxes in turn, as the user does, with the mouse or the space key.
void Click(const PortBoxPage& page, const std::vector<int>& boxes, bool keys) {
  for (const int box : boxes) {
    QCheckBox* target = page.Boxes()[static_cast<std::size_t>(box)];
    if (keys)
      QTest::keyClick(target, Qt::Key_Space);
    else
      QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(6, target->height() / 2));
  }
}

struct PageRig {
  explicit PageRig(const std::string& model) {
    device.IP = "192.168.1.1";
    device.Model = model;
    rig.Setup().CurrentDevice = &device;
  }
  template <class Page>
  Page* Show(const char* type) {
    return dynamic_cast<Page*>(rig.Run(type, {"NEXT"}).step);
  }
  uint8_t Leave(TStep& page) {
    bool proceed = true;
    page.Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
    return rig.Setup().IptvConnector;
  }
  StepRig rig;
  TDev device;
};

// One model's page: the boxes it shows and what a stored choice ticks.
struct LayoutCase {
  const char* model;
  std::vector<std::string> boxes;
  uint8_t stored;
  const char* ticks;
};

TEST(HqlPortPage, EachModelShowsItsBoxesTickedFromTheStoredChoice) {
  const std::vector<std::string> four = {"HQL_laLAN1", "HQL_laLAN2", "HQL_laLAN3", "HQL_laLAN4"};
  const std::vector<std::string> hpav = {"HQL_laLAN1", "HQL_laLAN2", "HQL_laLAN3", "HQL_laHPAV"};
  const std::vector<std::string> two = {"HQL_laLAN1", "HQL_laLAN2"};
  for (const LayoutCase& c : std::vector<LayoutCase>{
           {"VRX960N EE", four, 0, "----"},
           {"VRX960N EE", four, 2, "-x--"},
           {"VRX960N EE", four, 6, "--xx"},
           {"VRX960N EE", four, 5, "---x"},
           {"VRX718S EE", hpav, 5, "---x"},
           {"VRX718S EE", hpav, 6, "--xx"},
           {"SALVANTO 4G", two, 1, "x-"},
           {"SALVANTO 4G", two, 6, "--"},
       }) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.stored));
    PageRig page(c.model);
    page.rig.Setup().IptvConnector = c.stored;
    auto* shown = page.Show<THQL_S_PortMapping>("hql_s_port_mapping");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Names(*shown), c.boxes);
    EXPECT_EQ(Ticks(*shown), c.ticks);
    EXPECT_FALSE(shown->laNote->text().isEmpty());
    EXPECT_EQ(shown->laNote->text().contains("HomePlug AV"), std::string(c.model) == "VRX718S EE");
  }
}

// Clicks on a model's page and the choice leaving it stores.
struct ClickCase {
  const char* name;
  const char* model;
  uint8_t stored;
  std::vector<int> clicks;
  const char* ticks;
  uint8_t chosen;
};

TEST(HqlPortPage, ClicksKeepThePortRuleAndLeavingStoresTheChoice) {
  for (const bool keys : {false, true}) {
    for (const ClickCase& c : std::vector<ClickCase>{
             {"LAN3 and LAN4 go together, LAN2 clears", "VRX960N EE", 2, {2, 3}, "--xx", 6},
             {"LAN1 clears the pair", "VRX960N EE", 6, {0}, "x---", 1},
             {"the pair loses one", "VRX960N EE", 6, {2}, "---x", 4},
             {"LAN3 alone", "VRX960N EE", 1, {2}, "--x-", 3},
             {"nothing chosen", "VRX960N EE", 2, {1}, "----", 0},
             {"the HomePlug AV side alone", "VRX718S EE", 0, {3}, "---x", 5},
             {"LAN3 with the HomePlug AV side", "VRX718S EE", 5, {2}, "--xx", 6},
             {"two boxes clear each other", "SALVANTO 4G", 1, {1}, "-x", 2},
         }) {
      SCOPED_TRACE(std::string(c.name) + (keys ? " (keys)" : " (mouse)"));
      PageRig page(c.model);
      page.rig.Setup().IptvConnector = c.stored;
      auto* shown = page.Show<THQL_S_PortMapping>("hql_s_port_mapping");
      ASSERT_NE(shown, nullptr);
      Click(*shown, c.clicks, keys);
      EXPECT_EQ(Ticks(*shown), c.ticks);
      EXPECT_EQ(page.Leave(*shown), c.chosen);
    }
  }
}

// The R-720W's page shows the choice remembered for the model and remembers the new one; the
// HomePlug AV side, no port of this router, ticks nothing.
TEST(PortPage720, ShowsAndRemembersTheChoiceOfTheModel) {
  struct Case {
    uint8_t remembered;
    const char* ticks;
    std::vector<int> clicks;
    uint8_t chosen;
  };
  for (const Case& c : std::vector<Case>{
           {6, "--xx", {}, 6}, {5, "----", {}, 0}, {0, "----", {3}, 4}, {4, "---x", {0}, 1}}) {
    SCOPED_TRACE(std::to_string(c.remembered));
    PageRig page("R-720W");
    platform::win::Registry& registry = *page.rig.Services().registry;
    if (c.remembered != 0) RegWritePortMapping("R-720W", c.remembered, registry);
    auto* shown = page.Show<TS_PORT_MAPPING>("s_port_mapping_720");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Names(*shown), (std::vector<std::string>{"laLAN1", "laLAN2", "laLAN3", "laLAN4"}));
    EXPECT_EQ(Ticks(*shown), c.ticks);
    Click(*shown, c.clicks, false);
    EXPECT_EQ(page.Leave(*shown), c.chosen);
    EXPECT_EQ(RegReadPortMapping("R-720W", registry), c.chosen);
  }
}

// A model name holding the key separator would name another registry key: nothing is read or
// remembered under it, and the log says why.
TEST(PortPage720, AModelNameWithTheKeySeparatorIsNoKey) {
  PageRig page("R-720W\\..\\Other");
  platform::win::Registry& registry = *page.rig.Services().registry;
  RegWritePortMapping("Other", 4, registry);
  page.rig.Setup().IptvConnector = 4;
  auto* shown = page.Show<TS_PORT_MAPPING>("s_port_mapping_720");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Ticks(*shown), "----");
  Click(*shown, {2}, false);
  EXPECT_EQ(page.Leave(*shown), 3);
  EXPECT_EQ(RegReadPortMapping("Other", registry), 4);
  const auto& log = page.rig.Log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
    return line.find("cannot name a registry key") != std::string::npos;
  }));
}

}  // namespace
