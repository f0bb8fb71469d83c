#pragma once
// The PC's network adapters as the device search server's interface listing
// (Pelix.Iface) reports them, for the adapter table of the HTML pages.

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
};

// Every interface of Pelix.Iface, created through the component runtime. Throws
// std::runtime_error when the object cannot be created.
std::vector<PcAdapter> ReadPcAdapters();
