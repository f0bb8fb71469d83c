// The gateway's port grid page and the fax question, through the factory on an offscreen page
// host: the columns, rows and group ids as tables; the page over tariffs whose channel groups
// come in another order or include a type the grid shows no row for; the marks kept on coming
// back; the counters on a second leave; the fax page and its branch.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QWidget>
#include <map>

#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/shared/PortGroups.h"
#include "Ordana/steps/gateway/TSPVC_VOIP.h"
#include "Ordana/steps/gateway/TVOG_SIP_FAX.h"
#include "Ordana/steps/gateway/VoipPortGrid.h"
#include "tests/Ordana/shell/PageLayout.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

// Texts in failure messages as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace portgroups {
inline void PrintTo(const PortColumn& c, std::ostream* out) {
  *out << c.caption.toStdString() << " kind " << c.kind << " no " << c.number
       << (c.fixedService ? " fixed" : "");
}
}  // namespace portgroups

namespace voipgrid {
inline void PrintTo(const Row& r, std::ostream* out) {
  *out << r.key << " group " << r.group << (r.isDefault ? " default" : "")
       << (r.extra ? " extra" : "");
}
}  // namespace voipgrid

namespace {

using portgroups::PortColumn;
using voipgrid::Row;

// ---- The pure parts

TEST(PortColumns, FollowTheModelsPortCounts) {
  const struct {
    int powerline, lan, wifi, usb;
    std::vector<PortColumn> columns;
  } cases[] = {
      {1,
       2,
       1,
       1,
       {{false, "HPAV", 3, 1},
        {false, "LAN1", 0, 1},
        {false, "LAN2", 0, 2},
        {true, "WiFi", 1, 1},
        {true, "USB", 2, 1}}},
      // Only a model with exactly one powerline port shows it.
      {2, 1, 0, 0, {{false, "LAN1", 0, 1}}},
      {0, 1, 2, 0, {{false, "LAN1", 0, 1}, {true, "WiFi", 1, 1}, {true, "WiFi", 1, 2}}},
      {0, 0, 0, 0, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(portgroups::PortColumns(c.powerline, c.lan, c.wifi, c.usb), c.columns)
        << c.powerline << " " << c.lan << " " << c.wifi << " " << c.usb;
}

TEST(VoipGridRows, EachRowKeepsTheGroupItWasBuiltFor) {
  const struct {
    const char* name;
    std::vector<uint8_t> types;  // of groups 1, 2, ...
    std::vector<Row> rows;
  } cases[] = {
      {"NoGroups", {}, {}},
      {"InternetOnly", {1}, {{"Internet", true, false, 1}}},
      {"TvAndVoip",
       {1, 2, 3},
       {{"Internet", true, false, 1}, {"TV", false, true, 2}, {"VoIP", false, true, 3}}},
      // A group of a type the grid has no row for leaves no gap in the later rows' groups.
      {"UnsupportedTypeHidden",
       {1, 5, 3},
       {{"Internet", true, false, 1}, {"VoIP", false, true, 3}}},
      {"TypeZeroHidden", {1, 0, 1}, {{"Internet", true, false, 1}, {"TV", false, true, 3}}},
      // Group 1 is the Internet whatever its type.
      {"FirstGroupIsInternet", {3, 3}, {{"Internet", true, false, 1}, {"VoIP", false, true, 2}}},
  };
  for (const auto& c : cases) EXPECT_EQ(voipgrid::Rows(c.types), c.rows) << c.name;
}

TEST(PortGroupIds, EqualKeysShareAnIdInColumnOrder) {
  const struct {
    std::vector<QString> keys;
    std::vector<int> ids;
  } cases[] = {
      {{"_0", "_0", "_0", "_0"}, {0, 0, 0, 0}},
      {{"_0", "_0_1", "_0", ""}, {0, 1, 0, 2}},
      {{"", "", ""}, {0, 0, 0}},
      {{"_1", "_0", "_1", "_0"}, {0, 1, 0, 1}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(portgroups::GroupIds(c.keys), c.ids) << c.keys.size();
}

// ---- The grid page

struct Channel {
  const char* groups;  // GROUP_ISP
  uint8_t type;        // PVC_TYPE
};

// A gateway with a powerline port, four LAN ports, Wi-Fi and USB, and a tariff of the channels
// given.
struct GatewayGridRig : SampleStoresRig {
  explicit GatewayGridRig(const std::vector<Channel>& channels) : SampleStoresRig("R-5300") {
    device.Device.NUM_PW = 1;
    device.Device.NUM_LAN = 4;
    device.Device.NUM_WIFI = 1;
    device.Device.NUM_USB = 1;
    for (const Channel& c : channels) {
      TPVC& channel = AddChannel("PPPoE", "LLC");
      channel.GROUP_ISP = c.groups;
      channel.PVC_TYPE = c.type;
    }
    providers->BuildGroups(false);
    Setup().ReloadChannels = true;
  }
  TSPVC_VOIP& Page() {
    const StepRun run = Run("s_pvc_voip", {"NEXT", "PRIOR"});
    auto* page = dynamic_cast<TSPVC_VOIP*>(run.step);
    if (!page) throw std::runtime_error("the grid page was not built: " + run.error);
    return *page;
  }
  TStringGridPVC& Grid() { return *TSPVC_VOIP::PortGrid(Setup()).model; }
  TGroupPVC& Group(int32_t number) {
    for (const auto& g : providers->Groups)
      if (g->Number == number) return *g;
    throw std::runtime_error("no group " + std::to_string(number));
  }
  static void Leave(TStepPage& page) {
    bool proceed = true;
    page.Apply(nullptr, proceed);
    EXPECT_TRUE(proceed);
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

// The ports of a group as kind*100 + number*10 + map index.
std::vector<int> Ports(const TGroupPVC& group) {
  std::vector<int> ports;
  for (const auto& p : group.Ports) ports.push_back(p->Kind * 100 + p->Number * 10 + p->MapIndex);
  return ports;
}

struct GridCase {
  const char* name;
  std::vector<Channel> channels;
  std::vector<QString> rows;
  std::vector<int32_t> rowGroups;
  std::map<int32_t, std::vector<int>> ports;  // by group number
  bool mappingKept;                           // PortMappingUsed survives the leave
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << c.name; }

class GatewayGrid : public ::testing::TestWithParam<GridCase> {};

// The manual grid starts with the last LAN ports on the later rows, one each, and the rest with
// the Internet; leaving the page writes each row into its own group.
TEST_P(GatewayGrid, WritesEachRowIntoTheGroupItWasBuiltFor) {
  const GridCase& c = GetParam();
  GatewayGridRig rig(c.channels);
  rig.Setup().PortMappingUsed = true;
  TSPVC_VOIP& page = rig.Page();
  std::vector<QString> rows;
  for (const auto& row : rig.Grid().Rows()) rows.push_back(row.Lines.front());
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(TSPVC_VOIP::PortGrid(rig.Setup()).rowGroups, c.rowGroups);
  EXPECT_FALSE(rig.Setup().ReloadChannels);
  rig.Leave(page);
  for (const auto& group : rig.providers->Groups)
    EXPECT_EQ(Ports(*group), c.ports.at(group->Number)) << "group " << group->Number;
  EXPECT_EQ(rig.Setup().PortMappingUsed, c.mappingKept);
}

// HPAV, LAN1..4, WiFi, USB with map index 0 (the Internet's ports).
const std::vector<int> kInternetAll = {310, 10, 20, 30, 40, 110, 210};

INSTANTIATE_TEST_SUITE_P(
    Tariffs, GatewayGrid,
    ::testing::Values(
        // One service: every port alike, one group id, no port mapping.
        GridCase{"InternetOnly", {{"1", 1}}, {"<Internet>"}, {1}, {{1, kInternetAll}}, false},
        GridCase{"InternetAndVoip",
                 {{"1", 1}, {"2", 3}},
                 {"<Internet>", "<VoIP>"},
                 {1, 2},
                 {{1, {310, 10, 20, 30, 110, 210}}, {2, {41}}},
                 true},
        // Group 2's type has no row: the VoIP row stays with group 3, group 2 gets no ports.
        GridCase{"UnsupportedGroupTypeHidden",
                 {{"1", 1}, {"2", 5}, {"3", 3}},
                 {"<Internet>", "<VoIP>"},
                 {1, 3},
                 {{1, {310, 10, 20, 30, 110, 210}}, {2, {}}, {3, {41}}},
                 true},
        // The groups are listed in channel order, not by number: each row finds its own.
        GridCase{"GroupsListedOutOfOrder",
                 {{"3", 3}, {"1", 1}, {"2", 2}},
                 {"<Internet>", "<TV>", "<VoIP>"},
                 {1, 2, 3},
                 {{1, {310, 10, 20, 110, 210}}, {2, {42}}, {3, {31}}},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GatewayGridPage, TellsWhichGroupGotNoRow) {
  GatewayGridRig rig({{"1", 1}, {"2", 5}, {"3", 3}});
  rig.Page();
  EXPECT_TRUE(rig.Logged("Channel group 2 of type 5 has no row on the port grid"));
}

// Leaving the page twice (back, then forward again) gives the same ports and counters, not
// twice as many.
TEST(GatewayGridPage, EveryLeaveSetsTheCountersAfresh) {
  GatewayGridRig rig({{"1", 1}, {"2", 3}});
  TSPVC_VOIP& page = rig.Page();
  rig.Leave(page);
  rig.Leave(rig.Page());
  for (const int32_t number : {1, 2}) {
    const TGroupPVC& group = rig.Group(number);
    EXPECT_EQ(group.LanCount, 4) << number;
    EXPECT_EQ(group.WifiCount, 1) << number;
    EXPECT_EQ(group.UsbCount, 1) << number;
    EXPECT_EQ(group.PowerlineCount, 1) << number;
  }
  EXPECT_EQ(Ports(rig.Group(2)), std::vector<int>{41});
}

TEST(GatewayGridPage, ComingBackKeepsTheMarksUntilNewChannelsAskForANewGrid) {
  GatewayGridRig rig({{"1", 1}, {"2", 3}});
  rig.Page();
  TStringGridPVC* first = &rig.Grid();
  // LAN2 to VoIP (grid column 5 shows port column 2): in the manual grid the port moves alone,
  // LAN4 stays with VoIP too.
  first->CellClick(static_cast<int>(first->Columns().size()) - 2, 2);
  ASSERT_EQ(first->State(2, 1), TStringGridPVC::Chosen);
  TSPVC_VOIP& again = rig.Page();
  EXPECT_EQ(&rig.Grid(), first);
  EXPECT_EQ(first->State(2, 1), TStringGridPVC::Chosen);
  rig.Leave(again);
  EXPECT_EQ(Ports(rig.Group(2)), (std::vector<int>{21, 41}));

  rig.Setup().ReloadChannels = true;
  rig.Page();
  EXPECT_NE(&rig.Grid(), first);
  EXPECT_EQ(rig.Grid().State(2, 1), TStringGridPVC::NotChosen);
  EXPECT_FALSE(rig.Setup().ReloadChannels);
}

// A click on the last port of the Internet shows the note; the next click hides it.
TEST(GatewayGridPage, TheLastPortNoteFollowsTheGrid) {
  GatewayGridRig rig({{"1", 1}, {"2", 3}});
  rig.Page();
  const NotePanels& notes = rig.Pages().Notes();
  ASSERT_NE(notes.WideNotePanel, nullptr);
  EXPECT_TRUE(notes.WideNotePanel->isHidden());
  rig.Grid().FireLastPort(true);
  EXPECT_FALSE(notes.WideNotePanel->isHidden());
  EXPECT_EQ(notes.WideNoteLabel->text(), "<OnLastPVCClick>");
  rig.Grid().FireLastPort(false);
  EXPECT_TRUE(notes.WideNotePanel->isHidden());
}

// ---- Layout

TEST(GatewayPagesLayout, KeepTheirControlsApartAndInsideThePanel) {
  GatewayGridRig rig({{"1", 1}, {"2", 2}, {"3", 3}});
  TSPVC_VOIP& grid = rig.Page();
  rig.Grid().FireLastPort(true);
  EXPECT_EQ(pagelayout::InnerPanelProblems(grid.Inner(), rig.Pages().Notes(), 3),
            std::vector<std::string>{});
  auto* fax = dynamic_cast<TStepPage*>(rig.Run("vog_sip_fax", {"NEXT", "PRIOR"}).step);
  ASSERT_NE(fax, nullptr);
  EXPECT_EQ(pagelayout::InnerPanelProblems(fax->Inner(), rig.Pages().Notes(), 3),
            std::vector<std::string>{});
}

// ---- The fax page and its branch

TEST(FaxPage, TheBoxShowsAndSetsTheChoice) {
  for (const bool before : {false, true}) {
    StepRig rig;
    rig.Setup().FaxMode = before;
    auto* page = dynamic_cast<TVOG_SIP_FAX*>(rig.Run("vog_sip_fax", {"NEXT", "PRIOR"}).step);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cbFAX->isChecked(), before);
    EXPECT_EQ(page->cbFAX->text(), BuiltInText(addedtexts::kFaxBox));
    EXPECT_EQ(rig.Pages().Notes().NoteLabel->text(), BuiltInText(addedtexts::kFaxNote1));
    EXPECT_EQ(rig.Pages().Notes().NoteLabel2->text(), BuiltInText(addedtexts::kFaxNote2));
    page->cbFAX->click();
    EXPECT_EQ(rig.Setup().FaxMode, !before);  // at once, before the page is left
    page->cbFAX->blockSignals(true);
    page->cbFAX->setChecked(before);
    bool proceed = true;
    page->Apply(nullptr, proceed);
    EXPECT_EQ(rig.Setup().FaxMode, before);
  }
}

struct FaxRig : StepRig {
  std::unique_ptr<TXMLProviderSIP> operators;
  FaxRig() {
    QFile::copy(QString(build_paths::kProgramDir) + "/providersip.xml",
                ProgramDir() + "providersip.xml");
    operators = std::make_unique<TXMLProviderSIP>(ProgramDir().toStdString());
    operators->Providers.clear();
    Devices().sipProviders = operators.get();
  }
  void Add(int32_t number, const std::string& stun) {
    auto p = std::make_unique<TProviderSIP>();
    p->NUM_PP = number;
    p->NAME_PROVIDER = "Operator " + std::to_string(number);
    p->SERVER_STUN = stun;
    operators->Providers.push_back(std::move(p));
  }
};

TEST(FaxBranch, AsksOnlyWhereTheProviderHasAStunServer) {
  const struct {
    const char* name;
    bool providers;
    int32_t chosen;
    const char* outcome;
  } cases[] = {
      {"Stun", true, 101, "Fax"},
      {"NoStun", true, 102, "Skip"},
      {"UnknownNumberTakesTheFirstProvider", true, 7, "Fax"},
      {"NoProviders", false, 101, "Skip"},
  };
  for (const auto& c : cases) {
    FaxRig rig;
    if (c.providers) {
      rig.Add(101, "stun.example.invalid");
      rig.Add(102, "");
    }
    rig.Setup().SipProviderIndex = c.chosen;
    EXPECT_EQ(rig.Run("vog_sip_sa_is_fax", {"Fax", "Skip"}).outcome,
              std::optional<std::string>(c.outcome))
        << c.name;
  }
}

}  // namespace
