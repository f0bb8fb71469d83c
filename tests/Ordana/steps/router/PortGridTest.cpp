// The port-to-service grid: its starting states and click rules, and the page that keeps it
// across pages and writes it into the port groups.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Ordana/steps/router/TSPVC.h"
#include "tests/Ordana/steps/SampleStoresRig.h"
#include "tests/BuildPaths.h"

namespace {

using S = TStringGridPVC;

// LAN1..4, Wi-Fi and USB with Internet and TV, as a router with both would show them.
std::unique_ptr<S> RouterGrid(bool manual = false, int extraRows = 1) {
  auto grid = std::make_unique<S>();
  grid->Manual = manual;
  for (int i = 1; i <= 4; ++i) grid->AddColumn(false, {"LAN" + QString::number(i)}, 0, i);
  grid->AddColumn(true, {"WiFi"}, 1, 1);
  grid->AddColumn(true, {"USB"}, 2, 1);
  grid->AddRow(true, false, false, "Internet");
  for (int i = 0; i < extraRows; ++i) grid->AddRow(false, true, false, "TV");
  grid->BuildCells();
  return grid;
}

// The states of one service row, LAN1..4, Wi-Fi, USB.
std::vector<int> Row(const S& grid, int row) {
  std::vector<int> states;
  for (std::size_t c = 0; c < grid.Columns().size(); ++c)
    states.push_back(grid.State(static_cast<int>(c), row));
  return states;
}

// The grid column that shows port column c (the first port is rightmost).
int GridColumn(const S& grid, int c) { return static_cast<int>(grid.Columns().size()) - c; }

TEST(PortGrid, StartsWithTheLastLanPortOnTheSecondService) {
  auto grid = RouterGrid();
  EXPECT_EQ(Row(*grid, 0), (std::vector<int>{1, 1, 1, 0, 4, 4}));
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(grid->data(grid->index(2, GridColumn(*grid, 4)), S::PictureRole).toInt(), S::Blank);
  EXPECT_EQ(grid->data(grid->index(1, GridColumn(*grid, 0)), S::PictureRole).toInt(),
            S::DisabledChecked);
  EXPECT_EQ(grid->data(grid->index(0, grid->columnCount() - 1)).toString(), "LAN1");  // rightmost
  auto three = RouterGrid(false, 2);
  EXPECT_EQ(Row(*three, 1), (std::vector<int>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(Row(*three, 2), (std::vector<int>{0, 0, 1, 0, 2, 2}));
}

TEST(PortGrid, ManualGridFillsFromTheLastOrdinaryPort) {
  auto grid = RouterGrid(true, 2);
  EXPECT_EQ(Row(*grid, 0), (std::vector<int>{1, 1, 0, 0, 4, 4}));
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(Row(*grid, 2), (std::vector<int>{0, 0, 1, 0, 2, 2}));
}

TEST(PortGrid, ClicksMoveOnePortAtATime) {
  auto grid = RouterGrid();
  grid->CellClick(GridColumn(*grid, 1), 2);  // LAN2 to TV
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Row(*grid, 0), (std::vector<int>{1, 0, 1, 1, 1, 1}));
  grid->CellClick(GridColumn(*grid, 1), 2);  // a chosen cell: nothing
  grid->CellClick(GridColumn(*grid, 0), 1);  // the Internet row: nothing
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{0, 1, 0, 0, 0, 0}));
  grid->CellClick(GridColumn(*grid, 4),
                  2);  // the blank Wi-Fi cell of TV: everything back on Internet
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Row(*grid, 0), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  grid->CellClick(0, 0);  // the caption cell
  grid->CellClick(99, 99);
}

TEST(PortGrid, ManualClickMovesTheClickedPortAndFiresTheLastPortEvent) {
  auto grid = RouterGrid(true);
  std::vector<bool> fired;
  grid->OnLastPort = [&fired](bool show) { fired.push_back(show); };
  grid->CellClick(GridColumn(*grid, 0), 2);
  EXPECT_EQ(Row(*grid, 1), (std::vector<int>{1, 0, 0, 1, 2, 2}));
  EXPECT_EQ(fired, std::vector<bool>{false});
}

// The pictures come from the program folder even when the process works elsewhere.
TEST(PortGrid, PicturesLoadFromTheProgramFolder) {
  StepRig rig;  // the application the pictures need
  QTemporaryDir elsewhere;
  const QString before = QDir::currentPath();
  QDir::setCurrent(elsewhere.path());
  PortGridDelegate delegate(QString(build_paths::kProgramDir) + "/", nullptr);
  QDir::setCurrent(before);
  for (int p = 0; p < 5; ++p) EXPECT_FALSE(delegate.Picture(p).isNull()) << p;
}

