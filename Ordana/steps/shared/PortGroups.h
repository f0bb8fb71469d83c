#pragma once
// What a port-to-service grid means for the provider's channel groups, shared by the router's
// and the gateway's port grid pages: the model's ports as the grid's columns, the group id of
// each column (ports that carry the same services share one) and the ports written into the
// channel groups, each grid row into the group it was built for.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TGroupPVC;
class TSetup;
class TStringGridPVC;

namespace portgroups {

// One port of the model as a grid column.
struct PortColumn {
  bool fixedService = false;  // Wi-Fi and USB carry the first service only
  QString caption;
  int kind = 0;  // 0 LAN, 1 Wi-Fi, 2 USB, 3 powerline
  int number = 0;

  bool operator==(const PortColumn&) const = default;
};

// The columns in the order the grid adds them: the powerline port when the model has exactly
// one, the LAN ports numbered from 1, then the Wi-Fi and USB ports.
std::vector<PortColumn> PortColumns(int powerline, int lan, int wifi, int usb);

// Adds the current device's ports to the grid as its columns (PortColumns of the device record's
// counts); a wizard without a current device adds none.
void AddPortColumns(TStringGridPVC& grid, const TSetup& state);

// Per column, the rows whose cell carries the row's service, each as "_" and the row's index
// ("_0_2"); empty for a column that carries none.
std::vector<QString> ColumnKeys(const TStringGridPVC& grid);

// Per column, its group id: walking the columns in order, a column without one gets the next id
// (from 0), and so does every later column with the same key.
std::vector<int> GroupIds(const std::vector<QString>& keys);

struct WrittenGroups {
  int groupIds = 0;                    // how many group ids the columns got
  std::vector<int32_t> missingGroups;  // row groups the provider's list has no group for
};

// Writes the grid into groups: row r into the group numbered rowGroups[r], whatever its place in
// the list. Each such group gets a fresh port list (a port per cell that carries the row, with
// its column's group id) and the number of columns of each kind. Groups without a row are left
// as they are.
WrittenGroups WritePortGroups(const TStringGridPVC& grid, const std::vector<int32_t>& rowGroups,
                              std::vector<std::unique_ptr<TGroupPVC>>& groups);

}  // namespace portgroups
