/*
 * Finds the link that holds a given IPv4 address, validates address and MAC text meant for the
 * device, and moves the device's address or MAC on that link by running the ip tool.
 * FindLinkAddress produces the LinkAddress that MoveLinkAddress and SetLinkMac act on. Both of
 * those throw the reason WhyNoMove gives when this process shares the machine's network namespace
 * or the namespaces cannot be compared. HostOfNetwork and MaskText derive addresses from a prefix.
 */
#include "tools/devsim/DeviceAddress.h"

#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"
#include "Platform/process/ChildProcess.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/stat.h>

namespace devsim {

namespace {

using platform::net::Ipv4Address;
namespace process = platform::process;

constexpr auto kToolTimeout = std::chrono::seconds(10);

// A missing or non-IPv4 mask, or one for which PrefixOfMask gives no prefix, is taken as /32.
int PrefixOf(const sockaddr* mask) {
  if (!mask || mask->sa_family != AF_INET) return 32;
  const auto prefix =
      Ipv4Address::FromNetworkOrder(reinterpret_cast<const sockaddr_in*>(mask)->sin_addr.s_addr)
          .PrefixOfMask();
  return prefix ? static_cast<int>(*prefix) : 32;
}

// Throws runtime_error naming the whole command line when the run fails; when the exit code is
// nonzero, the message is the tool's output.
void Run(const std::vector<std::string>& argv) {
  const auto ran = process::RunProcess({.argv = argv, .extraEnvironment = {}}, kToolTimeout);
  std::string command;
  for (const auto& word : argv) command += (command.empty() ? "" : " ") + word;
  if (!ran) throw std::runtime_error(command + ": " + ran.Status().Message());
  if (ran.value().exitCode != 0) throw std::runtime_error(command + ": " + ran.value().output);
}

}  // namespace

std::optional<LinkAddress> FindLinkAddress(const std::string& address) {
  const auto wanted = Ipv4Address::Parse(address);
  if (!wanted) return std::nullopt;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return std::nullopt;
  std::optional<LinkAddress> found;
  // Stops at the first IPv4 entry equal to the wanted address. The link name and prefix come from
  // that entry, while the address is the caller's text. Unparsable text or a getifaddrs failure
  // gives nothing.
  for (const ifaddrs* entry = all; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto held = Ipv4Address::FromNetworkOrder(
        reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    if (held == *wanted)
      found = LinkAddress{entry->ifa_name, address, PrefixOf(entry->ifa_netmask)};
  }
  ::freeifaddrs(all);
  return found;
}

std::optional<LinkAddress> ParseDeviceAddress(const std::string& text, int defaultPrefix) {
  const auto slash = text.find('/');
  LinkAddress result;
  result.address = text.substr(0, slash);
  result.prefix = defaultPrefix;
  if (slash != std::string::npos) {
    const std::string prefix = text.substr(slash + 1);
    // Only one or two digits pass this check, so stoi cannot throw here.
    if (prefix.empty() || prefix.size() > 2 ||
        prefix.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    result.prefix = std::stoi(prefix);
  }
  const auto address = Ipv4Address::Parse(result.address);
  if (!address || address->IsZero() || result.prefix < 8 || result.prefix > 30) return std::nullopt;
  const auto mask = Ipv4Address::MaskFromPrefix(static_cast<unsigned>(result.prefix));
  if ((*address & ~mask).IsZero() || (*address & ~mask) == ~mask) return std::nullopt;
  return result;
}

std::string WhyNoMove() {
  // The machine's namespace as the test lab hands it to its programs, else pid 1's.
  auto identity = [](const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino)
                                  : std::string();
  };
  const char* given = std::getenv("NETLAB_MACHINE_NAMESPACE");
  // Namespaces are compared by the device and inode numbers of their namespace files. An empty
  // result means a move may proceed.
  const std::string machine = given && *given ? std::string(given) : identity("/proc/1/ns/net");
  const std::string own = identity("/proc/self/ns/net");
  if (machine.empty() || own.empty()) return "the network namespaces cannot be compared";
  if (machine == own) return "devsim runs in the machine's own network namespace";
  return {};
}

void MoveLinkAddress(const LinkAddress& from, const LinkAddress& to) {
  if (const std::string why = WhyNoMove(); !why.empty()) throw std::runtime_error(why);
  // The old one goes first: deleting a primary address takes the secondaries of its network
  // with it, the new one too when it is in the same network. One `ip` does both, stopping at the
  // first that fails; the old address is put back then (a refused delete left it in place). The
  // words are the link's name (no blank: the kernel refuses one) and checked addresses.
  const std::string script = "address del " + from.Text() + " dev " + from.link + "\n" +
                             "address add " + to.Text() + " dev " + from.link + "\n";
  // The two-line script goes to a single ip process in batch mode on standard input.
  process::ProcessRequest request{.argv = {"ip", "-4", "-batch", "-"}, .extraEnvironment = {}};
  request.input = script;
  const auto moved = process::RunProcess(request, kToolTimeout);
  // On failure the old address is added back, and that re-add's own result is ignored. The error
  // then carries the script and the tool's output or status.
  if (!moved || moved.value().exitCode != 0) {
    process::RunProcess({.argv = {"ip", "-4", "address", "add", from.Text(), "dev", from.link},
                         .extraEnvironment = {}},
                        kToolTimeout);
    throw std::runtime_error("ip -4 -batch: " + script + ": " +
                             (moved ? moved.value().output : moved.Status().Message()));
  }
  // The neighbours learn the new address at once; a failed announcement only slows them.
  process::RunProcess(
      {.argv = {"busybox", "arping", "-U", "-c", "1", "-w", "1", "-I", from.link, to.address},
       .extraEnvironment = {}},
      kToolTimeout);
}

std::string LinkMac(const std::string& link) {
  // An empty name or one containing a slash gives "" instead of a path outside /sys/class/net. An
  // unreadable file also leaves the result empty, and a MAC that is read is lowercased.
  if (link.empty() || link.find('/') != std::string::npos) return {};
  std::ifstream in("/sys/class/net/" + link + "/address");
  std::string mac;
  std::getline(in, mac);
  for (char& c : mac) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return mac;
}

std::optional<std::string> ParseDeviceMac(const std::string& text) {
  const auto mac = platform::net::ParseMac(text);
  // Refuses an all-zero MAC and any MAC whose first byte has its lowest bit set. The result is
  // lowercased like LinkMac's, so the two can be compared as text.
  if (!mac || platform::net::IsZero(*mac) || ((*mac)[0] & 1) != 0) return std::nullopt;
  std::string lower = platform::net::FormatMac(*mac);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

void SetLinkMac(const LinkAddress& link, const std::string& mac) {
  if (const std::string why = WhyNoMove(); !why.empty()) throw std::runtime_error(why);
  Run({"ip", "link", "set", "dev", link.link, "address", mac});
  // The neighbours learn the new MAC of the address at once.
  process::RunProcess(
      {.argv = {"busybox", "arping", "-U", "-c", "1", "-w", "1", "-I", link.link, link.address},
       .extraEnvironment = {}},
      kToolTimeout);
}

std::string HostOfNetwork(const LinkAddress& address, int host) {
  const auto mask = Ipv4Address::MaskFromPrefix(static_cast<unsigned>(address.prefix));
  const auto network = *Ipv4Address::Parse(address.address) & mask;
  return (network | (Ipv4Address::FromHostOrder(static_cast<std::uint32_t>(host)) & ~mask))
      .ToString();
}

// Prefix 24 gives 255.255.255.0.
std::string MaskText(int prefix) {
  return Ipv4Address::MaskFromPrefix(static_cast<unsigned>(prefix)).ToString();
}

}  // namespace devsim
