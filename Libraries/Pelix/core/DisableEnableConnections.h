#pragma once
#include <cstdint>
#include <string>

namespace pelix {

class PcNetwork;

// Switches on or off the network connection of every adapter whose plug-and-play instance id
// contains `text`; the status of the last one switched counts. No match (and an empty text, which
// would otherwise match every connection) gives kStatusNotFound; a connection whose state did not
// change gives kStatusFailed. The walk is written to the search log.
int32_t DisableEnableConnections(PcNetwork& network, const std::string& text, bool enable);

}  // namespace pelix
