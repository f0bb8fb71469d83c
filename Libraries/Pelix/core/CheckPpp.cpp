/*
 * Classifies the PC's active dial-up connections by device type, printing a heading first and
 * giving 0 when the list cannot be read.
 */
#include "Libraries/Pelix/core/CheckPpp.h"

#include "Libraries/Pelix/core/PcNetwork.h"

#include <cstdio>

namespace pelix::core {

uint32_t CheckPpp(PcNetwork& network) {
  int error = 0;
  auto connections = network.DialupConnections(error);
  if (!connections) {
    std::printf("RasEnumConnections failed: Error = %d\n", error);
    std::fflush(stdout);
    return 0;
  }
  std::printf("The following RAS connections are currently active\n\n");
  std::fflush(stdout);
  for (const auto& c : *connections) {
    // The first matching connection decides, so a VPN listed after a PPPoE link still gives 2.
    if (c.deviceType == "vpn" || c.deviceType == "VPN") return 1;
    if (c.deviceType == "PPPoE") return 2;
  }
  return 0;
}

}  // namespace pelix::core
