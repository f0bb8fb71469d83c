#pragma once
// The per-interface IPv4 settings store. Linux keeps no configuration that re-enabling a link
// applies, so this layer keeps one, in the registry under the key the device search exports
// and imports for its rollback:
//   HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\Tcpip\Parameters\Interfaces\{GUID}
// with the values EnableDHCP (dword), IPAddress, SubnetMask, DefaultGateway (multi-strings),
// Broadcast (multi-string, "address broadcast" for a static address whose broadcast is not its
// network's, 0.0.0.0 for none; an address not listed gets its network's),
// NameServer (comma-separated string; empty: the DHCP lease's servers), DhcpServer, and the
// values for what taking a link down loses and Windows keeps elsewhere: Routes (multi-string,
// "destination/prefix gateway metric" for each route through the link, IPv4 or IPv6, gateway
// 0.0.0.0 or :: for none, followed by "table N proto N scope N type N", "onlink", "src
// ADDRESS", "rtax N V" for each route metric (kernel number, value) and "congctl NAME" where
// they apply;
// missing ones read as a static main-table unicast route without metrics),
// IPv6Address (multi-string, "address/prefix" for each static global IPv6 address) and
// Neighbours (multi-string, "address link-address" for each permanent neighbour entry).
// Switching an interface on applies what is stored here (NetworkControl::applyStoredSettings), so
// "import, switch off, switch on" restores what the PC had.

#include "Platform/netcfg/Ipv4.h"
#include "Platform/netcfg/NetworkTypes.h"
#include "Platform/net/Result.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::win {
class Registry;
}

namespace platform::netcfg {

// A route through the interface, kept because taking the link down drops it.
using StoredRoute = LinkRoute;

struct InterfaceSettings {
  bool enableDhcp = false;
  std::vector<std::pair<Ipv4Address, Ipv4Address>> addresses;  // (address, mask), static mode only
  // The broadcast of a static address as the kernel had it (0.0.0.0: none); an address not
  // listed gets its network's.
  std::map<Ipv4Address, Ipv4Address> broadcasts;
  std::vector<Ipv4Address> gateways;
  std::vector<Ipv4Address> nameServers;  // static DNS; empty: follow DHCP
  Ipv4Address dhcpServer;
  std::vector<StoredRoute> routes;
  std::vector<std::string> ipv6Addresses;  // canonical "address/prefix"
  std::vector<LinkNeighbour> neighbours;   // permanent entries

  bool operator==(const InterfaceSettings&) const = default;
};

class InterfaceSettingsStore {
 public:
  explicit InterfaceSettingsStore(platform::win::Registry& registry) : registry_(registry) {}

  // The key path below HKEY_LOCAL_MACHINE for a braced interface GUID.
  static std::string KeyPath(std::string_view guid);

  // Nothing when the interface has no entry; a failure when the entry cannot be read or holds
  // values that are not addresses.
  Result<std::optional<InterfaceSettings>> Load(std::string_view guid) const;
  Status Save(std::string_view guid, const InterfaceSettings& settings);

  // Writes the interface's key in the regedit text layout.
  Status ExportTo(std::string_view guid, const std::filesystem::path& file) const;
  // Reads a file written by exportTo and stores its settings for that interface. The file
  // must hold exactly the key of `guid` and only the values above, each well formed;
  // otherwise nothing is stored and the failure says why.
  Status ImportFrom(std::string_view guid, const std::filesystem::path& file);

  // An imported entry is what the interface is to have until switching it on has applied it;
  // until then it wins over the kernel's live state. Kept apart from the interface's key, so
  // an export never carries it.
  Result<bool> ImportPending(std::string_view guid) const;
  Status ClearImportPending(std::string_view guid);

 private:
  platform::win::Registry& registry_;
};

}  // namespace platform::netcfg
