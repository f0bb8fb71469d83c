#pragma once

// The Ethernet frames the device search puts on the wire, built byte by byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Libraries/Pelix/types/NetTypes.h"

namespace pelix::capture {

inline constexpr std::size_t kEthernetHeaderLength = 14;
inline constexpr std::size_t kArpRequestLength = 100;
inline constexpr std::size_t kDhcpDiscoverFrameLength = 384;
inline constexpr std::size_t kDhcpDiscoverPayloadLength = 300;
inline constexpr std::size_t kNasDiscoverFrameLength = 64;
inline constexpr std::size_t kNasDiscoverPayloadLength = 20;

inline constexpr std::uint16_t kDhcpServerPort = 67;
inline constexpr std::uint16_t kDhcpClientPort = 68;
inline constexpr std::uint16_t kNasDiscoveryPort = 50127;

// One's-complement sum of 16-bit big-endian words, complemented (RFC 1071). An odd last byte is
// padded with zero.
std::uint16_t InternetChecksum(std::span<const std::uint8_t> bytes);

// Checksum of a UDP datagram (header with a zero checksum field, then payload) under the
// pseudo header of source, destination, protocol 17 and the datagram length.
std::uint16_t UdpChecksum(const Ipv4Address& source, const Ipv4Address& destination,
                          std::span<const std::uint8_t> datagram);

// Broadcast ARP request from `mac`, asking who has `target`; padded to 100 bytes with each padding
// byte holding its own offset.
std::vector<std::uint8_t> BuildArpRequest(const MacAddress& mac, const Ipv4Address& sender,
                                          const Ipv4Address& target);

// Broadcast IPv4/UDP frame from `mac` and `source` to 255.255.255.255 carrying `payload`, padded
// with zero bytes up to `frameLength` (never shorter than the frame needs).
std::vector<std::uint8_t> BuildUdpFrame(const MacAddress& mac, const Ipv4Address& source,
                                        std::uint16_t sourcePort, std::uint16_t destinationPort,
                                        std::span<const std::uint8_t> payload,
                                        std::size_t frameLength);

// The 300-byte BOOTP message of a DHCP DISCOVER sent for the PC address `address`.
std::vector<std::uint8_t> BuildDhcpDiscoverPayload(const MacAddress& mac,
                                                   const Ipv4Address& address);
// The whole 384-byte DISCOVER frame, UDP 68 to 67.
std::vector<std::uint8_t> BuildDhcpDiscover(const MacAddress& mac, const Ipv4Address& address);

// The 20-byte storage-device discovery datagram for the PC address and its mask.
std::vector<std::uint8_t> BuildNasDiscoverPayload(const MacAddress& mac, const Ipv4Address& address,
                                                  const Ipv4Address& mask);
// The whole 64-byte discovery frame, UDP 50127 to 50127.
std::vector<std::uint8_t> BuildNasDiscover(const MacAddress& mac, const Ipv4Address& address,
                                           const Ipv4Address& mask);

}  // namespace pelix::capture
