#pragma once
// The kernel's routing netlink, through libnl-route-3: the link, address, route and neighbour
// tables and the changes the device search makes to them. One object holds one netlink socket;
// use it from one thread at a time.

#include "Platform/netcfg/NetworkTypes.h"
#include "Platform/net/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct nl_sock;

namespace platform::netcfg {

class NetlinkRoute {
 public:
  NetlinkRoute();
  ~NetlinkRoute();
  NetlinkRoute(const NetlinkRoute&) = delete;
  NetlinkRoute& operator=(const NetlinkRoute&) = delete;

  // The socket could not be opened: every call then fails with this status.
  const Status& OpenStatus() const { return openStatus_; }

  // Every link, loopback included, in index order, with the sysfs facts filled in.
  Result<std::vector<LinkInfo>> Links();
  Status SetLinkUp(int index, bool up);

  // IPv4 addresses in the kernel's dump order (per link: primary first). index 0: all links.
  Result<std::vector<AddressInfo>> Addresses(int index = 0);
  // Adds address/prefix; fails with EEXIST when the link already has it, unless replace is set
  // (which updates its lifetime). validLifetime 0xFFFFFFFF: permanent. A label (at most 15
  // bytes) marks the address. The broadcast address as given (0.0.0.0: none); without one, the
  // network's (none for a /31 or /32).
  Status AddAddress(int index, Ipv4Address address, unsigned prefixLength,
                    std::uint32_t validLifetime = 0xffffffffu, bool replace = false,
                    const std::string& label = {},
                    std::optional<Ipv4Address> broadcast = std::nullopt);
  // With a label, only an address carrying that label is deleted (the kernel compares it).
  Status DeleteAddress(int index, Ipv4Address address, unsigned prefixLength,
                       const std::string& label = {});

  // The link's global IPv6 addresses that were set by hand (permanent, neither link-local
  // nor autoconfigured), as canonical "address/prefix" texts.
  Result<std::vector<std::string>> StaticIpv6Addresses(int index);
  // Adds a permanent "address/prefix"; one the link has already is no failure.
  Status AddIpv6Address(int index, const std::string& addressWithPrefix);

  // IPv4 unicast routes of the main table.
  Result<std::vector<RouteInfo>> Routes();
  // replace: change a route with the same destination and metric instead of failing. The
  // route's protocol, static when 0.
  Status AddRoute(const RouteInfo& route, bool replace = false);
  Status DeleteRoute(const RouteInfo& route);

  // Every route whose one next hop is the link, IPv4 and IPv6, in every table, with its
  // metrics, except those that come back by themselves: the kernel's own (its addresses'
  // networks, link-local, local and multicast tables) and router advertisements'. Routes of
  // protocol dhcp are listed: only the caller knows whether a DHCP client brings them back.
  // Read from the kernel's own dump, so that the congestion control keeps its name.
  Result<std::vector<LinkRoute>> LinkRoutes(int index);
  // Adds the route through the link as given (protocol, scope, type, table, flags, metrics and
  // congestion control included), replacing one with the same destination and metric. A lock
  // bit of a metric the route does not have is left out.
  Status AddLinkRoute(int index, const LinkRoute& route);

  // The link's permanent neighbour entries (IPv4 and IPv6) with a link-layer address.
  Result<std::vector<LinkNeighbour>> PermanentNeighbours(int index);
  Status AddPermanentNeighbour(int index, const LinkNeighbour& neighbour);

  // The link-layer address ("00:1A:2B:3C:4D:5E") that the PC's neighbour table holds for the
  // IPv4 address on any link: an entry the kernel resolved (reachable, stale, delayed or being
  // probed) or a permanent one. Empty when there is none, or it has no 6-byte address.
  Result<std::string> NeighbourMac(Ipv4Address address);

  // Deletes the link's IPv4 neighbour (ARP) entries, except permanent and no-ARP ones (as
  // `ip neigh flush` does: static entries are the user's own configuration).
  Status FlushNeighbours(int index);

 private:
  Status Check() const;
  nl_sock* socket_ = nullptr;
  Status openStatus_;
};

}  // namespace platform::netcfg
