#pragma once
// The PC's side of the gateway's moves: an extra address of the PC in the bridge's management
// network with a free address there for the gateway (TVOG_SA_SetBridge), and one in the LAN
// subnet the gateway moved to (TVOG_SA_CHECK_WAN_STATUS).

#include <functional>
#include <optional>
#include <string>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/shared/AdapterInterface.h"

namespace platform::win {
class Registry;
}

namespace gatewaybridge {

// Gives the PC's adapter a free address of the management network (the search server takes it
// back when the wizard ends) and names a free one there for the gateway: the first address of
// the network where the adapter or a free address cannot be found (each failure logged).
std::string PrepareManagementIp(const std::string& adapterId,
                                const std::function<void(const std::string&)>& log);

// The PC could not follow the gateway into its new subnet ("%1" the gateway's new address).
extern const AddedText kPcOutsideNewSubnet;

// A PC with a fixed address takes no lease: it gets one more address in the gateway's new /24
// subnet (the search server takes it back when the wizard ends). False when none was added (the
// reason logged).
bool AddPcAddressBeside(sipadapter::AdapterInterface& adapter, const std::string& gateway,
                        const std::function<void(const std::string&)>& log);

// The bridge's management address and WAN MAC remembered in the registry for the next run's
// search (a failure logged).
void RememberBridge(platform::win::Registry& registry, const std::string& address,
                    const std::string& wanMac, const std::function<void(const std::string&)>& log);

// The switched gateway found by an ARP scan of the PC's networks, by its LAN or its WAN MAC.
std::optional<sipadapter::FoundDevice> ScanForGateway(
    const std::string& adapterId, const std::string& lanMac, const std::string& wanMac,
    const std::function<void(const std::string&)>& log);

}  // namespace gatewaybridge
