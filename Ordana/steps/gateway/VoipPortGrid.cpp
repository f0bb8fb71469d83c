/*
 * Lists port-grid rows: Internet for group 1 whatever types[0] holds, then one row per later group
 * of a known type.
 */
#include "Ordana/steps/gateway/VoipPortGrid.h"

namespace voipgrid {

std::vector<Row> Rows(const std::vector<uint8_t>& types) {
  std::vector<Row> rows;
  if (types.empty()) return rows;
  rows.push_back({"Internet", true, false, 1});
  for (std::size_t i = 1; i < types.size(); ++i) {
    // Index i is group i + 1, so types[2] of 3 gives a VoIP row for group 3.
    const auto group = static_cast<int32_t>(i) + 1;
    if (types[i] == 1 || types[i] == 2) rows.push_back({"TV", false, true, group});
    if (types[i] == 3) rows.push_back({"VoIP", false, true, group});
  }
  return rows;
}

}  // namespace voipgrid
