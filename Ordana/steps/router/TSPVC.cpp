/*
 * Builds the port grid page from a grid model kept in the wizard state, and turns the user's
 * choice into port groups when the page is left. Build reuses the stored model unless
 * RebuildPortGrid is set or no model exists yet. It wires the model's last-port callback to the
 * red wide note. In automatic mode every click on the view re-reads the second row and says which
 * port carries the second service. Apply maps row r to group r+1 and writes the groups through
 * portgroups.
 */
#include "Ordana/steps/router/TSPVC.h"

#include <QLabel>
#include <QTableView>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/shared/PortGroups.h"
#include "Ordana/steps/shared/PortGridView.h"

namespace {
const QColor kRed(255, 0, 0);
}  // namespace

// Creates the grid lazily, so the state's pointer stays null until the first call. Every caller
// after that gets the same grid.
TPortGrid& TSPVC::PortGrid(TSetup& state) {
  if (!state.PortGrid) state.PortGrid = std::make_shared<TPortGrid>();
  return *state.PortGrid;
}

void TSPVC::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  TPortGrid& grid = PortGrid(state);
  // The flag is cleared before building, so later visits reuse the new grid. On a first visit
  // there is no model yet, so one is built anyway.
  if (state.RebuildPortGrid || !grid.model) {
    state.RebuildPortGrid = false;
    BuildGrid();
  }
  TStringGridPVC& model = *grid.model;
  View = portgridview::CreateWithNotePanel(*this, inner, model, Host().ProgramDir());
  model.OnLastPort = [this](bool show) { LastPortNote(show); };
  // The page starts with the wide note hidden. A std::exception thrown while hiding it is dropped,
  // and the page still builds.
  try {
    LastPortNote(false);
  } catch (const std::exception&) {
  }
  // Manual mode puts a caption over the grid and shows no map note.
  if (model.Manual) {
    caption_ = AddCaption(inner, "laPVC", portgridview::kGridTop, portgridview::kLeft);  // over it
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
  portgroups::AddPortColumns(model, state);
  TXMLProvider& providers = Devices().Providers();
  const int groups = providers.CountGroups();
  // Rows follow the provider groups. One group gives only the Internet row, and two or more add a
  // second row. For example, three groups still give two rows.
  if (groups >= 1) model.AddRow(true, false, false, Services().languageText("Internet"));
  if (groups >= 2) {
    // The second row is VoIP when group 2's PVC type is 3, otherwise TV. The same flag picks the
    // message key in ShowMapNote.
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
  // Scans the second row across all columns. Two or more chosen ports show MessagePVCError1 and
  // none shows MessagePVCError2, both in red. Exactly one chosen port leads on to a note built
  // from that column.
  for (int c = 0; c < columns; ++c)
    if (model.State(c, 1) == TStringGridPVC::Chosen) chosen.push_back(c);
  if (chosen.size() >= 2)
    return ShowNoteColoredWide(Services().languageText("MessagePVCError1"), kRed);
  if (chosen.empty()) return ShowNoteColoredWide(Services().languageText("MessagePVCError2"), kRed);
  const auto& col = model.Columns()[chosen.front()];
  const QString key = grid.voip ? "MessagePVC_VOIP" : "MessagePVC";
  QString text;
  // Kind 0 names the LAN port. For example, Number 2 gives the key's text followed by " LAN2.".
  // Kind 2 appends " USB.", kind 3 uses the key with "_PW", and any other kind leaves the note
  // empty.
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
  // The rows are the first groups in order: Internet, then TV or VoIP.
  std::vector<int32_t> rowGroups;
  // For example, two rows give the groups {1, 2}.
  for (std::size_t r = 0; r < model.Rows().size(); ++r)
    rowGroups.push_back(static_cast<int32_t>(r) + 1);
  const portgroups::WrittenGroups written =
      portgroups::WritePortGroups(model, rowGroups, Devices().Providers().Groups);
  // When at most one group id was written, port mapping is marked unused.
  if (written.groupIds <= 1) state.PortMappingUsed = false;
}
