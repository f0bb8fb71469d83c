/*
 * Wraps one libnl routing netlink socket to read and change the kernel's links, addresses, routes
 * and neighbour entries. The constructor opens the socket once and records why if that fails;
 * every public method checks for the socket first and returns that recorded failure through Check.
 * Most reads allocate a fresh libnl cache on each call through EachObject. LinkRoutes instead
 * dumps RTM_GETROUTE by hand, so that the congestion control name survives. libnl objects are held
 * by unique_ptr aliases whose deleters drop libnl references, and libnl error codes become
 * errno-carrying Status values through NlFailure.
 */
#include "Platform/netcfg/NetlinkRoute.h"

#include "Platform/net/MacAddress.h"

#include <algorithm>
#include <cctype>
#include <arpa/inet.h>
#include <cstring>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <linux/if.h>
#include <linux/if_arp.h>
#include <linux/neighbour.h>
#include <linux/rtnetlink.h>
#include <netlink/addr.h>
#include <netlink/attr.h>
#include <netlink/cache.h>
#include <netlink/errno.h>
#include <netlink/handlers.h>
#include <netlink/msg.h>
#include <netlink/netlink.h>
#include <netlink/route/addr.h>
#include <netlink/route/link.h>
#include <netlink/route/neighbour.h>
#include <netlink/route/nexthop.h>
#include <netlink/route/route.h>

namespace platform::netcfg {
namespace {

namespace fs = std::filesystem;

// Accepts libnl codes of either sign, because libnl calls return them negated. For example,
// -NLE_EXIST gives EEXIST. Any code without a listed counterpart becomes EIO.
int ErrnoOf(int nlError) {
  switch (nlError < 0 ? -nlError : nlError) {
    case NLE_EXIST:
      return EEXIST;
    case NLE_NOADDR:
      return EADDRNOTAVAIL;
    case NLE_PERM:
      return EPERM;
    case NLE_NODEV:
      return ENODEV;
    case NLE_OBJ_NOTFOUND:
      return ENOENT;
    case NLE_INVAL:
      return EINVAL;
    case NLE_NOMEM:
      return ENOMEM;
    case NLE_BUSY:
      return EBUSY;
    case NLE_RANGE:
      return ERANGE;
    case NLE_NOACCESS:
      return EACCES;
    default:
      return EIO;
  }
}

// Keeps the errno from ErrnoOf for callers that test it, and appends libnl's description of the
// code after the caller's context text.
Status NlFailure(int nlError, const std::string& what) {
  return Status::Failure(ErrnoOf(nlError), what + ": " + nl_geterror(nlError));
}

// Adapts a libnl release function into a unique_ptr deleter. A null pointer is skipped, so an
// empty smart pointer never reaches libnl.
template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p) Free(p);
  }
};
// Each Put function releases exactly one ownership: a reference for objects and addresses, a free
// for caches and messages. So each smart pointer must own exactly what it was handed.
void PutCache(nl_cache* c) { nl_cache_free(c); }
void PutAddr(nl_addr* a) { nl_addr_put(a); }
void PutLink(rtnl_link* l) { rtnl_link_put(l); }
void PutRtAddr(rtnl_addr* a) { rtnl_addr_put(a); }
void PutRoute(rtnl_route* r) { rtnl_route_put(r); }
void PutNeigh(rtnl_neigh* n) { rtnl_neigh_put(n); }
void PutCallbacks(nl_cb* c) { nl_cb_put(c); }
void PutMessage(nl_msg* m) { nlmsg_free(m); }
using CachePtr = std::unique_ptr<nl_cache, Deleter<nl_cache, PutCache>>;
using AddrPtr = std::unique_ptr<nl_addr, Deleter<nl_addr, PutAddr>>;
using LinkPtr = std::unique_ptr<rtnl_link, Deleter<rtnl_link, PutLink>>;
using RtAddrPtr = std::unique_ptr<rtnl_addr, Deleter<rtnl_addr, PutRtAddr>>;
using RoutePtr = std::unique_ptr<rtnl_route, Deleter<rtnl_route, PutRoute>>;
using NeighPtr = std::unique_ptr<rtnl_neigh, Deleter<rtnl_neigh, PutNeigh>>;
using CallbacksPtr = std::unique_ptr<nl_cb, Deleter<nl_cb, PutCallbacks>>;
using MessagePtr = std::unique_ptr<nl_msg, Deleter<nl_msg, PutMessage>>;

// Builds a 4-byte AF_INET libnl address from the network-order value, with the prefix length
// stored on the address itself. Returns null when allocation fails.
AddrPtr MakeAddress(Ipv4Address address, unsigned prefixLength) {
  const uint32_t networkOrder = address.NetworkOrder();
  AddrPtr a(nl_addr_build(AF_INET, &networkOrder, sizeof networkOrder));
  if (a) nl_addr_set_prefixlen(a.get(), static_cast<int>(prefixLength));
  return a;
}

// Anything that is not a 4-byte AF_INET address, null included, reads as a default-constructed
// Ipv4Address.
Ipv4Address Ipv4Of(nl_addr* a) {
  if (!a || nl_addr_get_family(a) != AF_INET || nl_addr_get_len(a) != 4) return {};
  uint32_t networkOrder;
  std::memcpy(&networkOrder, nl_addr_get_binary_addr(a), 4);
  return Ipv4Address::FromNetworkOrder(networkOrder);
}

