// The helpers that play the device's side of the wire: ARP and ICMP responders and a silent
// resolver (in-process children inside the device namespace) and busybox udhcpd.

#include "tests/netlab/NetLab.h"
#include "tests/netlab/LabInternals.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <net/ethernet.h>
#include <net/if_arp.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace netlab {
namespace {

using Mac = std::array<unsigned char, 6>;

// Reads six hexadecimal fields split by colons, so "02:00:00:00:00:20" gives the bytes 0x02, 0x00,
// 0x00, 0x00, 0x00, 0x20; any text that does not yield all six fields throws LabError.
Mac ParseMac(const std::string& text) {
  Mac mac{};
  unsigned v[6];
  if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
    throw LabError("not a MAC address: " + text);
  for (int i = 0; i < 6; ++i) mac[i] = static_cast<unsigned char>(v[i]);
  return mac;
}

// The result stays in network byte order, as inet_pton writes it, so it compares directly with the
// address fields of received frames without any swap.
in_addr_t ParseAddress(const std::string& text) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) throw LabError("not an IPv4 address: " + text);
  return a.s_addr;
}

// Any open socket can carry this ioctl. The name is copied to at most IFNAMSIZ - 1 bytes so the
// zeroed request keeps its terminator.
Mac LinkMac(int fd, const char* link) {
  ifreq request{};
  std::strncpy(request.ifr_name, link, IFNAMSIZ - 1);
  if (ioctl(fd, SIOCGIFHWADDR, &request) != 0)
    throw LabError("cannot read the MAC of " + std::string(link));
  Mac mac{};
  std::memcpy(mac.data(), request.ifr_hwaddr.sa_data, 6);
  return mac;
}

#pragma pack(push, 1)
// An Ethernet header (14 bytes) followed by an IPv4-over-Ethernet ARP body (28 bytes), packed with
// no padding. Multi-byte fields hold network order. The static_assert keeps the size at 42, which
// the receive loop relies on to reject short frames.
struct ArpFrame {
  unsigned char destination[6];
  unsigned char source[6];
  uint16_t etherType;
  uint16_t hardwareType;
  uint16_t protocolType;
  uint8_t hardwareLength;
  uint8_t protocolLength;
  uint16_t operation;
  unsigned char senderMac[6];
  uint32_t senderIp;
  unsigned char targetMac[6];
  uint32_t targetIp;
};
#pragma pack(pop)
static_assert(sizeof(ArpFrame) == 42);

// The sender MAC serves as both the Ethernet source and the ARP sender, and `to` is the Ethernet
// destination. The ARP target MAC is set only for replies; a request leaves it zero from the
// zero-initialised frame.
ArpFrame MakeArp(uint16_t operation, const Mac& from, in_addr_t senderIp, const unsigned char* to,
                 in_addr_t targetIp) {
  ArpFrame f{};
  std::memcpy(f.destination, to, 6);
  std::memcpy(f.source, from.data(), 6);
  f.etherType = htons(ETH_P_ARP);
  f.hardwareType = htons(ARPHRD_ETHER);
  f.protocolType = htons(ETH_P_IP);
  f.hardwareLength = 6;
  f.protocolLength = 4;
  f.operation = htons(operation);
  std::memcpy(f.senderMac, from.data(), 6);
  f.senderIp = senderIp;
  if (operation == ARPOP_REPLY) std::memcpy(f.targetMac, to, 6);
  f.targetIp = targetIp;
  return f;
}

