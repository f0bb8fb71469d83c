/*
 * Keeps the port grid in the wizard state's VoipGrid, so it outlives the page. Build rebuilds it
 * only when ReloadChannels is set or no model exists yet. BuildGrid adds a column per port and a
 * row per channel group type, and records in rowGroups the group each row stands for. Apply writes
 * the marks back group by group through that list.
 */
#include "Ordana/steps/gateway/TSPVC_VOIP.h"

#include <QTableView>
#include <algorithm>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/PortGroups.h"
#include "Ordana/steps/shared/PortGridView.h"
#include "Ordana/steps/gateway/VoipPortGrid.h"

VoipPortGrid& TSPVC_VOIP::PortGrid(TSetup& state) {
  // The holder is made on first use, but its model stays null until BuildGrid runs.
  if (!state.VoipGrid) state.VoipGrid = std::make_shared<VoipPortGrid>();
  return *state.VoipGrid;
}

void TSPVC_VOIP::Build(QWidget* inner) {
  TSetup& state = *Services().setup;
  VoipPortGrid& grid = PortGrid(state);
  // ReloadChannels is cleared when the grid is rebuilt, so later visits keep the user's marks.
  if (state.ReloadChannels || !grid.model) {
    state.ReloadChannels = false;
    BuildGrid();
  }
  TStringGridPVC& model = *grid.model;
  AddCaption(inner, "laPVC", portgridview::kGridTop, portgridview::kLeft);  // over the grid
  View = portgridview::CreateWithNotePanel(*this, inner, model, Host().ProgramDir());
  // A gateway with many ports moves its grid left rather than past the panel's edge.
  if (const int over = View->geometry().right() - (inner->width() - 1); over > 0)
    View->move(std::max(0, portgridview::kLeft - over), portgridview::kGridTop);
  model.OnLastPort = [this](bool show) { LastPortNote(show); };
  LastPortNote(false);
}

void TSPVC_VOIP::BuildGrid() {
  TSetup& state = *Services().setup;
  VoipPortGrid& grid = PortGrid(state);
  grid.model = std::make_unique<TStringGridPVC>();
  grid.rowGroups.clear();
  TStringGridPVC& model = *grid.model;
  model.Manual = true;
  model.Title = Services().languageText("sgPVC1ColTitle");
  portgroups::AddPortColumns(model, state);
  const TXMLProvider& providers = Devices().Providers();
  std::vector<uint8_t> types;
  // Groups are numbered from 1, so types[g-1] is group g's PVC type.
  for (int g = 1; g <= providers.CountGroups(); ++g) types.push_back(providers.GroupPvcType(g));
  for (const voipgrid::Row& row : voipgrid::Rows(types)) {
    model.AddRow(row.isDefault, row.extra, false, Services().languageText(row.key));
    grid.rowGroups.push_back(row.group);
  }
  // Only groups 2 and up are checked for a row; a group without one is logged, not added.
  for (std::size_t g = 2; g <= types.size(); ++g)
    if (std::find(grid.rowGroups.begin(), grid.rowGroups.end(), static_cast<int32_t>(g)) ==
        grid.rowGroups.end())
      Services().writeLog("Channel group " + std::to_string(g) + " of type " +
                          std::to_string(types[g - 1]) + " has no row on the port grid");
  model.BuildCells();
}

void TSPVC_VOIP::LastPortNote(bool show) {
  if (show) {
    ShowWideNote(Services().languageText("OnLastPVCClick"));
  } else {
    HideWideNote();
  }
}

void TSPVC_VOIP::Apply(QObject*, bool&) {
  TSetup& state = *Services().setup;
  const VoipPortGrid& grid = PortGrid(state);
  // A page never built has no model, and nothing is written.
  if (!grid.model) return;
  const portgroups::WrittenGroups written =
      portgroups::WritePortGroups(*grid.model, grid.rowGroups, Devices().Providers().Groups);
  // With one group id or none written, port mapping is turned off; a larger count leaves
  // PortMappingUsed as it was.
  if (written.groupIds <= 1) state.PortMappingUsed = false;
  for (const int32_t missing : written.missingGroups)
    Services().writeLog("The tariff has no channel group " + std::to_string(missing) +
                        " for its row on the port grid");
}