// The three table readers share one shape. On success the cache pointer takes ownership; on
// failure it is left untouched and the Status names the table.
Status ReadAddressTable(nl_sock* socket, CachePtr& cache) {
  nl_cache* raw = nullptr;
  const int err = rtnl_addr_alloc_cache(socket, &raw);
  if (err < 0) return NlFailure(err, "cannot read the address table");
  cache.reset(raw);
  return Status::Ok();
}

// Zero flags ask for a plain cache of one family. LinkRoutes uses DumpRoutes instead because it
// needs both families and the raw metrics nest.
Status ReadRouteTable(nl_sock* socket, int family, CachePtr& cache) {
  nl_cache* raw = nullptr;
  const int err = rtnl_route_alloc_cache(socket, family, 0, &raw);
  if (err < 0) return NlFailure(err, "cannot read the route table");
  cache.reset(raw);
  return Status::Ok();
}

Status ReadNeighbourTable(nl_sock* socket, CachePtr& cache) {
  nl_cache* raw = nullptr;
  const int err = rtnl_neigh_alloc_cache(socket, &raw);
  if (err < 0) return NlFailure(err, "cannot read the neighbour table");
  cache.reset(raw);
  return Status::Ok();
}

// A route as the kernel dumped it, with its congestion control: that is a name inside
// RTA_METRICS, which the library's route object reads as a number.
struct DumpedRoute {
  RoutePtr route;
  std::string congestionControl;
};

// Looks inside the nested RTA_METRICS attribute of the raw message for RTAX_CC_ALGO. The copy
// stops at the attribute's length when no terminator comes first. Returns empty when either
// attribute is absent.
std::string CongestionControlOf(nlmsghdr* header) {
  nlattr* metrics = nlmsg_find_attr(header, sizeof(rtmsg), RTA_METRICS);
  if (!metrics) return {};
  nlattr* metric = nullptr;
  int left = 0;
  nla_for_each_nested(metric, metrics, left) {
    if (nla_type(metric) != RTAX_CC_ALGO) continue;
    const auto* text = static_cast<const char*>(nla_data(metric));
    return std::string(text, strnlen(text, static_cast<std::size_t>(nla_len(metric))));
  }
  return {};
}

// NL_CB_VALID callback, where into is the caller's vector of DumpedRoute. It returns NL_OK in
// every case, so a message that is not a route, or one libnl cannot parse, is skipped without
// ending the dump.
int TakeDumpedRoute(nl_msg* message, void* into) {
  nlmsghdr* header = nlmsg_hdr(message);
  // Only RTM_NEWROUTE carries a route; other message types in the reply are ignored.
  if (header->nlmsg_type != RTM_NEWROUTE) return NL_OK;
  rtnl_route* parsed = nullptr;
  if (rtnl_route_parse(header, &parsed) < 0 || !parsed) return NL_OK;
  static_cast<std::vector<DumpedRoute>*>(into)->push_back(
      {RoutePtr(parsed), CongestionControlOf(header)});
  return NL_OK;
}

// Every route of every table, IPv4 and IPv6. A dump that the kernel reports as interrupted by a
// change is read again.
Result<std::vector<DumpedRoute>> DumpRoutes(nl_sock* socket) {
  // attempt counts restarts. An interrupted dump on attempts 0 to 2 starts over, so at most four
  // dumps are sent, and a fourth interruption is returned as a failure.
  for (int attempt = 0;; ++attempt) {
    rtmsg request{};
    request.rtm_family = AF_UNSPEC;
    // AF_UNSPEC with NLM_F_DUMP asks for every family and every table in one request.
    int err = nl_send_simple(socket, RTM_GETROUTE, NLM_F_DUMP, &request, sizeof request);
    if (err < 0) return NlFailure(err, "cannot read the route table");
    // A fresh callback set and a fresh vector are made on each pass, so the routes of an
    // interrupted pass are discarded rather than merged with the next pass.
    CallbacksPtr callbacks(nl_cb_alloc(NL_CB_DEFAULT));
    if (!callbacks) return Status::Failure(ENOMEM, "out of memory");
    std::vector<DumpedRoute> routes;
    nl_cb_set(callbacks.get(), NL_CB_VALID, NL_CB_CUSTOM, TakeDumpedRoute, &routes);
    err = nl_recvmsgs(socket, callbacks.get());
    // Only NLE_DUMP_INTR is retried; any other receive error ends the call at once.
    if (err == -NLE_DUMP_INTR && attempt < 3) continue;
    if (err < 0) return NlFailure(err, "cannot read the route table");
    return routes;
  }
}

// Reads one of the kernel's tables afresh and hands each of its objects to fn.
template <typename T, typename Read, typename Fn>
Status EachObject(Read read, Fn fn) {
  // T is the libnl object type each entry is cast to. fn sees the objects only while the cache
  // lives, so it must copy what it keeps rather than hold the pointer.
  CachePtr cache;
  // A failed read is returned unchanged, and fn is never called.
  if (auto s = read(cache); !s) return s;
  for (nl_object* o = nl_cache_get_first(cache.get()); o; o = nl_cache_get_next(o))
    fn(reinterpret_cast<T*>(o));
  return Status::Ok();
}

