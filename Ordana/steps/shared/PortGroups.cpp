/*
 * Turns a port-to-service grid into the provider's channel groups. The device record's port counts
 * become the grid's columns through PortColumns. ColumnKeys then encodes which rows each column
 * carries, and GroupIds gives the same id to columns with equal keys. WritePortGroups rewrites the
 * group of each row with one port per carrying cell and the per-kind column counts.
 */
#include "Ordana/steps/shared/PortGroups.h"

#include <algorithm>
#include <array>

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TStringGridPVC.h"

namespace portgroups {

namespace {

// A cell carries its row's service only in the Chosen or ChosenFixed state; every other state
// counts as empty.
bool Carries(const TStringGridPVC& grid, int column, int row) {
  const int state = grid.State(column, row);
  return state == TStringGridPVC::Chosen || state == TStringGridPVC::ChosenFixed;
}

// Looks groups up by Number, not by place in the list; the first match wins if numbers repeat,
// nullptr when none has it.
TGroupPVC* GroupNumbered(std::vector<std::unique_ptr<TGroupPVC>>& groups, int32_t number) {
  for (const auto& group : groups)
    if (group->Number == number) return group.get();
  return nullptr;
}

}  // namespace

// Example: powerline 1, lan 2, wifi 1, usb 0 gives HPAV, LAN1, LAN2, WiFi; a powerline count other
// than 1 adds no column.
std::vector<PortColumn> PortColumns(int powerline, int lan, int wifi, int usb) {
  std::vector<PortColumn> columns;
  if (powerline == 1) columns.push_back({false, "HPAV", 3, 1});
  for (int i = 1; i <= lan; ++i) columns.push_back({false, "LAN" + QString::number(i), 0, i});
  for (int i = 1; i <= wifi; ++i) columns.push_back({true, "WiFi", 1, i});
  for (int i = 1; i <= usb; ++i) columns.push_back({true, "USB", 2, i});
  return columns;
}

void AddPortColumns(TStringGridPVC& grid, const TSetup& state) {
  // Without a current device the counts come from a default-constructed TDevice.
  const TDevice record = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();
  for (const PortColumn& column :
       PortColumns(record.NUM_PW, record.NUM_LAN, record.NUM_WIFI, record.NUM_USB))
    grid.AddColumn(column.fixedService, {column.caption}, column.kind, column.number);
}

std::vector<QString> ColumnKeys(const TStringGridPVC& grid) {
  const int columns = static_cast<int>(grid.Columns().size());
  const int rows = static_cast<int>(grid.Rows().size());
  std::vector<QString> keys(columns);
  // Rows are walked upward, so equal row sets give equal strings: rows 0 and 2 give "_0_2".
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r)
      if (Carries(grid, c, r)) keys[c] += "_" + QString::number(r);
  return keys;
}

std::vector<int> GroupIds(const std::vector<QString>& keys) {
  std::vector<int> ids(keys.size(), -1);
  int next = 0;
  // Example: keys {"_0", "", "_0", "_1"} give ids {0, 1, 0, 2}; the inner loop starts at c, so c
  // takes its own id there.
  for (std::size_t c = 0; c < keys.size(); ++c) {
    if (ids[c] >= 0) continue;
    for (std::size_t later = c; later < keys.size(); ++later)
      if (ids[later] < 0 && keys[later] == keys[c]) ids[later] = next;
    ++next;
  }
  return ids;
}

WrittenGroups WritePortGroups(const TStringGridPVC& grid, const std::vector<int32_t>& rowGroups,
                              std::vector<std::unique_ptr<TGroupPVC>>& groups) {
  const std::vector<int> ids = GroupIds(ColumnKeys(grid));
  WrittenGroups written;
  // Ids run densely from 0, so the highest plus one is their count; 0 for a grid without columns.
  written.groupIds = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end()) + 1;
  std::array<int32_t, 4> counts{};  // by kind
  // at throws std::out_of_range for a column kind outside 0 to 3.
  for (const auto& column : grid.Columns()) ++counts.at(column.Kind);
  // Rows without an entry in rowGroups, and entries without a row, are skipped.
  const int rows =
      std::min(static_cast<int>(grid.Rows().size()), static_cast<int>(rowGroups.size()));
  for (int r = 0; r < rows; ++r) {
    TGroupPVC* group = GroupNumbered(groups, rowGroups[r]);
    if (!group) {
      // A row whose group is missing writes nothing; its number is reported in row order.
      written.missingGroups.push_back(rowGroups[r]);
      continue;
    }
    // Emptied first so that applying the grid again replaces the ports instead of doubling them.
    group->Ports.clear();
    for (int c = 0; c < static_cast<int>(ids.size()); ++c) {
      if (!Carries(grid, c, r)) continue;
      auto port = std::make_unique<TPort>();
      port->Kind = static_cast<uint8_t>(grid.Columns()[c].Kind);
      port->Number = grid.Columns()[c].Number;
      // Ports whose columns carry the same rows share this index.
      port->MapIndex = ids[c];
      group->Ports.push_back(std::move(port));
    }
    // Set, not added to: the page may be left, and its grid applied, more than once.
    group->LanCount = counts[0];
    group->WifiCount = counts[1];
    group->UsbCount = counts[2];
    group->PowerlineCount = counts[3];
  }
  return written;
}

}  // namespace portgroups
