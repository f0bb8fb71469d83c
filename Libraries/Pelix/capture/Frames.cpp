/*
 * Builds the raw Ethernet frames the device search sends: ARP requests, and broadcast IPv4/UDP
 * frames that carry a DHCP DISCOVER or a storage-device discovery payload. Every frame starts as a
 * zero-filled vector, and each field is written at a fixed offset, with multi-byte numbers written
 * big-endian through PutU16, so any field left unwritten stays zero. The payload builders produce
 * only the UDP payload. BuildUdpFrame wraps that payload in Ethernet, IPv4 and UDP headers and
 * computes both checksums, which InternetChecksum and UdpChecksum derive from AddWords and
 * FoldAndComplement.
 */
#include "Libraries/Pelix/capture/Frames.h"

#include <algorithm>
#include <iterator>

namespace pelix::capture {
namespace {

// Writes `value` big-endian at `offset`, so 0x0806 becomes the bytes 0x08, 0x06. The caller must
// have sized the vector so that offset + 1 is in range; nothing is checked.
void PutU16(std::vector<std::uint8_t>& frame, std::size_t offset, std::uint16_t value) {
  frame[offset] = static_cast<std::uint8_t>(value >> 8);
  frame[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

// Copies any range that has begin and end (an array, a MAC or a span) into the frame from
// `offset`, overwriting in place. The frame must already hold offset plus the range's size in
// bytes.
template <typename Bytes>
void PutBytes(std::vector<std::uint8_t>& frame, std::size_t offset, const Bytes& bytes) {
  std::copy(std::begin(bytes), std::end(bytes),
            frame.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Addresses go through their Bytes() view so that the generic overload above can copy them.
void PutBytes(std::vector<std::uint8_t>& frame, std::size_t offset, const Ipv4Address& address) {
  PutBytes(frame, offset, address.Bytes());
}

// Adds the bytes to `sum` as 16-bit big-endian words without folding carries, which
// FoldAndComplement does later. A lone last byte counts as the high half of a word, so {0x12,
// 0x34, 0x56} adds 0x1234 + 0x5600 = 0x6834. Passing an earlier result as `sum` chains several
// ranges, as UdpChecksum does with its pseudo header.
std::uint32_t AddWords(std::uint32_t sum, std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2)
    sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
  if (i < bytes.size()) sum += static_cast<std::uint32_t>(bytes[i] << 8);
  return sum;
}

// Folds any carries above bit 15 back into the low 16 bits until none remain, then complements the
// result. For example, 0x1A2B3 folds to 0xA2B3 + 0x1 = 0xA2B4, and the function returns 0x5D4B.
std::uint16_t FoldAndComplement(std::uint32_t sum) {
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

// Fixed offsets for a frame with no VLAN tag and no IP options: the IPv4 header starts at 14 and
// the UDP header at 34.
constexpr std::size_t kIpHeaderOffset = kEthernetHeaderLength;
constexpr std::size_t kIpHeaderLength = 20;
constexpr std::size_t kUdpHeaderOffset = kIpHeaderOffset + kIpHeaderLength;
constexpr std::size_t kUdpHeaderLength = 8;

}  // namespace

std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes) {
  return FoldAndComplement(AddWords(0, bytes));
}

// The pseudo header is summed first and the datagram after it. Because the pseudo header is 12
// bytes long, the datagram's words stay aligned. The datagram's checksum field must be zero when
// this is called.
std::uint16_t UdpChecksum(const Ipv4Address& source, const Ipv4Address& destination,
                          std::span<const std::uint8_t> datagram) {
  const auto length = static_cast<std::uint16_t>(datagram.size());
  const std::uint8_t pseudo[12] = {source[0],
                                   source[1],
                                   source[2],
                                   source[3],
                                   destination[0],
                                   destination[1],
                                   destination[2],
                                   destination[3],
                                   0,
                                   17,
                                   static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length & 0xFF)};
  return FoldAndComplement(AddWords(AddWords(0, pseudo), datagram));
}

// Layout: Ethernet destination at 0..5, source at 6..11, EtherType 0x0806 at 12, then the 28-byte
// ARP body at 14..41, with the sender MAC at 22, sender address at 28, target MAC at 32 and target
// address at 38.
std::vector<std::uint8_t> BuildArpRequest(const MacAddress& mac, const Ipv4Address& sender,
                                          const Ipv4Address& target) {
  std::vector<std::uint8_t> frame(kArpRequestLength);
  PutBytes(frame, 0, kBroadcastMac);
  PutBytes(frame, 6, mac);
  PutU16(frame, 12, 0x0806);
  PutU16(frame, 14, 1);       // hardware type Ethernet
  PutU16(frame, 16, 0x0800);  // protocol IPv4
  frame[18] = 6;
  frame[19] = 4;
  PutU16(frame, 20, 1);  // request
  PutBytes(frame, 22, mac);
  PutBytes(frame, 28, sender);
  // 32..37: target MAC stays zero
  PutBytes(frame, 38, target);
  // Padding from 42 to 99, where byte 42 holds 42 and byte 99 holds 99.
  for (std::size_t offset = 42; offset < kArpRequestLength; ++offset)
    frame[offset] = static_cast<std::uint8_t>(offset);
  return frame;
}

std::vector<std::uint8_t> BuildUdpFrame(const MacAddress& mac, const Ipv4Address& source,
                                        std::uint16_t sourcePort, std::uint16_t destinationPort,
                                        std::span<const std::uint8_t> payload,
                                        std::size_t frameLength) {
  const std::size_t udpLength = kUdpHeaderLength + payload.size();
  // The frame takes `frameLength` or the size the headers and payload need, whichever is larger.
  // For a DHCP DISCOVER that is max(384, 34 + 8 + 300 = 342) = 384, and the last 42 bytes stay
  // zero.
  std::vector<std::uint8_t> frame(std::max(frameLength, kUdpHeaderOffset + udpLength));
  PutBytes(frame, 0, kBroadcastMac);
  PutBytes(frame, 6, mac);
  PutU16(frame, 12, 0x0800);

  // 0x45 means version 4 with a 5-word (20-byte) header, which matches kIpHeaderLength.
  frame[kIpHeaderOffset] = 0x45;
  // The IPv4 total length counts only the header and the datagram, not the trailing zero padding:
  // 20 + 308 = 328 for a DISCOVER.
  PutU16(frame, kIpHeaderOffset + 2, static_cast<std::uint16_t>(udpLength + kIpHeaderLength));
  PutU16(frame, kIpHeaderOffset + 4, 1);  // identification
  frame[kIpHeaderOffset + 8] = 128;       // time to live
  frame[kIpHeaderOffset + 9] = 17;        // UDP
  PutBytes(frame, kIpHeaderOffset + 12, source);
  PutBytes(frame, kIpHeaderOffset + 16, kBroadcastIpv4);
  // Computed last among the IPv4 fields, while the checksum field at offset 24 is still zero, so
  // the sum covers every other header byte.
  PutU16(frame, kIpHeaderOffset + 10,
         InternetChecksum(std::span(frame).subspan(kIpHeaderOffset, kIpHeaderLength)));

  PutU16(frame, kUdpHeaderOffset, sourcePort);
  PutU16(frame, kUdpHeaderOffset + 2, destinationPort);
  PutU16(frame, kUdpHeaderOffset + 4, static_cast<std::uint16_t>(udpLength));
  PutBytes(frame, kUdpHeaderOffset + kUdpHeaderLength, payload);
  // Taken after the payload is written and while this field at offset 40 is still zero. The span
  // ends at udpLength, so the padding is not summed.
  PutU16(
      frame, kUdpHeaderOffset + 6,
      UdpChecksum(source, kBroadcastIpv4, std::span(frame).subspan(kUdpHeaderOffset, udpLength)));
  return frame;
}

// Fills a BOOTP message: op, hardware type and address length in bytes 0..2, transaction id 1 in
// bytes 4..7, `address` at 16, the MAC at 28 (the client hardware address), and the options from
// 236.
std::vector<std::uint8_t> BuildDhcpDiscoverPayload(const MacAddress& mac,
                                                   const Ipv4Address& address) {
  std::vector<std::uint8_t> message(kDhcpDiscoverPayloadLength);
  message[0] = 1;  // request
  message[1] = 1;  // Ethernet
  message[2] = 6;  // hardware address length
  message[7] = 1;  // transaction id 00 00 00 01
  PutBytes(message, 16, address);
  PutBytes(message, 28, mac);
  // 49 bytes of options that end with the end marker 0xFF. They occupy bytes 236..284, and bytes
  // 285..299 stay zero.
  static constexpr std::uint8_t kOptions[] = {
      0x63, 0x82, 0x53, 0x63,                                      // magic cookie
      0x35, 0x01, 0x01,                                            // message type DISCOVER
      0x74, 0x01, 0x01,                                            // auto-configuration
      0x3D, 0x07, 0x01, 0,    0,    0,    0,    0,    0,           // client id (MAC below)
      0x32, 0x04, 0x00, 0x00, 0x00, 0x00,                          // requested address
      0x3C, 0x08, 0x4D, 0x53, 0x46, 0x54, 0x20, 0x35, 0x2E, 0x30,  // vendor class
      0x37, 0x0B, 0x01, 0x0F, 0x03, 0x06, 0x2C, 0x2E, 0x2F, 0x1F,
      0x21, 0xF9, 0x2B,  // parameter requests
      0xFF};
  PutBytes(message, 236, kOptions);
  // Offset 249 is 236 + 13: the six zero bytes after the client id's 0x3D, length 7 and type 1.
  // Writing the MAC here fills in the client id.
  PutBytes(message, 249, mac);
  return message;
}

std::vector<std::uint8_t> BuildDhcpDiscover(const MacAddress& mac, const Ipv4Address& address) {
  return BuildUdpFrame(mac, address, kDhcpClientPort, kDhcpServerPort,
                       BuildDhcpDiscoverPayload(mac, address), kDhcpDiscoverFrameLength);
}

// Fills the 20 bytes exactly: a fixed four-byte head, the MAC at 4..9, a 16-bit value at 10, the
// address at 12..15 and the mask at 16..19.
std::vector<std::uint8_t> BuildNasDiscoverPayload(const MacAddress& mac, const Ipv4Address& address,
                                                  const Ipv4Address& mask) {
  std::vector<std::uint8_t> payload(kNasDiscoverPayloadLength);
  static constexpr std::uint8_t kHead[] = {0x00, 0x42, 0x01, 0x01};
  PutBytes(payload, 0, kHead);
  PutBytes(payload, 4, mac);
  PutU16(payload, 10, 0x0014);
  PutBytes(payload, 12, address);
  PutBytes(payload, 16, mask);
  return payload;
}

// Sent from and to the same port, and padded from 14 + 20 + 8 + 20 = 62 bytes up to 64.
std::vector<std::uint8_t> BuildNasDiscover(const MacAddress& mac, const Ipv4Address& address,
                                           const Ipv4Address& mask) {
  return BuildUdpFrame(mac, address, kNasDiscoveryPort, kNasDiscoveryPort,
                       BuildNasDiscoverPayload(mac, address, mask), kNasDiscoverFrameLength);
}

}  // namespace pelix::capture