// The address object of address/prefix on a link, as RTM_NEWADDR and RTM_DELADDR take it.
RtAddrPtr MakeRouteAddress(int index, Ipv4Address address, unsigned prefixLength) {
  // Returns null if either allocation fails. The prefix length is set both on the local address
  // and on the address object.
  RtAddrPtr a(rtnl_addr_alloc());
  AddrPtr local = MakeAddress(address, prefixLength);
  if (!a || !local) return nullptr;
  rtnl_addr_set_ifindex(a.get(), index);
  rtnl_addr_set_family(a.get(), AF_INET);
  rtnl_addr_set_local(a.get(), local.get());
  rtnl_addr_set_prefixlen(a.get(), static_cast<int>(prefixLength));
  return a;
}

// The canonical text of an IP address, without its prefix; empty for none.
std::string IpText(nl_addr* a) {
  if (!a || nl_addr_iszero(a)) return {};
  const int family = nl_addr_get_family(a);
  const unsigned length = nl_addr_get_len(a);
  char text[INET6_ADDRSTRLEN] = {};
  if ((family != AF_INET || length != 4) && (family != AF_INET6 || length != 16)) return {};
  return inet_ntop(family, nl_addr_get_binary_addr(a), text, sizeof text) ? text : std::string();
}

// "network/prefix"; the default route's destination has no address of its own.
std::string DestinationText(nl_addr* dst, int family) {
  const unsigned prefix = dst ? static_cast<unsigned>(nl_addr_get_prefixlen(dst)) : 0;
  std::string address = prefix ? IpText(dst) : std::string();
  if (address.empty()) address = family == AF_INET6 ? "::" : "0.0.0.0";
  return address + "/" + std::to_string(prefix);
}

Result<AddrPtr> ParseAddress(const std::string& text, int family) {
  nl_addr* parsed = nullptr;
  if (nl_addr_parse(text.c_str(), family, &parsed) < 0 || !parsed)
    return Status::Failure(EINVAL, "not an address: " + text);
  return AddrPtr(parsed);
}

std::string RouteText(const LinkRoute& r) {
  return r.destination + (r.gateway.empty() ? "" : " via " + r.gateway) + " (table " +
         std::to_string(r.table) + ", metric " + std::to_string(r.metric) + ")";
}

// Maps the kernel's IF_OPER_* values; anything else, IF_OPER_UNKNOWN included, becomes Unknown.
KernelOperState OperStateOf(uint8_t state) {
  switch (state) {
    case IF_OPER_NOTPRESENT:
      return KernelOperState::NotPresent;
    case IF_OPER_DOWN:
      return KernelOperState::Down;
    case IF_OPER_LOWERLAYERDOWN:
      return KernelOperState::LowerLayerDown;
    case IF_OPER_TESTING:
      return KernelOperState::Testing;
    case IF_OPER_DORMANT:
      return KernelOperState::Dormant;
    case IF_OPER_UP:
      return KernelOperState::Up;
    default:
      return KernelOperState::Unknown;
  }
}

// Returns the last component of a sysfs symlink's target, such as the driver's name, or empty when
// the link is absent or unreadable.
std::string LinkTarget(const fs::path& p) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(p, ec);
  return ec ? std::string() : target.filename().string();
}

// Bus, bus address, driver and wireless flag from /sys/class/net/<name> (the sysfs of the
// caller's namespace).
void ReadSysfs(LinkInfo& link) {
  // A device entry marks a hardware-backed link. Without one, physical, bus, busAddress and driver
  // are left untouched.
  const fs::path base = fs::path("/sys/class/net") / link.name;
  std::error_code ec;
  if (fs::exists(base / "device", ec)) {
    link.physical = true;
    link.bus = BusOfSubsystem(LinkTarget(base / "device" / "subsystem"));
    link.busAddress = LinkTarget(base / "device");
    link.driver = LinkTarget(base / "device" / "driver");
  }
  // The error_code overloads never throw, and a failed existence check reads as false.
  bool wireless = fs::exists(base / "wireless", ec) || fs::exists(base / "phy80211", ec);
  // Falls back to a "DEVTYPE=wlan" line in uevent when neither wireless directory exists. An
  // unreadable uevent leaves wireless false.
  if (!wireless) {
    std::ifstream uevent(base / "uevent");
    for (std::string line; std::getline(uevent, line);)
      wireless = wireless || line == "DEVTYPE=wlan";
  }
  // Wireless is checked first, so a wireless link is never classed as wired, whatever IsEthernet
  // reports.
  if (wireless)
    link.mediaSubType = MediaWireless;
  else if (link.IsEthernet())
    link.mediaSubType = MediaWired;
  else
    link.mediaSubType = MediaOther;
}

}  // namespace

