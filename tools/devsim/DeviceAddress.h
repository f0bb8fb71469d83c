#pragma once
// The device's own address on its link, and moving it: the link is re-addressed with iproute2
// (an argument vector, never a shell) and the new address announced with busybox arping -U. A
// move happens only inside a network namespace of its own (a test lab's or the run command's),
// never in the machine's own one.

#include <optional>
#include <string>

namespace devsim {

struct LinkAddress {
  std::string link;     // the interface holding the address ("lo" for 127.0.0.1)
  std::string address;  // dotted IPv4
  int prefix = 32;

  std::string Text() const { return address + "/" + std::to_string(prefix); }
};

// The interface of this namespace that holds the address, with the address's prefix; nullopt
// when no interface holds it (0.0.0.0, say).
std::optional<LinkAddress> FindLinkAddress(const std::string& address);

// "A.B.C.D/P", or "A.B.C.D" taking defaultPrefix; nullopt for anything else (a network
// address or broadcast of its prefix included).
std::optional<LinkAddress> ParseDeviceAddress(const std::string& text, int defaultPrefix);

// Empty when this process may change its links' addresses: it runs in a network namespace other
// than the machine's own (NETLAB_MACHINE_NAMESPACE, "device:inode" as the test lab passes it to
// its programs, else pid 1's). Otherwise the reason it may not, also when it cannot tell.
std::string WhyNoMove();

// Puts `to` on the link in place of `from` and announces it. Throws std::runtime_error with the
// tool's words when iproute2 refuses (the link then keeps `from`).
void MoveLinkAddress(const LinkAddress& from, const LinkAddress& to);

// The link's MAC in lower case ("02:52:4c:00:00:01"); empty when the system does not say.
std::string LinkMac(const std::string& link);

// A MAC as the device keeps it (lower case, colons), from either case with colons or dashes;
// nullopt for anything else, a multicast MAC or all zeros included (a link refuses them).
std::optional<std::string> ParseDeviceMac(const std::string& text);

// Gives the link that MAC (iproute2, an argument vector) and announces the address the link
// holds with it. Throws std::runtime_error with the tool's words when it may not or iproute2
// refuses (the link then keeps its MAC).
void SetLinkMac(const LinkAddress& link, const std::string& mac);

// The network's first address plus a host number (192.168.10.0/24 and 33: 192.168.10.33).
std::string HostOfNetwork(const LinkAddress& address, int host);
// The prefix as a dotted mask.
std::string MaskText(int prefix);

}  // namespace devsim
