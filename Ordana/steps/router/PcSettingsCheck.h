#pragma once
// Whether the PC's own network settings let it use the Internet through the router: its adapter's
// gateway and DNS servers, judged once the Internet check has passed, and the warning the result
// page shows for each fault.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Ordana/engine/PcAdapters.h"

namespace pcsettings {

// 0 the settings look right, 1 the adapter's gateway is not the router, 2 the adapter with that
// interface identifier (case ignored) does not list the router among its DNS servers. The
// adapters are listed only where the gateway is right; an adapter missing from the listing judges
// nothing (0).
uint8_t Judge(const std::string& routerAddress, const std::string& adapterGateway,
              const std::string& adapterId,
              const std::function<std::vector<PcAdapter>()>& listAdapters);

// The result page's warning for a fault; empty for 0.
std::string Warning(uint8_t fault);

}  // namespace pcsettings
