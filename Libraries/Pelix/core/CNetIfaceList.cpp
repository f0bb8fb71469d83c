#include "Libraries/Pelix/core/CNetIfaceList.h"

namespace pelix::core {

void CNetIfaceList::RefreshInterfaces(PcNetwork& network) {
  items_.clear();
  auto interfaces = network.Interfaces();
  if (!interfaces) return;
  for (const auto& info : *interfaces) {
    if (info.name == "lo") continue;  // loopback is never an interface of ours
    items_.emplace_back(info);
  }
}

}  // namespace pelix::core
