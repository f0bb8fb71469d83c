/*
 * Builds frames for the parser and sender tests by calling the production builders and patching
 * their output, so every test shares the three fixed MAC addresses below.
 */
#pragma once

// Crafted frames for the parser and sender tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "Libraries/Pelix/capture/Frames.h"
#include "Libraries/Pelix/types/NetTypes.h"

namespace pelix::test {

using Bytes = std::vector<std::uint8_t>;

// kOwnMac plays the capturing PC; only kDeviceMac shares the 02 AB CD prefix that
// FrameParsersTest's maker filter accepts.
inline constexpr MacAddress kOwnMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x33};
inline constexpr MacAddress kDeviceMac{0x02, 0xAB, 0xCD, 0x00, 0x00, 0x01};
inline constexpr MacAddress kOtherMac{0x02, 0x11, 0x22, 0x33, 0x44, 0x55};

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A UDP frame from `sourceMac`/`sourceIp` to `destinationMac`, sized exactly to its datagram.
inline Bytes UdpFrameTo(const MacAddress& destinationMac, const MacAddress& sourceMac,
                        const Ipv4Address& sourceIp, std::uint16_t sourcePort,
                        std::uint16_t destinationPort, const Bytes& payload) {
  Bytes frame =
      capture::BuildUdpFrame(sourceMac, sourceIp, sourcePort, destinationPort, payload, 0);
  // Overwrites only the six Ethernet destination bytes; the IP header is left as built.
  std::copy(destinationMac.begin(), destinationMac.end(), frame.begin());
  return frame;
}

// An ARP reply frame (operation 2) with the given addresses.
inline Bytes ArpReply(const MacAddress& senderMac, const Ipv4Address& senderIp,
                      const MacAddress& targetMac, const Ipv4Address& targetIp) {
  Bytes frame = capture::BuildArpRequest(senderMac, senderIp, targetIp);
  std::copy(targetMac.begin(), targetMac.end(), frame.begin());
  // Offset 32 is the ARP target hardware address: 14 Ethernet bytes, 8 of ARP header, then 6 + 4
  // for the sender.
  std::copy(targetMac.begin(), targetMac.end(), frame.begin() + 32);
  frame[21] = 2;
  // Cuts the 100-byte request from BuildArpRequest down to 60 bytes.
  frame.resize(60);
  return frame;
}

}  // namespace pelix::test
