/*
 * Pulls the WAN MAC and the WAN DHCP address out of gateway console replies, returning empty
 * unless the value is valid.
 */
#include "Ordana/steps/gateway/GatewayBridge.h"

#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

namespace gatewaybridge {

namespace {

constexpr const char* kMacLabel = "Mac \t\t   =";

}  // namespace

std::string ParseWanMac(const std::string& reply) {
  const std::size_t label = reply.find(kMacLabel);
  if (label == std::string::npos) return {};
  // The search from the label's start finds the label's own "="; +2 skips it and one character
  // more, and the bound check keeps substr from starting past the end.
  const std::size_t value = reply.find('=', label) + 2;
  if (value > reply.size()) return {};
  const std::string mac =
      replytext::Trimmed(reply.substr(value, reply.find('\r', value) - value), " \t\n");
  return platform::net::ParseMac(mac) ? mac : std::string();
}

std::string DhcpAddressOf(const std::string& reply) {
  const std::string address = replytext::Trimmed(ParseEnif1Address(reply), " \t\n");
  const auto parsed = platform::net::Ipv4Address::Parse(address);
  return parsed && !parsed->IsZero() ? address : std::string();
}

}  // namespace gatewaybridge
