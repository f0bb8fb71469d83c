// What the router and bridge mode steps read from the gateway's console: the WAN MAC of the cable
// status and the WAN DHCP address of the interface list.
#include <gtest/gtest.h>

#include <string>

#include "Ordana/steps/gateway/GatewayBridge.h"

namespace {

TEST(GatewayBridge, TheWanMacIsReadAfterItsExactLabel) {
  const struct {
    const char* reply;
    const char* mac;
  } cases[] = {
      {"enet1 Port Status:\r\nLinkSt         =          5\r\nMac \t\t   = 02:52:4C:00:01:01\r\n",
       "02:52:4C:00:01:01"},
      // The last line of a reply, the prompt after it.
      {"Mac \t\t   = 02:52:4c:00:01:01\r\nras> ", "02:52:4c:00:01:01"},
      {"Mac \t\t   = 02-52-4c-00-01-01", "02-52-4c-00-01-01"},
      // Only the label with its blanks and tabs counts.
      {"Mac            =          02:52:4c:00:01:01\r\n", ""},
      {"Mac \t   = 02:52:4c:00:01:01\r\n", ""},
      {"LinkSt         =          5\r\n", ""},
      // What stands after it must be a MAC.
      {"Mac \t\t   = unknown\r\n", ""},
      {"Mac \t\t   =", ""},
      {"Mac \t\t   = 02:52:4c:00:01\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gatewaybridge::ParseWanMac(c.reply), c.mac) << c.reply;
}

TEST(GatewayBridge, AnyDottedWanAddressButZeroIsTaken) {
  const auto reply = [](const std::string& address) {
    return "enif0: mtu 1500\r\n      inet 192.168.1.1, netmask 0xffffff00\r\nenif1: mtu 1500\r\n"
           "      inet " +
           address + ", netmask 0xffffff00, broadcast 10.0.0.255\r\n";
  };
  const struct {
    std::string reply;
    const char* address;
  } cases[] = {
      {reply("192.168.5.20"), "192.168.5.20"},
      // Addresses that merely hold "0.0.0" or "0.1.1" are addresses like any other.
      {reply("10.0.0.5"), "10.0.0.5"},
      {reply("10.1.1.5"), "10.1.1.5"},
      {reply("0.0.0.0"), ""},
      {reply("300.1.1.1"), ""},
      {reply("10.0.0"), ""},
      // enif0's address is the LAN's, never taken.
      {"enif0: mtu 1500\r\n      inet 192.168.1.1, netmask 0xffffff00\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gatewaybridge::DhcpAddressOf(c.reply), c.address) << c.reply;
}

}  // namespace
