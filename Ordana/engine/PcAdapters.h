#pragma once
// The PC's network adapters as the device search server's interface listing reports them, for
// the adapter table of the HTML pages. The device layer reads them (ReadPcAdapters of
// Ordana/device/search/PcAdapterListing.h); the shell hands that reader to the page values.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PcAdapter {
  std::string name;
  uint32_t mediaSubType = 0;  // 1 wired, 2 wireless, 0 other
  bool dhcpEnabled = false;
  std::vector<std::pair<std::string, std::string>> addresses;  // address and mask
  std::string gateway;
  std::vector<std::string> dnsServers;
  std::string interfaceId;  // IFACE_InterfaceID: what a device record's AdapterId holds
};
