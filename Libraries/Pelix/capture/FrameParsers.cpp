/*
 * Decodes captured Ethernet frames into ARP and IPv4/UDP fields, turns them into log lines, and
 * decides which answers name a network node. The Parse functions check lengths before reading at
 * fixed offsets through Take and TakeU16, which read unchecked. The Accept functions take a parsed
 * frame, our MAC and the optional maker test and yield a SniffedNode, and RemoveDuplicateMacs
 * thins the collected list.
 */
#include "Libraries/Pelix/capture/FrameParsers.h"

#include <algorithm>
#include <cstdio>

#include "Libraries/Pelix/capture/Frames.h"

namespace pelix::capture {
namespace {

// Copies N bytes from offset on; the caller must already know that offset + N fits in the span.
template <std::size_t N>
std::array<std::uint8_t, N> Take(std::span<const std::uint8_t> frame, std::size_t offset) {
  std::array<std::uint8_t, N> bytes;
  std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), N, bytes.begin());
  return bytes;
}

// Big-endian read, as on the wire: bytes 08 06 give 0x0806.
std::uint16_t TakeU16(std::span<const std::uint8_t> frame, std::size_t offset) {
  return static_cast<std::uint16_t>(frame[offset] << 8 | frame[offset + 1]);
}

bool PassesMakerFilter(const MacAddress& mac, const MakerPrefixTest& makerPrefix) {
  return !makerPrefix || makerPrefix(mac);
}

// A 14-byte Ethernet header plus the 28-byte ARP body for IPv4 over Ethernet; the last field read
// ends at byte 41.
constexpr std::size_t kArpFrameLength = 42;
constexpr std::size_t kMinimumIpHeaderLength = 20;
constexpr std::size_t kUdpHeaderLength = 8;
constexpr std::size_t kModelMarkWindow = 250;
constexpr std::string_view kModelMark = "MOD_ID";

}  // namespace

std::optional<ArpFrame> ParseArpFrame(std::span<const std::uint8_t> frame) {
  if (frame.size() < kArpFrameLength || TakeU16(frame, 12) != 0x0806) return std::nullopt;
  return ArpFrame{Take<6>(frame, 22), Ipv4Address::FromBytes(Take<4>(frame, 28)),
                  Take<6>(frame, 32), Ipv4Address::FromBytes(Take<4>(frame, 38))};
}

std::optional<UdpFrame> ParseUdpFrame(std::span<const std::uint8_t> frame) {
  constexpr std::size_t ip = kEthernetHeaderLength;
  if (frame.size() < ip + kMinimumIpHeaderLength || TakeU16(frame, 12) != 0x0800)
    return std::nullopt;
  // The high nibble of IP byte 0 is the version and byte 9 the protocol (17 is UDP); the length
  // check above covers both reads.
  if ((frame[ip] >> 4) != 4 || frame[ip + 9] != 17) return std::nullopt;
  // The low nibble counts 32-bit words: 0x45 gives 20 bytes, 0x46 gives 24, and a nibble below 5
  // is rejected just below.
  const std::size_t ipHeaderLength = static_cast<std::size_t>(frame[ip] & 0x0F) * 4;
  const std::size_t udp = ip + ipHeaderLength;
  if (ipHeaderLength < kMinimumIpHeaderLength || frame.size() < udp + kUdpHeaderLength)
    return std::nullopt;

  UdpFrame parsed{Take<6>(frame, 0),
                  Take<6>(frame, 6),
                  Ipv4Address::FromBytes(Take<4>(frame, ip + 12)),
                  Ipv4Address::FromBytes(Take<4>(frame, ip + 16)),
                  TakeU16(frame, udp),
                  TakeU16(frame, udp + 2),
                  {}};
  // The UDP length comes from the wire: a value below the header length leaves no payload, and
  // the payload never reaches past the captured bytes.
  const std::size_t claimed = TakeU16(frame, udp + 4);
  const std::size_t payloadLength = claimed < kUdpHeaderLength ? 0 : claimed - kUdpHeaderLength;
  const std::size_t payloadOffset = udp + kUdpHeaderLength;
  // Example: a claimed length of 108 with 40 bytes captured after the header gives a 40-byte
  // payload. frame.size() - payloadOffset cannot wrap, as the check above keeps the UDP header
  // inside the frame.
  parsed.payload =
      frame.subspan(payloadOffset, std::min(payloadLength, frame.size() - payloadOffset));
  return parsed;
}

std::string FormatArpLogLine(const ArpFrame& arp) {
  char line[160];
  const auto& s = arp.senderIp;
  const auto& t = arp.targetIp;
  const auto& sm = arp.senderMac;
  const auto& tm = arp.targetMac;
  // Address bytes print as decimal and MAC bytes as hex without a leading zero (0x0A prints as "
  // a"); snprintf cuts anything longer than the buffer.
  std::snprintf(line, sizeof line,
                "IP:%3d.%3d.%3d.%3d -> %3d.%3d.%3d.%3d | MAC:%2x.%2x.%2x.%2x.%2x.%2x. -> "
                "%2x.%2x.%2x.%2x.%2x.%2x.",
                s[0], s[1], s[2], s[3], t[0], t[1], t[2], t[3], sm[0], sm[1], sm[2], sm[3], sm[4],
                sm[5], tm[0], tm[1], tm[2], tm[3], tm[4], tm[5]);
  return line;
}