// Every option is parsed and the socket bound before SignalReady, so bad options throw before the
// parent sees the responder as ready. After that it sends the announcements and then answers
// requests forever.
void RunArpResponder(const ArpResponderOptions& options) {
  const int fd = socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ARP));
  if (fd < 0) throw LabError("ARP socket: " + std::string(std::strerror(errno)));
  sockaddr_ll where{};
  where.sll_family = AF_PACKET;
  where.sll_protocol = htons(ETH_P_ARP);
  where.sll_ifindex = static_cast<int>(if_nametoindex(NetLab::deviceLink));
  where.sll_halen = 6;
  // if_nametoindex returns 0 when dev0 does not exist, and that case fails here before bind is
  // tried.
  if (where.sll_ifindex == 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
    throw LabError("cannot bind the ARP socket to dev0");
  const Mac own = LinkMac(fd, NetLab::deviceLink);
  // Without replyMac, replies carry the link's own MAC; with it, they can claim any other MAC.
  const Mac replyMac = options.replyMac.empty() ? own : ParseMac(options.replyMac);
  std::vector<in_addr_t> answered;
  for (const auto& a : options.addresses) answered.push_back(ParseAddress(a));
  SignalReady();

  static const unsigned char broadcast[6] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  // The delays add up because each sleep runs in turn: delays of 100 and 200 ms send frames at
  // about 100 and 300 ms after ready.
  for (const auto& a : options.announcements) {
    std::this_thread::sleep_for(std::chrono::milliseconds(a.delayMs));
    const Mac from = a.senderMac.empty() ? own : ParseMac(a.senderMac);
    const ArpFrame f =
        MakeArp(ARPOP_REQUEST, from, ParseAddress(a.senderIp), broadcast, ParseAddress(a.targetIp));
    sendto(fd, &f, sizeof f, 0, reinterpret_cast<sockaddr*>(&where), sizeof where);
  }

  while (true) {
    ArpFrame in{};
    const ssize_t n = recv(fd, &in, sizeof in, 0);
    // Frames shorter than 42 bytes, ARP replies and requests for protocols other than IPv4 are
    // skipped.
    if (n < static_cast<ssize_t>(sizeof in) || ntohs(in.operation) != ARPOP_REQUEST ||
        ntohs(in.protocolType) != ETH_P_IP)
      continue;
    bool ours = false;
    for (in_addr_t a : answered) ours = ours || a == in.targetIp;
    if (!ours) continue;
    // The reply claims the asked address as its sender and goes unicast to the requester's MAC and
    // IP.
    const ArpFrame reply = MakeArp(ARPOP_REPLY, replyMac, in.targetIp, in.senderMac, in.senderIp);
    sendto(fd, &reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&where), sizeof where);
  }
}

// Adds big-endian 16-bit words; an odd last byte counts as a high byte with zero below it. Carries
// fold back into the low half (0x1fffe becomes 0xfffe + 1 = 0xffff), then the sum is complemented.
// htons makes the later memcpy write the bytes in wire order.
uint16_t InternetChecksum(const unsigned char* data, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < length; i += 2)
    sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (length % 2) sum += static_cast<uint32_t>(data[length - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return htons(static_cast<uint16_t>(~sum));
}

// The message is taken by value so its checksum bytes can be zeroed first; the checksum is
// computed over the message with that field set to zero.
void SendIcmp(int fd, std::vector<unsigned char> message, in_addr_t to) {
  message[2] = message[3] = 0;
  const uint16_t sum = InternetChecksum(message.data(), message.size());
  std::memcpy(&message[2], &sum, 2);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = to;
  sendto(fd, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address),
         sizeof address);
}

// Runs inside the device namespace, so the echo sysctl written here affects only the device side.
void RunIcmpResponder(const IcmpResponderOptions& options) {
  // The kernel must stay silent, or its immediate reply would beat the delayed one.
  {
    std::ofstream ignore("/proc/sys/net/ipv4/icmp_echo_ignore_all");
    ignore << "1\n";
    if (!ignore.flush()) throw LabError("cannot silence the device kernel's echo replies");
  }
  const int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
  if (fd < 0) throw LabError("ICMP socket: " + std::string(std::strerror(errno)));
  SignalReady();
  unsigned char packet[2048];
  while (true) {
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t n =
        recvfrom(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (n < 20) continue;
    // Raw ICMP reads include the IP header, whose length is the low nibble times four: 0x45 gives
    // 20 bytes. At least 8 ICMP bytes must follow it, and only echo requests are answered.
    const size_t headerLength = static_cast<size_t>(packet[0] & 0x0f) * 4;
    if (static_cast<size_t>(n) < headerLength + 8 || packet[headerLength] != ICMP_ECHO) continue;
    if (options.foreignMessageFirst) {
      // Port unreachable quoting the request's IP header and first 8 bytes, as a router would.
      std::vector<unsigned char> unreachable{
          ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, 0, 0, 0, 0, 0, 0};
      // The unreachable message is an 8-byte ICMP header followed by the request's IP header and
      // first 8 bytes. It is sent before the delay, so it arrives ahead of the real reply.
      unreachable.insert(unreachable.end(), packet, packet + headerLength + 8);
      SendIcmp(fd, unreachable, from.sin_addr.s_addr);
    }
    // The delay blocks this loop, so requests are handled one at a time and later ones wait behind
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.delayMs));
    // The reply keeps the request's identifier, sequence number and payload; only the type and
    // code change, and SendIcmp recomputes the checksum.
    std::vector<unsigned char> reply(packet + headerLength, packet + n);
    reply[0] = ICMP_ECHOREPLY;
    reply[1] = 0;
    SendIcmp(fd, reply, from.sin_addr.s_addr);
  }
}

}  // namespace