// A congestion control name as the kernel takes one: letters, digits, "_" and "-", at most 15.
bool IsCongestionControlName(std::string_view name) {
  // Accepts 1 to 15 characters, so "cubic" and "bbr" pass, while "" and names containing spaces or
  // dots fail.
  return !name.empty() && name.size() < 16 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

// Falls back from the driver to the netlink kind to the interface name.
std::string LinkInfo::Description() const {
  if (!driver.empty()) return driver;
  if (!kind.empty()) return kind;
  return name;
}

// On failure socket_ stays null and openStatus_ keeps the reason. Nothing retries the open, so
// every later call reports the same failure.
NetlinkRoute::NetlinkRoute() {
  socket_ = nl_socket_alloc();
  if (!socket_) {
    openStatus_ = Status::Failure(ENOMEM, "cannot allocate a netlink socket");
    return;
  }
  const int err = nl_connect(socket_, NETLINK_ROUTE);
  if (err < 0) {
    openStatus_ = NlFailure(err, "cannot open the routing netlink socket");
    nl_socket_free(socket_);
    socket_ = nullptr;
  }
}

NetlinkRoute::~NetlinkRoute() {
  if (socket_) nl_socket_free(socket_);
}

// Returns Ok while the socket exists, and otherwise the failure the constructor recorded.
Status NetlinkRoute::Check() const { return socket_ ? Status::Ok() : openStatus_; }

// Reads the link table afresh on each call and fills each LinkInfo from netlink attributes plus
// the sysfs files of the same name.
Result<std::vector<LinkInfo>> NetlinkRoute::Links() {
  if (!socket_) return Check();
  nl_cache* raw = nullptr;
  // AF_UNSPEC lists each link once, whatever its family.
  const int err = rtnl_link_alloc_cache(socket_, AF_UNSPEC, &raw);
  if (err < 0) return NlFailure(err, "cannot read the link table");
  CachePtr cache(raw);
  std::vector<LinkInfo> result;
  for (nl_object* o = nl_cache_get_first(raw); o; o = nl_cache_get_next(o)) {
    auto* l = reinterpret_cast<rtnl_link*>(o);
    LinkInfo link;
    link.index = rtnl_link_get_ifindex(l);
    link.name = rtnl_link_get_name(l) ? rtnl_link_get_name(l) : "";
    link.type = rtnl_link_get_arptype(l);
    link.mtu = rtnl_link_get_mtu(l);
    const unsigned flags = rtnl_link_get_flags(l);
    link.adminUp = flags & IFF_UP;
    link.running = flags & IFF_RUNNING;
    // Either the IFF_LOOPBACK flag or the loopback ARP type marks a loopback link.
    link.loopback = (flags & IFF_LOOPBACK) || link.type == ARPHRD_LOOPBACK;
    link.operState = OperStateOf(rtnl_link_get_operstate(l));
    link.operStatus = OperationalStatus(link.adminUp, link.running, link.operState);
    if (const char* kind = rtnl_link_get_type(l)) link.kind = kind;
    // Only 6-byte hardware addresses are copied; any other length leaves mac and hasMac unchanged.
    if (nl_addr* hw = rtnl_link_get_addr(l); hw && nl_addr_get_len(hw) == 6) {
      std::memcpy(link.mac.data(), nl_addr_get_binary_addr(hw), 6);
      link.hasMac = true;
    }
    ReadSysfs(link);
    result.push_back(std::move(link));
  }
  // Sorting by kernel index gives callers a stable order, independent of the cache's order.
  std::sort(result.begin(), result.end(),
            [](const LinkInfo& a, const LinkInfo& b) { return a.index < b.index; });
  return result;
}

Status NetlinkRoute::SetLinkUp(int index, bool up) {
  if (!socket_) return Check();
  LinkPtr current;
  {
    rtnl_link* raw = nullptr;
    // The current link is fetched because rtnl_link_change sends only how change differs from it.
    // change carries nothing but the IFF_UP bit, so the MTU, name and other attributes are
    // untouched.
    const int err = rtnl_link_get_kernel(socket_, index, nullptr, &raw);
    if (err < 0) return NlFailure(err, "no link with index " + std::to_string(index));
    current.reset(raw);
  }
  LinkPtr change(rtnl_link_alloc());
  if (!change) return Status::Failure(ENOMEM, "out of memory");
  if (up)
    rtnl_link_set_flags(change.get(), IFF_UP);
  else
    rtnl_link_unset_flags(change.get(), IFF_UP);
  const int err = rtnl_link_change(socket_, current.get(), change.get(), 0);
  if (err < 0)
    return NlFailure(
        err, std::string("cannot switch link ") + std::to_string(index) + (up ? " on" : " off"));
  return Status::Ok();
}

// Index 0 lists the IPv4 addresses of every link; any other index lists only that link's
// addresses.
Result<std::vector<AddressInfo>> NetlinkRoute::Addresses(int index) {
  if (!socket_) return Check();
  std::vector<AddressInfo> result;
  const auto read = [&](CachePtr& cache) { return ReadAddressTable(socket_, cache); };
  const Status status = EachObject<rtnl_addr>(read, [&](rtnl_addr* a) {
    if (rtnl_addr_get_family(a) != AF_INET) return;
    if (index != 0 && rtnl_addr_get_ifindex(a) != index) return;
    AddressInfo info;
    info.index = rtnl_addr_get_ifindex(a);
    info.address = Ipv4Of(rtnl_addr_get_local(a));
    info.prefixLength = static_cast<unsigned>(rtnl_addr_get_prefixlen(a));
    info.validLifetime = rtnl_addr_get_valid_lifetime(a);
    // secondary follows the kernel's IFA_F_SECONDARY, which marks an address that is not the first
    // one in its subnet on that link.
    info.secondary = rtnl_addr_get_flags(a) & IFA_F_SECONDARY;
    if (const char* label = rtnl_addr_get_label(a)) info.label = label;
    info.broadcast = Ipv4Of(rtnl_addr_get_broadcast(a));
    result.push_back(std::move(info));
  });
  if (!status) return status;
  return result;
}

Status NetlinkRoute::AddAddress(int index, Ipv4Address address, unsigned prefixLength,
                                std::uint32_t validLifetime, bool replace, const std::string& label,
                                std::optional<Ipv4Address> broadcast) {
  if (!socket_) return Check();
  if (address.IsZero() || prefixLength > 32)
    return Status::Failure(EINVAL, "not an address to add: " + address.ToString() + "/" +
                                       std::to_string(prefixLength));
  RtAddrPtr a = MakeRouteAddress(index, address, prefixLength);
  if (!a) return Status::Failure(ENOMEM, "out of memory");
  if (!broadcast && prefixLength < 31)
    broadcast = address | ~Ipv4Address::MaskFromPrefix(prefixLength);
  if (broadcast && !broadcast->IsZero()) {
    AddrPtr brd = MakeAddress(*broadcast, 32);
    if (!brd) return Status::Failure(ENOMEM, "out of memory");
    rtnl_addr_set_broadcast(a.get(), brd.get());
  }
  if (!label.empty() && rtnl_addr_set_label(a.get(), label.c_str()) < 0)
    return Status::Failure(EINVAL, "not an address label: " + label);
  // 0xffffffff is the kernel's "forever". Only finite lifetimes are sent, with the preferred
  // lifetime equal to the valid one.
  if (validLifetime != 0xffffffffu) {
    rtnl_addr_set_valid_lifetime(a.get(), validLifetime);
    rtnl_addr_set_preferred_lifetime(a.get(), validLifetime);
  }
  // With replace, an existing address is updated in place. Without it, NLM_F_EXCL makes adding an
  // existing address fail with EEXIST.
  const int err = rtnl_addr_add(socket_, a.get(), replace ? NLM_F_REPLACE : NLM_F_EXCL);
  if (err < 0)
    return NlFailure(err, "cannot add " + address.ToString() + "/" + std::to_string(prefixLength));
  return Status::Ok();
}

Status NetlinkRoute::DeleteAddress(int index, Ipv4Address address, unsigned prefixLength,
                                   const std::string& label) {
  if (!socket_) return Check();
  // Built the same way as for an add, so the delete names the same link, address and prefix.
  RtAddrPtr a = MakeRouteAddress(index, address, prefixLength);
  if (!a) return Status::Failure(ENOMEM, "out of memory");
  if (!label.empty() && rtnl_addr_set_label(a.get(), label.c_str()) < 0)
    return Status::Failure(EINVAL, "not an address label: " + label);
  const int err = rtnl_addr_delete(socket_, a.get(), 0);
  if (err < 0)
    return NlFailure(err,
                     "cannot delete " + address.ToString() + "/" + std::to_string(prefixLength));
  return Status::Ok();
}

// Lists the IPv6 addresses to keep across a link restart, as "address/prefix" texts like
// "2001:db8::2/64".
Result<std::vector<std::string>> NetlinkRoute::StaticIpv6Addresses(int index) {
  if (!socket_) return Check();
  std::vector<std::string> result;
  const auto read = [&](CachePtr& cache) { return ReadAddressTable(socket_, cache); };
  const Status status = EachObject<rtnl_addr>(read, [&](rtnl_addr* a) {
    // Keeps only this link's IPv6 addresses that have universe scope and the IFA_F_PERMANENT flag.
    // Link-local, host-scoped and non-permanent entries are skipped.
    if (rtnl_addr_get_family(a) != AF_INET6 || rtnl_addr_get_ifindex(a) != index ||
        rtnl_addr_get_scope(a) != RT_SCOPE_UNIVERSE || !(rtnl_addr_get_flags(a) & IFA_F_PERMANENT))
      return;
    const std::string text = IpText(rtnl_addr_get_local(a));
    if (!text.empty()) result.push_back(text + "/" + std::to_string(rtnl_addr_get_prefixlen(a)));
  });
  if (!status) return status;
  return result;
}

Status NetlinkRoute::AddIpv6Address(int index, const std::string& addressWithPrefix) {
  if (!socket_) return Check();
  nl_addr* parsed = nullptr;
  // The prefix written in the text travels on the parsed address and is copied onto the object.
  // NLM_F_REPLACE lets re-adding an address that already exists succeed.
  if (nl_addr_parse(addressWithPrefix.c_str(), AF_INET6, &parsed) < 0 || !parsed)
    return Status::Failure(EINVAL, "not an IPv6 address: " + addressWithPrefix);
  AddrPtr local(parsed);
  RtAddrPtr a(rtnl_addr_alloc());
  if (!a) return Status::Failure(ENOMEM, "out of memory");
  rtnl_addr_set_ifindex(a.get(), index);
  rtnl_addr_set_family(a.get(), AF_INET6);
  rtnl_addr_set_local(a.get(), local.get());
  rtnl_addr_set_prefixlen(a.get(), nl_addr_get_prefixlen(local.get()));
  const int err = rtnl_addr_add(socket_, a.get(), NLM_F_REPLACE);
  if (err < 0) return NlFailure(err, "cannot add " + addressWithPrefix);
  return Status::Ok();
}

// Lists IPv4 routes in the main table that are of unicast type. For a route with several nexthops,
// only the first is reported.
Result<std::vector<RouteInfo>> NetlinkRoute::Routes() {
  if (!socket_) return Check();
  std::vector<RouteInfo> result;
  // Only the AF_INET cache is read, so IPv6 routes never appear here.
  const auto read = [&](CachePtr& cache) { return ReadRouteTable(socket_, AF_INET, cache); };
  const Status status = EachObject<rtnl_route>(read, [&](rtnl_route* r) {
    if (rtnl_route_get_table(r) != RT_TABLE_MAIN || rtnl_route_get_type(r) != RTN_UNICAST) return;
    RouteInfo info;
    nl_addr* dst = rtnl_route_get_dst(r);
    info.destination = Ipv4Of(dst);
    info.prefixLength = dst ? static_cast<unsigned>(nl_addr_get_prefixlen(dst)) : 0;
    info.metric = rtnl_route_get_priority(r);
    info.table = rtnl_route_get_table(r);
    info.protocol = rtnl_route_get_protocol(r);
    if (rtnl_route_get_nnexthops(r) > 0) {
      rtnl_nexthop* nh = rtnl_route_nexthop_n(r, 0);
      info.outIndex = rtnl_route_nh_get_ifindex(nh);
      info.gateway = Ipv4Of(rtnl_route_nh_get_gateway(nh));
    }
    result.push_back(info);
  });
  if (!status) return status;
  return result;
}

static Result<RoutePtr> BuildRoute(const RouteInfo& route) {
  RoutePtr r(rtnl_route_alloc());
  AddrPtr dst = MakeAddress(route.destination & Ipv4Address::MaskFromPrefix(route.prefixLength),
                            route.prefixLength);
  rtnl_nexthop* nh = rtnl_route_nh_alloc();
  if (!r || !dst || !nh) {
    if (nh) rtnl_route_nh_free(nh);
    return Status::Failure(ENOMEM, "out of memory");
  }
  rtnl_route_set_family(r.get(), AF_INET);
  rtnl_route_set_table(r.get(), route.table);
  rtnl_route_set_dst(r.get(), dst.get());
  rtnl_route_set_priority(r.get(), route.metric);
  rtnl_route_set_type(r.get(), RTN_UNICAST);
  rtnl_route_nh_set_ifindex(nh, route.outIndex);
  if (!route.gateway.IsZero()) {
    AddrPtr gw = MakeAddress(route.gateway, 32);
    rtnl_route_nh_set_gateway(nh, gw.get());
  }
  rtnl_route_add_nexthop(r.get(), nh);
  return r;
}

Status NetlinkRoute::AddRoute(const RouteInfo& route, bool replace) {
  if (!socket_) return Check();
  auto r = BuildRoute(route);
  if (!r) return r.Status();
  // A protocol of 0 is sent as RTPROT_STATIC.
  rtnl_route_set_protocol(r.value().get(), route.protocol ? route.protocol : RTPROT_STATIC);
  const int err = rtnl_route_add(socket_, r.value().get(), replace ? NLM_F_REPLACE : NLM_F_EXCL);
  if (err < 0)
    return NlFailure(err, "cannot add the route to " + route.destination.ToString() + "/" +
                              std::to_string(route.prefixLength));
  return Status::Ok();
}

Status NetlinkRoute::DeleteRoute(const RouteInfo& route) {
  if (!socket_) return Check();
  auto r = BuildRoute(route);
  if (!r) return r.Status();
  // Built by BuildRoute like an add, so the route's table, destination, metric and nexthop are
  // what the delete names.
  const int err = rtnl_route_delete(socket_, r.value().get(), 0);
  if (err < 0)
    return NlFailure(err, "cannot delete the route to " + route.destination.ToString() + "/" +
                              std::to_string(route.prefixLength));
  return Status::Ok();
}

// Returns the routes through this link in any table and either family, for the store to put back
// after the link comes up again.
Result<std::vector<LinkRoute>> NetlinkRoute::LinkRoutes(int index) {
  if (!socket_) return Check();
  auto dumped = DumpRoutes(socket_);
  if (!dumped) return dumped.Status();
  std::vector<LinkRoute> result;
  for (const DumpedRoute& d : dumped.value()) {
    rtnl_route* r = d.route.get();
    const int family = rtnl_route_get_family(r);
    const unsigned protocol = rtnl_route_get_protocol(r);
    // Skips routes of other families, routes without exactly one nexthop, and routes installed by
    // the kernel (RTPROT_KERNEL) or by router advertisements (RTPROT_RA).
    if ((family != AF_INET && family != AF_INET6) || rtnl_route_get_nnexthops(r) != 1 ||
        protocol == RTPROT_KERNEL || protocol == RTPROT_RA)
      continue;
    rtnl_nexthop* nh = rtnl_route_nexthop_n(r, 0);
    if (rtnl_route_nh_get_ifindex(nh) != index) continue;
    LinkRoute route;
    route.family = family;
    route.destination = DestinationText(rtnl_route_get_dst(r), family);
    route.gateway = IpText(rtnl_route_nh_get_gateway(nh));
    route.source = IpText(rtnl_route_get_pref_src(r));
    route.metric = rtnl_route_get_priority(r);
    route.table = rtnl_route_get_table(r);
    route.protocol = protocol;
    route.scope = rtnl_route_get_scope(r);
    route.type = rtnl_route_get_type(r);
    route.onLink = rtnl_route_nh_get_flags(nh) & RTNH_F_ONLINK;
    // Reads every numbered metric except RTAX_CC_ALGO, which libnl reads as a number; its name
    // comes from the raw dump instead. The RTAX_LOCK entry holds the lock bitmask.
    for (int metric = RTAX_LOCK; metric <= RTAX_MAX; ++metric) {
      std::uint32_t value = 0;
      if (metric != RTAX_CC_ALGO && rtnl_route_get_metric(r, metric, &value) == 0)
        route.metrics[static_cast<unsigned>(metric)] = value;
    }
    // A name that could not be written back is left out; the write then drops its lock bit.
    if (IsCongestionControlName(d.congestionControl)) route.congestionControl = d.congestionControl;
    result.push_back(std::move(route));
  }
  return result;
}

// Writes the route with NLM_F_REPLACE, so a route that is already there is overwritten rather than
// rejected.
Status NetlinkRoute::AddLinkRoute(int index, const LinkRoute& route) {
  if (!socket_) return Check();
  auto dst = ParseAddress(route.destination, route.family);
  if (!dst) return dst.Status();
  RoutePtr r(rtnl_route_alloc());
  rtnl_nexthop* nh = rtnl_route_nh_alloc();
  if (!r || !nh) {
    if (nh) rtnl_route_nh_free(nh);
    return Status::Failure(ENOMEM, "out of memory");
  }
  rtnl_route_set_family(r.get(), static_cast<uint8_t>(route.family));
  rtnl_route_set_table(r.get(), route.table);
  rtnl_route_set_dst(r.get(), dst.value().get());
  rtnl_route_set_priority(r.get(), route.metric);
  rtnl_route_set_protocol(r.get(), static_cast<uint8_t>(route.protocol));
  rtnl_route_set_scope(r.get(), static_cast<uint8_t>(route.scope));
  rtnl_route_set_type(r.get(), static_cast<uint8_t>(route.type));
  // The metrics go out in a nest of this layer's own: the library writes numbers only, and the
  // congestion control is a name. A lock bit goes out only with its metric: one without it
  // makes the kernel hold a route that `ip route show` cannot print.
  std::uint32_t lockable = 0;
  // Checks each metric number before the message is built, and collects lockable with one bit per
  // present metric. For example, metrics {RTAX_MTU (2): 1400, RTAX_LOCK: 0x4} give lockable 0x4
  // and locked 0x4. A lock mask of 0x8 with no metric 3 gives locked 0.
  for (const auto& [metric, value] : route.metrics) {
    if (metric < RTAX_LOCK || metric > RTAX_MAX || metric == RTAX_CC_ALGO) {
      // The nexthop is not yet attached to the route, so it is freed by hand on each early return
      // before rtnl_route_add_nexthop.
      rtnl_route_nh_free(nh);
      return Status::Failure(EINVAL, "the route to " + RouteText(route) + " has metric " +
                                         std::to_string(metric) + ", which is none");
    }
    if (metric != RTAX_LOCK) lockable |= 1u << metric;
  }
  if (!route.congestionControl.empty()) {
    if (!IsCongestionControlName(route.congestionControl)) {
      rtnl_route_nh_free(nh);
      return Status::Failure(EINVAL,
                             "the route to " + RouteText(route) +
                                 " has no congestion control name: " + route.congestionControl);
    }
    // A congestion control name also counts as a lockable metric, so its lock bit can be kept.
    lockable |= 1u << RTAX_CC_ALGO;
  }
  rtnl_route_nh_set_ifindex(nh, index);
  if (route.onLink) rtnl_route_nh_set_flags(nh, RTNH_F_ONLINK);
  rtnl_route_add_nexthop(r.get(), nh);
  if (!route.gateway.empty()) {
    auto gateway = ParseAddress(route.gateway, route.family);
    if (!gateway) return gateway.Status();
    rtnl_route_nh_set_gateway(nh, gateway.value().get());
  }
  if (!route.source.empty()) {
    auto source = ParseAddress(route.source, route.family);
    if (!source) return source.Status();
    if (rtnl_route_set_pref_src(r.get(), source.value().get()) < 0)
      return Status::Failure(EINVAL, "not a source address: " + route.source);
  }
  nl_msg* raw = nullptr;
  // The request is only built, not sent, so that the metrics nest of this layer can be appended
  // before sending.
  if (const int err = rtnl_route_build_add_request(r.get(), NLM_F_REPLACE, &raw); err < 0)
    return NlFailure(err, "cannot add the route to " + RouteText(route));
  MessagePtr message(raw);
  const auto locks = route.metrics.find(RTAX_LOCK);
  const std::uint32_t locked = locks == route.metrics.end() ? 0 : locks->second & lockable;
  // No metrics nest is written at all when there are no metrics and no congestion control name.
  if (lockable != 0) {
    nlattr* nest = nla_nest_start(message.get(), RTA_METRICS);
    bool put = nest != nullptr;
    // Each put runs only while every earlier put has succeeded. The lock goes first and only when
    // non-zero, then the numeric metrics in key order, then the name.
    if (put && locked) put = nla_put_u32(message.get(), RTAX_LOCK, locked) == 0;
    for (const auto& [metric, value] : route.metrics)
      if (put && metric != RTAX_LOCK)
        put = nla_put_u32(message.get(), static_cast<int>(metric), value) == 0;
    if (put && !route.congestionControl.empty())
      put = nla_put_string(message.get(), RTAX_CC_ALGO, route.congestionControl.c_str()) == 0;
    if (!put || nla_nest_end(message.get(), nest) < 0)
      return Status::Failure(ENOMEM, "the route to " + RouteText(route) + " is too long");
  }
  // nl_send_sync takes ownership of the message and frees it, hence release(). It then waits for
  // the kernel's acknowledgement or error.
  const int err = nl_send_sync(socket_, message.release());
  if (err < 0) return NlFailure(err, "cannot add the route to " + RouteText(route));
  return Status::Ok();
}

// Lists the neighbour entries set by hand on this link (IPv4 and IPv6) as address and link-address
// texts.
Result<std::vector<LinkNeighbour>> NetlinkRoute::PermanentNeighbours(int index) {
  if (!socket_) return Check();
  std::vector<LinkNeighbour> result;
  const auto read = [&](CachePtr& cache) { return ReadNeighbourTable(socket_, cache); };
  const Status status = EachObject<rtnl_neigh>(read, [&](rtnl_neigh* n) {
    const int family = rtnl_neigh_get_family(n);
    // Keeps entries of either IP family on this link whose state includes NUD_PERMANENT.
    if ((family != AF_INET && family != AF_INET6) || rtnl_neigh_get_ifindex(n) != index ||
        !(rtnl_neigh_get_state(n) & NUD_PERMANENT))
      return;
    nl_addr* link = rtnl_neigh_get_lladdr(n);
    const std::string address = IpText(rtnl_neigh_get_dst(n));
    // Entries with no destination or no link-layer address are skipped. The link-layer address is
    // printed by nl_addr2str into the 64-byte buffer.
    if (address.empty() || !link || nl_addr_get_len(link) == 0) return;
    char text[64] = {};
    nl_addr2str(link, text, sizeof text);
    result.push_back({address, text});
  });
  if (!status) return status;
  return result;
}

Status NetlinkRoute::AddPermanentNeighbour(int index, const LinkNeighbour& neighbour) {
  if (!socket_) return Check();
  // Canonicalising first yields the family, which is then used to parse the destination.
  const auto canonical = CanonicalIpAddress(neighbour.address);
  if (!canonical) return Status::Failure(EINVAL, "not a neighbour address: " + neighbour.address);
  auto dst = ParseAddress(canonical->second, canonical->first);
  if (!dst) return dst.Status();
  // AF_LLC parses the link-layer address as a sequence of hex bytes.
  auto link = ParseAddress(neighbour.linkAddress, AF_LLC);
  if (!link) return link.Status();
  NeighPtr n(rtnl_neigh_alloc());
  if (!n) return Status::Failure(ENOMEM, "out of memory");
  rtnl_neigh_set_ifindex(n.get(), index);
  rtnl_neigh_set_family(n.get(), canonical->first);
  rtnl_neigh_set_dst(n.get(), dst.value().get());
  rtnl_neigh_set_lladdr(n.get(), link.value().get());
  rtnl_neigh_set_state(n.get(), NUD_PERMANENT);
  // NLM_F_CREATE with NLM_F_REPLACE makes repeating the call succeed, overwriting an existing
  // entry for the address.
  const int err = rtnl_neigh_add(socket_, n.get(), NLM_F_CREATE | NLM_F_REPLACE);
  if (err < 0) return NlFailure(err, "cannot add the neighbour entry of " + neighbour.address);
  return Status::Ok();
}

// Returns the formatted MAC of an IPv4 neighbour whose entry is resolved, or an empty string when
// none is found.
Result<std::string> NetlinkRoute::NeighbourMac(Ipv4Address address) {
  if (!socket_) return Check();
  const std::string wanted = address.ToString();
  // States in which the link-layer address is known; INCOMPLETE, FAILED and NOARP entries are not
  // counted.
  constexpr int kResolved = NUD_REACHABLE | NUD_STALE | NUD_DELAY | NUD_PROBE | NUD_PERMANENT;
  std::string mac;
  const auto read = [&](CachePtr& cache) { return ReadNeighbourTable(socket_, cache); };
  const Status status = EachObject<rtnl_neigh>(read, [&](rtnl_neigh* n) {
    // Once mac is set, later entries are ignored, so the first resolved match in the cache's order
    // wins.
    if (!mac.empty() || rtnl_neigh_get_family(n) != AF_INET ||
        !(rtnl_neigh_get_state(n) & kResolved) || IpText(rtnl_neigh_get_dst(n)) != wanted)
      return;
    nl_addr* link = rtnl_neigh_get_lladdr(n);
    if (!link || nl_addr_get_len(link) != 6) return;
    platform::net::MacAddress bytes{};
    std::memcpy(bytes.data(), nl_addr_get_binary_addr(link), bytes.size());
    mac = platform::net::FormatMac(bytes);
  });
  if (!status) return status;
  return mac;
}

// Deletes the dynamic IPv4 entries of the link, leaving permanent and NOARP ones in place.
Status NetlinkRoute::FlushNeighbours(int index) {
  if (!socket_) return Check();
  Status result;
  const auto read = [&](CachePtr& cache) { return ReadNeighbourTable(socket_, cache); };
  const Status status = EachObject<rtnl_neigh>(read, [&](rtnl_neigh* n) {
    if (rtnl_neigh_get_family(n) != AF_INET || rtnl_neigh_get_ifindex(n) != index) return;
    if (rtnl_neigh_get_state(n) & (NUD_PERMANENT | NUD_NOARP)) return;
    const int e = rtnl_neigh_delete(socket_, n, 0);
    // An entry that vanished before its delete is not an error. Only the first other failure is
    // kept, and the walk goes on over the remaining entries.
    if (e < 0 && e != -NLE_OBJ_NOTFOUND && result.IsOk())
      result = NlFailure(e, "cannot delete a neighbour entry");
  });
  // A failure to read the table takes precedence over any failed delete.
  return status ? result : status;
}

}  // namespace platform::netcfg
