#pragma once
// What the gateway's router and bridge mode steps read from its console, apart from the session:
// the WAN port's MAC in the cable status and the address its WAN DHCP client obtained.

#include <string>

namespace gatewaybridge {

// The mode texts of the gateway's mode query.
inline constexpr const char* kRouterMode = "Device Mode: router";
inline constexpr const char* kBridgeMode = "Device Mode: bridge";
// Whether a reply to the mode query shows one of the two modes: a reply with neither (an unknown
// command, a half line) tells nothing about the mode.
inline bool ShowsMode(const std::string& reply) {
  return reply.find(kRouterMode) != std::string::npos ||
         reply.find(kBridgeMode) != std::string::npos;
}
// The management network the PC and the bridge meet in, and the first host numbers tried there.
inline constexpr const char* kManagementMask = "255.255.255.0";
inline constexpr const char* kPcAddressStart = "192.168.5.35";
inline constexpr int kPcHostStart = 35;
inline constexpr const char* kManagementAddressStart = "192.168.5.1";
inline constexpr int kManagementHostStart = 1;
// The gateway's interface list, which shows its WAN address.
inline constexpr const char* kIfconfigCommand = "ip ifconfig";

// The WAN MAC in the reply to the cable status: the text after the first "=" behind the label
// "Mac", a blank, two tabs, three blanks, "=", one character skipped, up to the next line end,
// blanks around it removed. Empty when the reply lacks the label or what follows is no MAC.
std::string ParseWanMac(const std::string& reply);

// The address the gateway's WAN DHCP client holds, from the reply to "ip ifconfig" (enif1's, as
// ParseEnif1Address reads it): taken when it is a dotted IPv4 address other than 0.0.0.0, empty
// otherwise.
std::string DhcpAddressOf(const std::string& reply);

}  // namespace gatewaybridge
