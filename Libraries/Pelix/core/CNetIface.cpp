/*
 * Wraps one PcInterface with operations that all go through PcNetwork. Each address question reads
 * the platform's address table again, and a table that cannot be read counts as no match.
 * AddAddress records the address context in CRollback before changing anything and blanks that
 * record when the add fails. CNetsh passes the DHCP switches straight to PcNetwork.
 */
#include "Libraries/Pelix/core/CNetIface.h"

#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"

namespace pelix::core {

bool CNetIface::FindAddressInNetwork(PcNetwork& network, Ipv4Address address,
                                     std::pair<Ipv4Address, Ipv4Address>& found) const {
  if (auto table = network.AddressTable()) {
    for (const auto& row : *table) {
      // Zero addresses and rows of other interfaces are skipped.
      if (row.address.IsZero() || row.ifIndex != info_.index) continue;
      if (SameNetwork(row.address, address, row.mask)) {
        found = {row.address, row.mask};
        return true;
      }
    }
  }
  found.first = address & Ipv4Address(255, 255, 255, 0);  // the mask is left as it was
  return false;
}

bool CNetIface::HasAddressInNetwork(PcNetwork& network, Ipv4Address address) const {
  std::pair<Ipv4Address, Ipv4Address> ignored;
  return FindAddressInNetwork(network, address, ignored);
}

bool CNetIface::IsLocalAddress(PcNetwork& network, Ipv4Address address) {
  auto table = network.AddressTable();
  if (!table) return false;
  for (const auto& row : *table)
    if (!row.address.IsZero() && row.address == address) return true;
  return false;
}

bool CNetIface::AddAddress(PcNetwork& network, CRollback& journal, Ipv4Address address,
                           Ipv4Address mask) {
  auto table = network.AddressTable();
  if (!table) return false;
  for (const auto& row : *table)
    if ((row.address & row.mask) == (address & mask)) return false;

  uint32_t context = network.ContextOfAddress(address);
  unsigned number = journal.RecordNteContext(context);
  if (number == 0) return false;  // never change what the journal cannot undo
  if (!network.AddAddress(info_.index, address, mask)) {
    // Setting the entry to 0 makes the rollback skip it, because DeleteRecordedAddresses deletes
    // only nonzero contexts.
    journal.ClearNteContext(number);
    return false;
  }
  info_.addresses.push_back({address & mask, mask});
  return true;
}

bool CNetIface::SetEnabled(PcNetwork& network, bool enable) const {
  if (info_.pnpInstanceId.empty()) return false;
  // A negative result counts as failure.
  return DisableEnableConnections(network, info_.pnpInstanceId, enable) >= 0;
}

void CNetIface::LoadDnsServers(PcNetwork& network) {
  // Cleared first, so a failed read leaves an empty list rather than stale servers.
  dns_.clear();
  if (auto servers = network.DnsServers(info_.index)) dns_ = *servers;
}

bool CNetsh::SetAddressDhcp(PcNetwork& network, const std::string& connectionName) {
  return network.SetAddressDhcp(connectionName);
}

bool CNetsh::SetDnsDhcp(PcNetwork& network, const std::string& connectionName) {
  return network.SetDnsDhcp(connectionName);
}

}  // namespace pelix::core
