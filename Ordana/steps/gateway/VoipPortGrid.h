#pragma once
// The gateway's port grid: which of its ports carries which of the tariff's channel groups. Each
// row remembers the group it was built for, so a group type the grid has no row for never moves
// the later rows onto the wrong group.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/shell/TStringGridPVC.h"

// The grid of the gateway's port grid page and the channel group of each of its rows. It lives
// in the wizard state, so each run starts without one.
struct VoipPortGrid {
  std::unique_ptr<TStringGridPVC> model;
  std::vector<int32_t> rowGroups;  // by row
};

namespace voipgrid {

struct Row {
  const char* key = "";  // language text of the caption
  bool isDefault = false;
  bool extra = false;
  int32_t group = 0;

  // The caption by its text: equal texts may sit at different addresses.
  bool operator==(const Row& other) const {
    return std::string_view(key) == other.key && isDefault == other.isDefault &&
           extra == other.extra && group == other.group;
  }
};

// The rows for the channel types of groups 1, 2, ... (types[g - 1] for group g): Internet for
// group 1, then for each later group TV (types 1 and 2) or VoIP (type 3); no row for any other
// type.
std::vector<Row> Rows(const std::vector<uint8_t>& types);

}  // namespace voipgrid
