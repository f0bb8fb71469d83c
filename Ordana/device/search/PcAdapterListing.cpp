/*
 * Walks the Pelix.Iface listing interface by interface, and within each interface its address list
 * and then its DNS list, copying each field into a PcAdapter. Every read goes through the two
 * helpers below. A failed text read therefore leaves a field empty, and a failed end test stops
 * the loop it controls instead of repeating it.
 */
#include "Ordana/device/search/PcAdapterListing.h"

#include "Ordana/device/search/PelixClient.h"

#include <stdexcept>

namespace {

std::string Text(const PelixResult<std::string>& read) { return read ? read.Value : std::string(); }
// A flag the server cannot give counts as set: a failed end test ends the walk.
bool Flag(const PelixResult<bool>& read) { return !read || read.Value; }

}  // namespace

std::vector<PcAdapter> ReadPcAdapters() {
  PelixIface iface;
  if (!iface.CreateError().empty())
    throw std::runtime_error("the interface listing Pelix.Iface cannot be created");
  std::vector<PcAdapter> adapters;
  for (iface.IFACE_First(); !Flag(iface.IFACE_EOF()); iface.IFACE_Next()) {
    PcAdapter adapter;
    adapter.name = Text(iface.IFACE_Name());
    adapter.interfaceId = Text(iface.IFACE_InterfaceID());
    // The media subtype keeps PcAdapter's default when its read fails, while a failed text read
    // becomes an empty string.
    if (const auto media = iface.IFACE_MediaSubType()) adapter.mediaSubType = media.Value;
    // Flag reads a failed query as true, so an adapter whose DHCP state cannot be read counts as
    // DHCP-enabled.
    adapter.dhcpEnabled = Flag(iface.IFACE_DHCP_Enabled());
    for (iface.ADDRESS_First(); !Flag(iface.ADDRESS_EOF()); iface.ADDRESS_Next())
      adapter.addresses.emplace_back(Text(iface.ADDRESS_IP()), Text(iface.ADDRESS_Mask()));
    adapter.gateway = Text(iface.IFACE_GATE());
    for (iface.IFACE_DNS_First(); !Flag(iface.IFACE_DNS_EOF()); iface.IFACE_DNS_Next())
      adapter.dnsServers.push_back(Text(iface.IFACE_DNS()));
    adapters.push_back(std::move(adapter));
  }
  return adapters;
}
