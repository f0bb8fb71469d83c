#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "Libraries/Pelix/capture/FrameParsers.h"

namespace pelix::fuzz {

inline constexpr MacAddress kOwnMac{0x02, 0x00, 0x00, 0x00, 0x00, 0x33};

inline const capture::MakerPrefixTest kMakerFilter = [](const MacAddress& mac) {
  return mac[0] == 0x02 && mac[1] == 0xAB && mac[2] == 0xCD;
};

inline std::span<const std::uint8_t> Frame(const std::uint8_t* data, std::size_t size) {
  return {data, size};
}

// Touches every byte of a node so the sanitizers see any read of bytes the parser had no right to.
inline std::size_t Consume(const capture::SniffedNode& node) {
  std::size_t sum = node.comment.size();
  for (auto b : node.comment) sum += static_cast<unsigned char>(b);
  for (auto b : node.ip.Bytes()) sum += b;
  for (auto b : node.mac) sum += b;
  for (auto b : node.mask.Bytes()) sum += b;
  return sum;
}

}  // namespace pelix::fuzz
