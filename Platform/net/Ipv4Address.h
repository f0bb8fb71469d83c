#pragma once
// One IPv4 address or network mask, as every layer passes it. It holds the address as a
// number in host order (192.168.1.1 is 0xC0A80101); the byte and network-order forms are
// accessors for frames and socket calls, never stored separately.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

class Ipv4Address {
 public:
  constexpr Ipv4Address() = default;
  constexpr Ipv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
      : value_(std::uint32_t{a} << 24 | std::uint32_t{b} << 16 | std::uint32_t{c} << 8 | d) {}

  static constexpr Ipv4Address FromHostOrder(std::uint32_t value) {
    Ipv4Address address;
    address.value_ = value;
    return address;
  }
  // The layout of in_addr.s_addr.
  static Ipv4Address FromNetworkOrder(std::uint32_t word);
  static constexpr Ipv4Address FromBytes(const std::array<std::uint8_t, 4>& bytes) {
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
  }
  // 24 -> 255.255.255.0; prefixes above 32 give 255.255.255.255.
  static constexpr Ipv4Address MaskFromPrefix(unsigned prefixLength) {
    if (prefixLength == 0) return {};
    if (prefixLength >= 32) return FromHostOrder(0xffffffffu);
    return FromHostOrder(~((1u << (32 - prefixLength)) - 1));
  }

  // A dotted quad exactly as inet_pton reads it ("192.168.1.1"; no leading zeros, no spaces).
  static std::optional<Ipv4Address> Parse(std::string_view text);
  // The search server's reading, which never fails: split at the dots, each part converted by a
  // decimal conversion that skips blanks and stops at the first non-digit, a part above 255
  // keeping its low byte, missing parts 0, parts after the fourth ignored.
  static Ipv4Address ParseLenient(std::string_view text);
  // The classic reading of inet_addr: parts in decimal, octal or hexadecimal, fewer than four
  // parts filling the low bytes ("10.1" is 10.0.0.1). 255.255.255.255 is refused: it is the
  // classic reading's failure value. The text ends at an embedded NUL, as a C string does.
  static std::optional<Ipv4Address> ParseClassic(std::string_view text);

  constexpr std::uint32_t HostOrder() const { return value_; }
  std::uint32_t NetworkOrder() const;
  constexpr std::array<std::uint8_t, 4> Bytes() const {
    return {static_cast<std::uint8_t>(value_ >> 24), static_cast<std::uint8_t>(value_ >> 16),
            static_cast<std::uint8_t>(value_ >> 8), static_cast<std::uint8_t>(value_)};
  }
  // The i-th byte (0 to 3) in wire order, as frames carry it.
  constexpr std::uint8_t operator[](std::size_t i) const { return Bytes()[i]; }
  constexpr bool IsZero() const { return value_ == 0; }
  explicit constexpr operator bool() const { return value_ != 0; }
  // 255.255.255.0 -> 24; nothing for a mask whose ones are not contiguous.
  std::optional<unsigned> PrefixOfMask() const;
  // "192.168.1.1"
  std::string ToString() const;

  constexpr Ipv4Address operator&(Ipv4Address other) const {
    return FromHostOrder(value_ & other.value_);
  }
  constexpr Ipv4Address operator|(Ipv4Address other) const {
    return FromHostOrder(value_ | other.value_);
  }
  constexpr Ipv4Address operator~() const { return FromHostOrder(~value_); }
  constexpr auto operator<=>(const Ipv4Address&) const = default;

 private:
  std::uint32_t value_ = 0;
};

inline constexpr Ipv4Address kBroadcastIpv4{255, 255, 255, 255};

// An address with the mask of its network, as an interface holds it.
struct AddressWithMask {
  Ipv4Address address{};
  Ipv4Address mask{};
  bool operator==(const AddressWithMask&) const = default;
};

// True when both addresses lie in one network under the mask.
constexpr bool SameNetwork(Ipv4Address a, Ipv4Address b, Ipv4Address mask) {
  return (a & mask) == (b & mask);
}

}  // namespace platform::net
