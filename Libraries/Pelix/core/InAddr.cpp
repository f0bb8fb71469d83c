/*
 * Converts an IPv4 address between text, network-order and host-order forms by way of Ipv4Address,
 * which does the parsing and byte ordering.
 */
#include "InAddr.h"

#include "Platform/net/Ipv4Address.h"

namespace pelix {

using platform::net::Ipv4Address;

InAddr InAddrFromText(const std::string& text) { return Ipv4Address::ParseLenient(text).NetworkOrder(); }

std::string InAddrToText(InAddr address) { return Ipv4Address::FromNetworkOrder(address).ToString(); }

uint32_t InAddrToHostOrder(InAddr address) { return Ipv4Address::FromNetworkOrder(address).HostOrder(); }

InAddr InAddrFromHostOrder(uint32_t value) { return Ipv4Address::FromHostOrder(value).NetworkOrder(); }

}  // namespace pelix
