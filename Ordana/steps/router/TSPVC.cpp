#include "Ordana/steps/router/TSPVC.h"

#include <QLabel>
#include <QTableView>
#include <set>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"

namespace {
const QColor kRed(255, 0, 0);
}

TPortGrid& TSPVC::PortGrid(TSetup& state) {
  if (!state.PortGrid) state.PortGrid = std::make_shared<TPortGrid>();
  return *state.PortGrid;
}

void TSPVC::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  TPortGrid& grid = PortGrid(state);
  if (state.RebuildPortGrid || !grid.model) {
    state.RebuildPortGrid = false;
    BuildGrid();
  }
  TStringGridPVC& model = *grid.model;
  View = CreatePortGridView(inner, model, Host().ProgramDir(), 27, 20);
  // The notes go under the grid so they never hide a port.
  const int noteTop = View->geometry().bottom() + 10;
  CreateWideNotePanel(inner, 10, noteTop, 453, std::max(40, inner->height() - noteTop - 10), kRed);
  model.OnLastPort = [this](bool show) { LastPortNote(show); };
  try {
    LastPortNote(false);
  } catch (const std::exception&) {
  }
  if (model.Manual) {
    caption_ = AddCaption(inner, "laPVC", 2, 27);
  } else {
    ShowMapNote();
    QObject::connect(View, &QTableView::clicked, View, [this] { ShowMapNote(); });
  }
}

void TSPVC::BuildGrid() {
  TSetup& state = *Services().setup;
  TPortGrid& grid = PortGrid(state);
  grid.model = std::make_unique<TStringGridPVC>();
  grid.voip = false;
  TStringGridPVC& model = *grid.model;
  model.Manual = state.ManualMode;
  model.Title = Services().languageText("sgPVC1ColTitle");
  const TDevice record = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();
  if (record.NUM_PW == 1) model.AddColumn(false, {"HPAV"}, 3, 1);
  for (int i = 1; i <= record.NUM_LAN; ++i)
    model.AddColumn(false, {"LAN" + QString::number(i)}, 0, i);
  for (int i = 1; i <= record.NUM_WIFI; ++i) model.AddColumn(true, {"WiFi"}, 1, i);
  for (int i = 1; i <= record.NUM_USB; ++i) model.AddColumn(true, {"USB"}, 2, i);
  TXMLProvider& providers = Devices().Providers();
  const int groups = providers.CountGroups();
  if (groups >= 1) model.AddRow(true, false, false, Services().languageText("Internet"));
  if (groups >= 2) {
    grid.voip = providers.GroupPvcType(2) == 3;
    model.AddRow(false, true, false, Services().languageText(grid.voip ? "VoIP" : "TV"));
  }
  model.BuildCells();
}

void TSPVC::LastPortNote(bool show) {
  if (show)
    ShowNoteColoredWide(Services().languageText("OnLastPVCClick"), kRed);
  else
    HideWideNote();
}

void TSPVC::ShowNoteColoredWide(const QString& text, const QColor& colour) {
  NotePanels& notes = Host().Notes();
  if (notes.WideNoteLabel) SetTextColour(notes.WideNoteLabel, colour);
  ShowWideNote(text);
}

void TSPVC::ShowMapNote() {
  const TPortGrid& grid = PortGrid(*Services().setup);
  const TStringGridPVC& model = *grid.model;
  const int columns = static_cast<int>(model.Columns().size());
  // A grid with a single service has no second row to describe.
  if (model.Rows().size() < 2) {
    HideWideNote();
    return;
  }
  std::vector<int> chosen;  // in port order: the rightmost first
  for (int c = 0; c < columns; ++c)
    if (model.State(c, 1) == TStringGridPVC::Chosen) chosen.push_back(c);
  if (chosen.size() >= 2)
    return ShowNoteColoredWide(Services().languageText("MessagePVCError1"), kRed);
  if (chosen.empty()) return ShowNoteColoredWide(Services().languageText("MessagePVCError2"), kRed);
  const auto& col = model.Columns()[chosen.front()];
  const QString key = grid.voip ? "MessagePVC_VOIP" : "MessagePVC";
  QString text;
  if (col.Kind == 0)
    text = Services().languageText(key) + " LAN" + QString::number(col.Number) + ".";
  else if (col.Kind == 2)
    text = Services().languageText(key) + " USB.";
  else if (col.Kind == 3)
    text = Services().languageText(key + "_PW");
  ShowNoteColoredWide(text, kTextColour);
}

void TSPVC::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  const TStringGridPVC& model = *PortGrid(state).model;
  const int columns = static_cast<int>(model.Columns().size());
  const int rows = static_cast<int>(model.Rows().size());
  auto carries = [&model](int c, int r) {
    const int s = model.State(c, r);
    return s == TStringGridPVC::Chosen || s == TStringGridPVC::ChosenFixed;
  };
  std::vector<QString> signature(columns);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r)
      if (carries(c, r)) signature[c] += "_" + QString::number(r);
  std::vector<int> mapIndex(columns, -1);
  int next = 0;
  for (int c = 0; c < columns; ++c) {
    if (mapIndex[c] >= 0) continue;
    for (int c2 = c; c2 < columns; ++c2)
      if (mapIndex[c2] < 0 && signature[c2] == signature[c]) mapIndex[c2] = next;
    ++next;
  }
  if (next <= 1) state.PortMappingUsed = false;
  TXMLProvider& providers = Devices().Providers();
  int counts[4] = {0, 0, 0, 0};  // by kind
  for (const auto& col : model.Columns()) ++counts[col.Kind];
  for (int r = 0; r < rows; ++r) {
    TGroupPVC* group = nullptr;
    for (const auto& g : providers.Groups)
      if (g->Number == r + 1) {
        group = g.get();
        break;
      }
    if (!group) continue;
    group->Ports.clear();
    for (int c = 0; c < columns; ++c) {
      if (!carries(c, r)) continue;
      auto port = std::make_unique<TPort>();
      port->Kind = static_cast<uint8_t>(model.Columns()[c].Kind);
      port->Number = model.Columns()[c].Number;
      port->MapIndex = mapIndex[c];
      group->Ports.push_back(std::move(port));
    }
    group->LanCount = counts[0];
    group->WifiCount = counts[1];
    group->UsbCount = counts[2];
    group->PowerlineCount = counts[3];
  }
}
