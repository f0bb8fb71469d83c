/*
 * Builds MakerSettings by starting from the built-in tables and letting the [Maker] section of an
 * ini file replace or extend them; list texts are split on commas and trimmed, then read as
 * three-byte MAC prefixes or as address/mask pairs. IsMakerMac then matches a MAC's first three
 * bytes against whatever table resulted.
 */
#include "Libraries/Pelix/search/MakerSettings.h"

#include "Platform/win/IniFile.h"

#include <sstream>

namespace pelix::search {
namespace {

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  // Blank items are dropped: " 00:1A:2B , ,02:52:4C" gives two items.
  while (std::getline(stream, item, ',')) {
    const auto first = item.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    item = item.substr(first, item.find_last_not_of(" \t") - first + 1);
    items.push_back(item);
  }
  return items;
}

std::vector<MacPrefix> ParsePrefixes(const std::string& text) {
  std::vector<MacPrefix> prefixes;
  for (const auto& item : SplitList(text)) {
    // "AA:BB:CC" read as the start of a MAC text.
    if (item.size() != 8) continue;
    if (auto mac = ParseMac(item + ":00:00:00"))
      prefixes.push_back({(*mac)[0], (*mac)[1], (*mac)[2]});
  }
  return prefixes;
}

std::vector<AddressWithMask> ParseNetworks(const std::string& text) {
  std::vector<AddressWithMask> networks;
  for (const auto& item : SplitList(text)) {
    const auto slash = item.find('/');
    if (slash == std::string::npos) continue;
    const Ipv4Address mask = ParseIpv4(item.substr(slash + 1));
    networks.push_back({ParseIpv4(item.substr(0, slash)) & mask, mask});
  }
  return networks;
}

}  // namespace

std::vector<MacPrefix> MakerSettings::DefaultMacPrefixes() {
  // The twelve prefixes the maker's devices leave the factory with.
  return {{0x00, 0x13, 0x49}, {0x00, 0x19, 0xCB}, {0x00, 0x23, 0xF8}, {0x00, 0xA0, 0xC5},
          {0x10, 0x7B, 0xEF}, {0x28, 0x28, 0x5D}, {0x40, 0x4A, 0x03}, {0x5C, 0xF4, 0xAB},
          {0x90, 0xEF, 0x68}, {0xB0, 0xB2, 0xDC}, {0xCC, 0x5D, 0x4E}, {0xEC, 0x43, 0xF6}};
}

std::vector<AddressWithMask> MakerSettings::DefaultOwnNetworks() {
  // The maker's two service networks: a PC inside one is on the maker's premises, where searching
  // would reach production devices.
  return {{{192, 168, 251, 0}, kClassCMask}, {{192, 168, 252, 0}, kClassCMask}};
}

MakerSettings MakerSettings::Defaults() { return {DefaultMacPrefixes(), DefaultOwnNetworks()}; }

MakerSettings MakerSettings::Load(const std::string& settingsFile) {
  MakerSettings settings = Defaults();
  try {
    platform::win::IniFile file(settingsFile);
    // A key that is present replaces the table even when none of its entries parse, leaving it
    // empty before the extras are added.
    if (file.ValueExists("Maker", "MacPrefixes"))
      settings.macPrefixes = ParsePrefixes(file.ReadString("Maker", "MacPrefixes", ""));
    // Extras are appended without removing duplicates.
    for (const auto& prefix : ParsePrefixes(file.ReadString("Maker", "ExtraMacPrefixes", "")))
      settings.macPrefixes.push_back(prefix);
    if (file.ValueExists("Maker", "OwnNetworks"))
      settings.ownNetworks = ParseNetworks(file.ReadString("Maker", "OwnNetworks", ""));
  } catch (const std::exception&) {
    // An unreadable settings file leaves the defaults.
  }
  // An exception part-way keeps whatever was read before it.
  return settings;
}

// An empty table matches no MAC.
bool MakerSettings::IsMakerMac(const MacAddress& mac) const {
  for (const auto& prefix : macPrefixes)
    if (mac[0] == prefix[0] && mac[1] == prefix[1] && mac[2] == prefix[2]) return true;
  return false;
}

// Plain concatenation: the folder must end with its separator.
std::string SettingsFileIn(const std::string& hostDirectory) { return hostDirectory + "Pelix.ini"; }

}  // namespace pelix::search
