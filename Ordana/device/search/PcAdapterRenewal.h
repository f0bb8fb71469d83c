#pragma once
// The DHCP lease of one PC adapter, released and taken again (after a device came back from
// its factory reset with a new address range).

#include <chrono>
#include <functional>
#include <string>

// The adapter is named by the interface identifier the device search reported for it. False
// when no adapter has that identifier; the network layer's failures are logged.
bool RenewPcAdapterLease(const std::string& adapterId);

// After the device toward that adapter moved to `deviceAddress`: renews the lease until the
// adapter holds an address in the device's new network. A device answers the command before it
// has taken the new address and serves leases there, so a renewal that came too early takes the
// old network again; the tries go on for `limit` on the system clock (however fast the wizard's
// own clock runs), pumping events, and end at once when `stop` says so or the adapter has a fixed
// address. False when the adapter is not there or holds no address in that network at the end
// (logged).
bool RenewPcAdapterLeaseToward(const std::string& adapterId, const std::string& deviceAddress,
                               std::chrono::milliseconds limit, const std::function<bool()>& stop);