std::string FormatUdpLogLine(const UdpFrame& udp) {
  char line[80];
  const auto& s = udp.sourceIp;
  const auto& d = udp.destinationIp;
  std::snprintf(line, sizeof line, "%d.%d.%d.%d.%d -> %d.%d.%d.%d.%d", s[0], s[1], s[2], s[3],
                udp.sourcePort, d[0], d[1], d[2], d[3], udp.destinationPort);
  return line;
}

Ipv4Address OfferedMask(std::span<const std::uint8_t> payload) {
  Ipv4Address mask = kClassCMask;
  std::size_t i = 0;
  while (i < payload.size()) {
    // A 01 that is the payload's last byte has no length byte after it, so it is passed over.
    if (payload[i] != 0x01 || i + 1 >= payload.size()) {
      ++i;
      continue;
    }
    // A mark whose four bytes would run past the payload is not a mask.
    if (payload[i + 1] == 0x04 && i + 6 <= payload.size())
      mask = Ipv4Address::FromBytes(Take<4>(payload, i + 2));
    // Every 01 advances by two, mask or not, so scanning resumes at the first mask byte: 01 04 FF
    // FF FF 00 sets 255.255.255.0.
    i += 2;
  }
  return mask;
}

std::optional<std::string> FindModelText(std::span<const std::uint8_t> frame) {
  const std::size_t window = std::min(frame.size(), kModelMarkWindow);
  std::optional<std::size_t> markEnd;
  // Each match overwrites markEnd, which is how the last mark is kept.
  for (std::size_t i = 0; i + kModelMark.size() <= window; ++i) {
    if (std::equal(kModelMark.begin(), kModelMark.end(),
                   frame.begin() + static_cast<std::ptrdiff_t>(i)))
      markEnd = i + kModelMark.size();
  }
  if (!markEnd) return std::nullopt;
  // With MOD_ID=NAS1 followed by a TAB, the skipped byte is the = and the text is NAS1; a mark
  // ending at the frame's last byte yields an empty string rather than null.
  const std::size_t start = std::min(*markEnd + 1, frame.size());
  const auto begin = frame.begin() + static_cast<std::ptrdiff_t>(start);
  const auto end = std::find(begin, frame.end(), std::uint8_t{0x09});
  return std::string(begin, end);
}

std::optional<SniffedNode> AcceptArpAnswer(const ArpFrame& arp, const MacAddress& ownMac,
                                           const MakerPrefixTest& makerPrefix) {
  if (arp.targetMac != ownMac || arp.senderMac == ownMac ||
      !PassesMakerFilter(arp.senderMac, makerPrefix))
    return std::nullopt;
  // Mask, comment and interface name are left empty for an ARP node.
  if (IsZero(arp.senderIp)) return std::nullopt;
  return SniffedNode{arp.senderIp, arp.senderMac, {}, {}, {}};
}

std::optional<SniffedNode> AcceptDhcpOffer(const UdpFrame& udp, const MacAddress& ownMac,
                                           const MakerPrefixTest& makerPrefix) {
  if (udp.destinationMac != ownMac && udp.destinationMac != kBroadcastMac) return std::nullopt;
  if (udp.sourcePort != kDhcpServerPort || udp.destinationPort != kDhcpClientPort)
    return std::nullopt;
  if (!PassesMakerFilter(udp.sourceMac, makerPrefix) || IsZero(udp.sourceIp)) return std::nullopt;
  return SniffedNode{udp.sourceIp, udp.sourceMac, OfferedMask(udp.payload), {}, {}};
}

std::optional<SniffedNode> AcceptNasReply(const UdpFrame& udp, std::span<const std::uint8_t> frame,
                                          const MacAddress& ownMac,
                                          const MakerPrefixTest& makerPrefix) {
  if (udp.sourceMac == ownMac || udp.destinationMac != kBroadcastMac) return std::nullopt;
  if (udp.sourcePort != kNasDiscoveryPort || udp.destinationPort != kNasDiscoveryPort)
    return std::nullopt;
  // The model text is taken from the whole captured frame, not from the UDP payload.
  auto model = FindModelText(frame);
  if (!model || !PassesMakerFilter(udp.sourceMac, makerPrefix) || IsZero(udp.sourceIp))
    return std::nullopt;
  return SniffedNode{udp.sourceIp, udp.sourceMac, {}, std::move(*model), {}};
}

void RemoveDuplicateMacs(std::vector<SniffedNode>& nodes) {
  std::vector<SniffedNode> kept;
  kept.reserve(nodes.size());
  for (auto& node : nodes) {
    // Comparing only against nodes already kept leaves each MAC's first node in its original
    // position.
    const bool seen = std::any_of(kept.begin(), kept.end(),
                                  [&](const SniffedNode& k) { return k.mac == node.mac; });
    if (!seen) kept.push_back(std::move(node));
  }
  nodes = std::move(kept);
}

}  // namespace pelix::capture
