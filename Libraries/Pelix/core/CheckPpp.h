#pragma once
#include <cstdint>

namespace pelix::core {

class PcNetwork;

// The kind of active dial-up connection of the PC: 1 VPN, 2 PPPoE, 0 none or unknown. The first
// connection whose device type is "vpn", "VPN" or "PPPoE" (case matters) decides. Two lines go to
// standard output, as they always have.
uint32_t CheckPpp(PcNetwork& network);

}  // namespace pelix::core
