#pragma once
// The PC's network as the device search sees and changes it, in place of the interface and
// adapter lists, the network connections manager, netsh, ipconfig, route and the dial-up
// list of other systems. See InterfaceIdentity.h for how GUIDs, plug-and-play ids,
// operational status and media subtype are derived, and InterfaceSettings.h for the settings
// store that switching an interface on applies.
//
// Nothing here throws (apart from std::bad_alloc): every call returns a Status or a Result.
// Lists are read fresh on every call. Loopback is never an adapter or an interface. One
// object holds one netlink socket: use it from one thread at a time.

#include "Platform/netcfg/DhcpClient.h"
#include "Platform/netcfg/InterfaceSettings.h"
#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/netcfg/NetworkTypes.h"
#include "Platform/netcfg/ResolverFile.h"
#include "Platform/net/InterfaceRecord.h"
#include "Platform/net/Result.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::win {
class Registry;
}

namespace platform::netcfg {

struct PcNetworkSettings {
  // The settings store; required by every call that changes or stores settings.
  platform::win::Registry* registry = nullptr;
  DhcpClientSettings dhcp;
  // Where static DNS servers and those of a lease go besides the store. A resolver file
  // when set; otherwise, with systemResolver, systemd-resolved when it runs for this network
  // namespace, else /etc/resolv.conf; otherwise (the default) nowhere.
  std::string resolverFile;
  // Links without a bus device that still count as adapters of the PC, by name, each with its
  // media subtype (MediaWired or MediaWireless): a test rig's veth, say.
  std::map<std::string, unsigned> physicalLinks;
  bool systemResolver = false;
};

// An entry of the interface list: an adapter (LinkInfo::isAdapter) that is switched on.
using NetworkInterface = platform::net::InterfaceRecord;

// An entry of the adapter list: every adapter (LinkInfo::isAdapter), on or off.
struct Adapter {
  std::string name;
  std::string hardwareId;
  std::string instanceId;
  std::string description;
  unsigned mediaSubType = MediaWired;
};

enum class SwitchResult {
  Switched,   // every matching connection changed state
  NoMatch,    // no connection's instance id contains the text (or the text was empty)
  Unchanged,  // the last matching connection was in that state already
  Failed,     // the kernel refused the change, or applying the stored settings failed
};

struct SwitchOutcome {
  SwitchResult result = SwitchResult::NoMatch;
  Status status;
  std::vector<std::string> switched;  // names of the links whose state changed
};

class NetworkControl {
 public:
  explicit NetworkControl(PcNetworkSettings settings);

  Result<std::vector<LinkInfo>> Links();
  Result<std::vector<Adapter>> Adapters();
  Result<std::vector<NetworkInterface>> Interfaces();

  // The IPv4 address table of every link, in the kernel's order.
  Result<std::vector<AddressInfo>> AddressTable();
  // Adds address/mask to the link; the result is the address context that deletes it again
  // (the address as a host-order number, never 0). It stays valid after a restart of the
  // program: deleting looks the address up in the table. Such an address is temporary: its
  // label marks it, and the settings kept for the link never hold it.
  Result<std::uint32_t> AddAddress(int index, Ipv4Address address, Ipv4Address mask);
  // Deletes only an address that carries that label, with the prefix it has; an equal address
  // without it (the user's own, a lease's) is left alone (ENOENT).
  Status DeleteAddress(std::uint32_t context);

  Result<std::vector<RouteInfo>> Routes();
  Ipv4Address DefaultGateway(int index);
  Status AddRoute(const RouteInfo& route);
  Status DeleteRoute(const RouteInfo& route);

  Status FlushNeighbours(int index);

  // Switches every link whose plug-and-play instance id contains the text. Switching on
  // brings the link up and applies its stored settings; switching off first stores the
  // link's live settings (unless an imported entry waits to be applied), stops its DHCP
  // client and takes the link down.
  SwitchOutcome SetConnectionEnabled(std::string_view instanceIdText, bool enable);

  // The stored settings of the link; on first use they are taken from the kernel (addresses,
  // default gateway, other routes, static IPv6 addresses, DHCP client) and stored.
  Result<InterfaceSettings> StoredSettings(const std::string& name);
  // Makes the link match its stored settings: static addresses and default route, or the
  // DHCP client; then the stored IPv6 addresses and other routes. An imported entry counts as
  // applied once this succeeds.
  Status ApplyStoredSettings(const std::string& name);

  // The interface takes its address from DHCP: stored as such, static addresses removed,
  // udhcpc started. Returns when a lease is held or the client goes on in the background.
  Status SetAddressDhcp(const std::string& name);
  // DNS servers follow the lease again.
  Status SetDnsDhcp(const std::string& name);
  Status SetDnsServers(const std::string& name, const std::vector<Ipv4Address>& servers);
  // The stored servers; for an interface on DHCP with none stored, the lease's. Empty when
  // there are none (a static interface never reports a leftover lease's servers).
  Result<std::vector<Ipv4Address>> DnsServers(int index);
  // The resolver target in use, and what it holds for the link now; restoring puts that back.
  const ResolverTarget& CurrentResolverTarget() const { return resolver_; }
  Result<ResolverState> ResolverStateOf(const std::string& name);
  Status RestoreResolver(const std::string& name, const ResolverState& state);
  // The client's waits end early, with ECANCELED, when stop says so (DhcpClient).
  Status ReleaseDhcp(const std::string& name, const DhcpStop& stop = {});
  Status RenewDhcp(const std::string& name, const DhcpStop& stop = {});

  // The interface's settings to a file (its live ones, unless an import waits to be applied)
  // and back (see InterfaceSettingsStore). Import only stores; switching the interface off
  // and on applies.
  Status ExportSettings(const std::string& name, const std::filesystem::path& file);
  Status ImportSettings(std::string_view guid, const std::filesystem::path& file);

  Result<std::vector<DialupConnection>> DialupConnections();

  DhcpClient& Dhcp() { return dhcp_; }

 private:
  // The kernel's links, those the settings name counted as adapters.
  Result<std::vector<LinkInfo>> ClassifiedLinks();
  Result<LinkInfo> LinkByName(const std::string& name);
  Result<InterfaceSettings> KernelSettings(const LinkInfo& link);
  // The stored settings brought up to date with the link's live state (the user may have
  // changed it since they were stored), unless the link is off or an import waits to be
  // applied. Static DNS servers live only in the store and stay.
  Result<InterfaceSettings> RefreshedSettings(const std::string& name);
  Status RequireStore() const;
  // The stored static IPv6 addresses and routes other than the default route.
  Status ApplyRoutesAndIpv6(const InterfaceSettings& settings, int index);
  Status ApplyDnsToResolver(const InterfaceSettings& settings, const std::string& name);

  PcNetworkSettings settings_;
  ResolverTarget resolver_;
  NetlinkRoute netlink_;
  DhcpClient dhcp_;
};

}  // namespace platform::netcfg
