#pragma once
#include "Libraries/Pelix/core/CNetIface.h"

#include <vector>

namespace pelix::core {

// The PC's configured interfaces in the platform's order.
class CNetIfaceList {
 public:
  void RefreshInterfaces(PcNetwork& network);
  const std::vector<CNetIface>& Items() const { return items_; }
  std::vector<CNetIface>& Items() { return items_; }

 private:
  std::vector<CNetIface> items_;
};

}  // namespace pelix::core
