#pragma once
// The device's DHCP client: busybox udhcpc asks the device's link for a lease, once, and hands it
// to a small event script that writes it into a private folder; the device then moves there
// itself (MoveLinkAddress), so udhcpc never touches the link. Only inside a network namespace of
// the device's own, as every address change.

#include "tools/devsim/DeviceAddress.h"
#include "tools/devsim/DeviceProfile.h"

#include <optional>
#include <string>

namespace devsim {

// The leased address with the lease's prefix on `link`; nullopt with the reason in `why` when
// the device may not ask (the machine's own namespace), udhcpc cannot run or no server answered
// within the profile's tries.
std::optional<LinkAddress> TakeLease(const DhcpClientSide& side, const std::string& link,
                                     std::string& why);

}  // namespace devsim
