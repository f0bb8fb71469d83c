/*
 * Implements the Ipv4 byte-array helpers by converting each operand to platform::net::Ipv4Address
 * and back, so masking, zero tests, network tests and formatting follow the platform's rules.
 */
#include "NetTypes.h"

namespace pelix {

using platform::net::Ipv4Address;

Ipv4 operator&(const Ipv4& a, const Ipv4& b) {
  return (Ipv4Address::FromBytes(a) & Ipv4Address::FromBytes(b)).Bytes();
}

bool IsZero(const Ipv4& address) { return Ipv4Address::FromBytes(address).IsZero(); }

bool SameNetwork(const Ipv4& a, const Ipv4& b, const Ipv4& mask) {
  return platform::net::SameNetwork(Ipv4Address::FromBytes(a), Ipv4Address::FromBytes(b),
                                    Ipv4Address::FromBytes(mask));
}

std::string FormatIpv4(const Ipv4& address) { return Ipv4Address::FromBytes(address).ToString(); }

}  // namespace pelix
