#include "Ordana/device/search/PcRoutes.h"

#include <optional>

#include "Platform/net/Ipv4Address.h"
#include "Platform/netcfg/NetlinkRoute.h"

using platform::net::Ipv4Address;

std::string AddPcRoute(const PcRoute& route) {
  const std::optional<Ipv4Address> network = Ipv4Address::Parse(route.network);
  const std::optional<Ipv4Address> gateway = Ipv4Address::Parse(route.gateway);
  if (!network) return "\"" + route.network + "\" is no IPv4 network";
  if (!gateway) return "\"" + route.gateway + "\" is no IPv4 gateway";
  if (route.prefixLength < 0 || route.prefixLength > 32)
    return "the prefix length " + std::to_string(route.prefixLength) + " is outside 0 to 32";
  if (route.metric < 0) return "the metric " + std::to_string(route.metric) + " is negative";
  const unsigned prefix = static_cast<unsigned>(route.prefixLength);
  if ((network->HostOrder() & ~Ipv4Address::MaskFromPrefix(prefix).HostOrder()) != 0)
    return route.network + " is not the network of /" + std::to_string(prefix);

  platform::netcfg::NetlinkRoute netlink;
  if (!netlink.OpenStatus()) return netlink.OpenStatus().Message();
  platform::netcfg::RouteInfo info;
  info.destination = *network;
  info.prefixLength = prefix;
  info.gateway = *gateway;
  info.metric = static_cast<unsigned>(route.metric);
  const platform::net::Status added = netlink.AddRoute(info, /*replace=*/true);
  return added ? std::string() : added.Message();
}