struct GridRig : SampleStoresRig {
  explicit GridRig(const QString& tariff) : SampleStoresRig("R-5300") {
    QDir().mkpath(ProgramDir() + "images");
    for (const char* name : {"checkbox", "checkbox_", "checkbox_d", "white", "checkbox_dch"})
      QFile::copy(QString(build_paths::kProgramDir) + "/images/" + name + ".bmp",
                  ProgramDir() + "images/" + name + ".bmp");
    ChooseTariff(tariff);
    EXPECT_EQ(Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"}).outcome.value_or(""),
              "AlgorithmIsNeedPVC");
  }
  TSPVC* Page() { return dynamic_cast<TSPVC*>(Run("pvc", {"PRIOR", "NEXT"}).step); }
  TGroupPVC* Group(int number) {
    for (const auto& g : providers->Groups)
      if (g->Number == number) return g.get();
    return nullptr;
  }
};

std::vector<int> Ports(const TGroupPVC& group) {
  std::vector<int> ports;
  for (const auto& p : group.Ports) ports.push_back(p->Kind * 100 + p->Number * 10 + p->MapIndex);
  return ports;
}

// A tariff with a TV channel fills the grid with the model's ports; what the user chose there
// survives leaving the page back and coming again, and reaches the port groups on NEXT.
TEST(PortGridPage, TariffChannelsFillTheGridAndEditsSurviveBackAndNext) {
  GridRig rig("Базовый + ТВ");
  TSPVC* page = rig.Page();
  ASSERT_NE(page, nullptr);
  TStringGridPVC& grid = *TSPVC::PortGrid(rig.Setup()).model;
  ASSERT_EQ(grid.Columns().size(), 4u);
  ASSERT_EQ(grid.Rows().size(), 2u);
  EXPECT_EQ(grid.Rows()[1].Lines.front(), "<TV>");
  EXPECT_EQ(rig.Pages().Notes().WideNoteLabel->text(), "<MessagePVC> LAN4.");
  EXPECT_FALSE(rig.Setup().RebuildPortGrid);

  rig.Pages().HostWindow().show();
  const QRect cell = page->View->visualRect(grid.index(2, GridColumn(grid, 1)));  // LAN2, TV
  QTest::mouseClick(page->View->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(Row(grid, 1), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(rig.Pages().Notes().WideNoteLabel->text(), "<MessagePVC> LAN2.");
  bool proceed = true;
  QObject back;
  back.setObjectName("PRIOR");
  page->Apply(&back, proceed);

  // the channels action passes again with the same choice; the grid is not rebuilt
  rig.Run("algoritm_load_channels", {"AlgorithmIsNeedPVC"});
  TSPVC* again = rig.Page();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TSPVC::PortGrid(rig.Setup()).model.get(), &grid);
  EXPECT_EQ(Row(grid, 1), (std::vector<int>{0, 1, 0, 0}));
  rig.Setup().PortMappingUsed = true;
  again->Apply(nullptr, proceed);
  EXPECT_TRUE(rig.Setup().PortMappingUsed);
  ASSERT_NE(rig.Group(1), nullptr);
  ASSERT_NE(rig.Group(2), nullptr);
  // kind*100 + number*10 + map index: LAN1, LAN3, LAN4 share index 0; LAN2 has 1
  EXPECT_EQ(Ports(*rig.Group(1)), (std::vector<int>{10, 30, 40}));
  EXPECT_EQ(Ports(*rig.Group(2)), (std::vector<int>{21}));
  EXPECT_EQ(rig.Group(1)->LanCount, 4);
}

// A tariff with the Internet service only makes a one-row grid: the note is not read from a
// second row it does not have, and one map index clears the port mapping.
TEST(PortGridPage, OneRowGridShowsNoMapNote) {
  GridRig rig("Базовый");
  TSPVC* page = rig.Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TSPVC::PortGrid(rig.Setup()).model->Rows().size(), 1u);
  EXPECT_TRUE(rig.Pages().Notes().WideNotePanel->isHidden());
  rig.Setup().PortMappingUsed = true;
  bool proceed = true;
  page->Apply(nullptr, proceed);
  EXPECT_FALSE(rig.Setup().PortMappingUsed);
  EXPECT_EQ(Ports(*rig.Group(1)), (std::vector<int>{10, 20, 30, 40}));
}

}  // namespace
