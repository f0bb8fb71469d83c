#pragma once
// The DHCP lease of one PC adapter, released and taken again (after a device came back from
// its factory reset with a new address range).

#include <string>

// The adapter is named by the interface identifier the device search reported for it. False
// when no adapter has that identifier; the network layer's failures are logged.
bool RenewPcAdapterLease(const std::string& adapterId);