pid_t NetLab::StartArpResponder(const ArpResponderOptions& options) {
  // The lambda captures the options by value, so the child keeps its own copy.
  return StartFunction(deviceNamespace_, [options] { RunArpResponder(options); });
}

pid_t NetLab::StartIcmpResponder(const IcmpResponderOptions& options) {
  return StartFunction(deviceNamespace_, [options] { RunIcmpResponder(options); });
}

pid_t NetLab::StartSilentResolver(const std::string& address) {
  // Parsing happens in the caller, so a bad address throws there rather than inside the child.
  const in_addr_t bound = ParseAddress(address);
  return StartFunction(deviceNamespace_, [bound] {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(53);
    local.sin_addr.s_addr = bound;
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
      throw LabError("cannot listen on port 53: " + std::string(std::strerror(errno)));
    SignalReady();
    // Reads every question so none is refused, and answers none.
    char question[1500];
    // Only a receive error other than EINTR ends the loop.
    while (recv(fd, question, sizeof question, 0) >= 0 || errno == EINTR) {
    }
  });
}

pid_t NetLab::StartDhcpServer(const DhcpServerOptions& options) {
  const std::string config = workDirectory_ + "/udhcpd.conf";
  const std::string leases = workDirectory_ + "/udhcpd.leases";
  {
    std::ofstream out(config);
    out << "interface " << deviceLink << "\n"
        << "start " << options.rangeStart << "\n"
        << "end " << options.rangeEnd << "\n"
        << "lease_file " << leases << "\n"
        << "pidfile " << workDirectory_ << "/udhcpd.pid\n"
        << "option subnet " << options.subnetMask << "\n"
        << "option lease " << options.leaseSeconds << "\n";
    // The router and DNS option lines are written only when given, leaving udhcpd to its own
    // defaults otherwise.
    if (!options.router.empty()) out << "option router " << options.router << "\n";
    if (!options.dnsServers.empty()) {
      out << "option dns";
      for (const auto& d : options.dnsServers) out << " " << d;
      out << "\n";
    }
    if (!out.flush()) throw LabError("cannot write " + config);
  }
  // Creates the lease file named in the configuration, empty, before the server starts.
  std::ofstream{leases};
  const pid_t pid =
      StartInDevice({"busybox", "udhcpd", "-f", config}, {}, workDirectory_ + "/udhcpd.log");
  // Ready when the server's socket on port 67 shows in the namespace's UDP table, read through
  // the server's own process (`ip netns exec` became udhcpd): no program runs for each look. On
  // the system clock, as long as a loaded machine needs.
  // The table counts only once the process is inside the device namespace.
  const std::string process = "/proc/" + std::to_string(pid);
  const std::string namespaceFile = std::string(kNamespaceFolder) + "/" + deviceNamespace_;
  const auto inDevice = [&] {
    struct stat own {
    }, device{};
    // Two paths refer to the same namespace when they share a device and inode number, so this
    // compares the process's ns/net link with the named namespace file.
    return stat((process + "/ns/net").c_str(), &own) == 0 &&
           stat(namespaceFile.c_str(), &device) == 0 && own.st_dev == device.st_dev &&
           own.st_ino == device.st_ino;
  };
  // Polling every 20 ms until the 15-second deadline gives about 750 looks.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    // /proc/net/udp prints local ports in hex, and port 67 is 0x43, hence ":0043 ".
    if (inDevice() && ReadWholeFile(process + "/net/udp").find(":0043 ") != std::string::npos)
      return pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::ifstream log(workDirectory_ + "/udhcpd.log");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // On timeout the server is stopped, and its log, read just before, becomes the error text.
  Stop(pid);
  throw LabError("udhcpd did not start: " + text);
}

}  // namespace netlab
