// netcfg-dhcp-event: the program udhcpc calls on each lease event (its first argument:
// deconfig, bound, renew, leasefail, nak; the lease in its environment). It applies the lease
// to the interface over netlink and records it for the network layer, in the folder of its own
// network namespace under the state folder ROUTELYNX_NETCFG_STATE (NamespaceStateDirectory: the
// namespace udhcpc runs in, where DhcpClient looks). No shell is involved.

#include "Platform/netcfg/DhcpClient.h"
#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/netcfg/ResolverFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <net/if.h>
#include <sstream>
#include <sys/stat.h>

using namespace platform::netcfg;

namespace {

std::string Environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "netcfg-dhcp-event: %s\n", message.c_str());
  return 1;
}

// Removes the link's leased IPv4 addresses (those with a lifetime), except `keep`. Permanent
// addresses are not the client's: the device search adds such temporary addresses to an
// interface on DHCP, and a renewal must not take them away.
void RemoveLeasedAddresses(NetlinkRoute& netlink, int index, Ipv4Address keep) {
  auto table = netlink.Addresses(index);
  if (!table) return;
  for (const auto& a : table.value()) {
    if (a.Expires() && a.address != keep) netlink.DeleteAddress(index, a.address, a.prefixLength);
  }
}

bool WriteAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  chmod(temporary.c_str(), 0600);
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("no event given");
  const std::string event = argv[1];
  const std::string name = Environment("interface");
  const std::string state = Environment("ROUTELYNX_NETCFG_STATE");
  if (!IsValidInterfaceName(name)) return Fail("not an interface name: " + name);
  if (state.empty()) return Fail("no state folder given");
  const int index = static_cast<int>(if_nametoindex(name.c_str()));
  if (index == 0) return Fail("no interface " + name);
  const std::string folder = NamespaceStateDirectory(state);
  if (folder.empty()) return Fail("cannot tell this network namespace: /proc is not readable");
  const std::string leasePath = folder + "/" + name + ".lease";

  NetlinkRoute netlink;
  if (!netlink.OpenStatus()) return Fail(netlink.OpenStatus().Message());

  if (event == "deconfig") {
    RemoveLeasedAddresses(netlink, index, Ipv4Address());
    std::filesystem::remove(leasePath);
    return 0;
  }
  if (event != "bound" && event != "renew") return 0;  // leasefail, nak: nothing to change

  DhcpLease lease;
  const auto address = Ipv4Address::Parse(Environment("ip"));
  const auto mask = Ipv4Address::Parse(Environment("subnet"));
  if (!address || !mask || !mask->PrefixOfMask()) return Fail("the lease holds no usable address");
  lease.address = *address;
  lease.mask = *mask;
  std::istringstream routers(Environment("router"));
  std::string first;
  if (routers >> first && Ipv4Address::Parse(first)) lease.router = *Ipv4Address::Parse(first);
  lease.server = Ipv4Address::Parse(Environment("serverid")).value_or(Ipv4Address());
  std::istringstream dns(Environment("dns"));
  for (std::string item; dns >> item;) {
    if (const auto a = Ipv4Address::Parse(item)) lease.dnsServers.push_back(*a);
  }
  lease.leaseSeconds =
      static_cast<std::uint32_t>(std::strtoul(Environment("lease").c_str(), nullptr, 10));
  if (lease.leaseSeconds == 0) lease.leaseSeconds = 3600;

  const unsigned prefix = *lease.mask.PrefixOfMask();
  RemoveLeasedAddresses(netlink, index, lease.address);
  // The address lands before the lease file is written: DhcpClient counts a lease only while
  // the interface holds its address, and a lease file seen without it is not yet, or no
  // longer, the client's. On renewal the address is there already: replacing it updates its
  // lifetime.
  if (auto s = netlink.AddAddress(index, lease.address, prefix, lease.leaseSeconds, true); !s)
    return Fail(s.Message());
  if (lease.router) {
    if (auto routes = netlink.Routes()) {
      for (const auto& r : routes.value()) {
        if (r.IsDefault() && r.outIndex == index) netlink.DeleteRoute(r);
      }
    }
    RouteInfo route;
    route.gateway = lease.router;
    route.outIndex = index;
    route.protocol = 16;  // RTPROT_DHCP: the lease's, not a setting kept for the link
    if (auto s = netlink.AddRoute(route, true); !s) return Fail(s.Message());
  }
  if (auto s = MakePrivateDirectories(folder); !s) return Fail(s.Message());
  if (!WriteAtomically(leasePath, FormatLease(lease))) return Fail("cannot write " + leasePath);
  ResolverTarget resolver;
  if (Environment("ROUTELYNX_NETCFG_RESOLVED") == "1")
    resolver.kind = ResolverTarget::Kind::Resolved;
  else if (resolver.file = Environment("ROUTELYNX_NETCFG_RESOLVER"); !resolver.file.empty())
    resolver.kind = ResolverTarget::Kind::File;
  if (auto s = SetResolverServers(resolver, name, lease.dnsServers); !s) return Fail(s.Message());
  return 0;
}
