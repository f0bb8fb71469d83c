#pragma once
// The address types of the network layer are the shared ones of Platform/net; this header adds
// the IPv6 and mixed-family texts that only the routes and neighbours of this layer need.

#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"
#include "Platform/net/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::netcfg {

using platform::net::Ipv4Address;
using platform::net::MacAddress;
using platform::net::Result;
using platform::net::Status;

// An IPv6 address with its prefix length ("2001:db8::2/64"), in the canonical text form;
// nothing for anything else (a missing or out-of-range prefix included).
std::optional<std::string> CanonicalIpv6Prefix(std::string_view text);

// An IPv4 or IPv6 address without a prefix in its canonical text form, with its family
// (AF_INET or AF_INET6); nothing for anything else.
std::optional<std::pair<int, std::string>> CanonicalIpAddress(std::string_view text);

}  // namespace platform::netcfg
