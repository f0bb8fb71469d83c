#pragma once
// The maker's MAC address prefixes and its own service networks.
//
// Both are settings: Pelix.ini in the host folder may hold
//
//   [Maker]
//   MacPrefixes=00:1A:2B,00:1A:2C          ; replaces the built-in table
//   ExtraMacPrefixes=02:52:4C              ; added to the table (test devices)
//   OwnNetworks=192.168.251.0/255.255.255.0,192.168.252.0/255.255.255.0
//
// Without the file or the keys the built-in defaults below hold (DefaultMacPrefixes,
// DefaultOwnNetworks). Entries that do not parse are skipped.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/Pelix/search/SearchTypes.h"

namespace pelix::search {

using MacPrefix = std::array<std::uint8_t, 3>;

struct MakerSettings {
  std::vector<MacPrefix> macPrefixes;
  std::vector<AddressWithMask> ownNetworks;

  static std::vector<MacPrefix> DefaultMacPrefixes();
  static std::vector<AddressWithMask> DefaultOwnNetworks();
  static MakerSettings Defaults();
  // Reads the [Maker] section of `settingsFile` over the defaults.
  static MakerSettings Load(const std::string& settingsFile);

  // True when the MAC's first three bytes are one of the maker's prefixes.
  bool IsMakerMac(const MacAddress& mac) const;
};

// The settings file of the search server in a host folder: "<folder>Pelix.ini".
std::string SettingsFileIn(const std::string& hostDirectory);

}  // namespace pelix::search
