#pragma once

// Parsers and acceptance tests for the frames the device search captures. Every function reads
// only the bytes it is given: each offset and every length taken from the frame is checked against
// the captured length, so no frame can make them read outside it.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Libraries/Pelix/types/NetTypes.h"

namespace pelix::capture {

// The fields of an Ethernet ARP frame at their fixed offsets.
struct ArpFrame {
  MacAddress senderMac{};  // 22..27
  Ipv4Address senderIp{};  // 28..31
  MacAddress targetMac{};  // 32..37
  Ipv4Address targetIp{};  // 38..41
};

// An IPv4/UDP frame. `payload` views the captured bytes after the UDP header, cut to the UDP
// length the header claims or to the captured bytes, whichever is shorter.
struct UdpFrame {
  MacAddress destinationMac{};
  MacAddress sourceMac{};
  Ipv4Address sourceIp{};
  Ipv4Address destinationIp{};
  std::uint16_t sourcePort = 0;
  std::uint16_t destinationPort = 0;
  std::span<const std::uint8_t> payload;
};

// Null when the frame is shorter than 42 bytes or is not ARP (EtherType 0806).
std::optional<ArpFrame> ParseArpFrame(std::span<const std::uint8_t> frame);

// Null unless the frame is EtherType 0800, IPv4 with a header length of at least 20 bytes,
// protocol UDP, and both the IPv4 header and the UDP header lie within the captured bytes.
std::optional<UdpFrame> ParseUdpFrame(std::span<const std::uint8_t> frame);

// "IP:%3d.%3d.%3d.%3d -> %3d.%3d.%3d.%3d | MAC:%2x.%2x.%2x.%2x.%2x.%2x. ->
// %2x.%2x.%2x.%2x.%2x.%2x."
std::string FormatArpLogLine(const ArpFrame& arp);
// "%d.%d.%d.%d.%d -> %d.%d.%d.%d.%d" (source address and port, destination address and port)
std::string FormatUdpLogLine(const UdpFrame& udp);

// The subnet mask a DHCP answer offers, found by scanning its UDP payload for the byte pair 01 04
// (the last such mark whose four mask bytes lie within the payload wins); 255.255.255.0 when none.
Ipv4Address OfferedMask(std::span<const std::uint8_t> udpPayload);

// The model text of a storage-device answer: after the last "MOD_ID" that lies within the first
// 250 bytes of the frame, skipping one byte, up to the next TAB or the end of the frame. Null when
// the frame has no such "MOD_ID".
std::optional<std::string> FindModelText(std::span<const std::uint8_t> frame);

// A network node learnt from a captured answer.
struct SniffedNode {
  Ipv4Address ip{};
  MacAddress mac{};
  Ipv4Address mask{};         // offered by a DHCP server; zero for other nodes
  std::string comment;        // model text of a storage device
  std::string interfaceName;  // the capture device the answer came in on
  bool operator==(const SniffedNode&) const = default;
};

// Tells whether a MAC address carries one of the maker's prefixes. An empty function means the
// maker filter is off.
using MakerPrefixTest = std::function<bool(const MacAddress&)>;

// An ARP frame counts when it is addressed to our MAC, does not come from our MAC, comes from a
// maker prefix when the maker filter is on, and has a sender address other than 0.0.0.0.
std::optional<SniffedNode> AcceptArpAnswer(const ArpFrame& arp, const MacAddress& ownMac,
                                           const MakerPrefixTest& makerPrefix);

// A UDP frame counts as a DHCP answer when it goes to our MAC or to broadcast, from port 67 to
// port 68, from a maker prefix when the filter is on, and from a source address other than 0.0.0.0.
std::optional<SniffedNode> AcceptDhcpOffer(const UdpFrame& udp, const MacAddress& ownMac,
                                           const MakerPrefixTest& makerPrefix);

// A UDP frame counts as a storage-device answer when it is broadcast, not from our MAC, from port
// 50127 to port 50127, carries "MOD_ID" (see FindModelText) in `frame`, comes from a maker prefix
// when the filter is on, and from a source address other than 0.0.0.0.
std::optional<SniffedNode> AcceptNasReply(const UdpFrame& udp, std::span<const std::uint8_t> frame,
                                          const MacAddress& ownMac,
                                          const MakerPrefixTest& makerPrefix);

// Removes every node whose MAC equals that of an earlier node; the earliest stays.
void RemoveDuplicateMacs(std::vector<SniffedNode>& nodes);

}  // namespace pelix::capture
