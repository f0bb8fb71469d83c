#pragma once
#include <cstdint>
#include <string>

namespace pelix::core {

class CRollback;
class PcNetwork;

// Switches on or off the network connection of every adapter whose plug-and-play instance id
// contains `text`; the status of the last one switched counts. No match (and an empty text, which
// would otherwise match every connection) gives kStatusNotFound; a connection whose state did not
// change gives kStatusFailed. The walk is written to the search log.
//
// With a journal, every connection that the call will change is journalled first by its instance
// id (one switched off in ON, one switched on in OFF), so a rollback puts it back; a connection
// whose entry cannot be written is left as it is (kStatusFailed). Callers that journal the switch
// themselves, and the rollback, pass none.
int32_t DisableEnableConnections(PcNetwork& network, const std::string& text, bool enable,
                                 CRollback* journal = nullptr);

}  // namespace pelix::core
