// What the gateway's steps read from "ip ifconfig": the WAN interface's address.
#include <gtest/gtest.h>

#include <string>

#include "Ordana/steps/shared/GatewayConsole.h"

namespace {

struct IfconfigCase {
  const char* reply;
  const char* address;
};

class Enif1 : public ::testing::TestWithParam<IfconfigCase> {};

TEST_P(Enif1, IsTheAddressBehindTheWanInterfacesInet) {
  EXPECT_EQ(ParseEnif1Address(GetParam().reply), GetParam().address) << GetParam().reply;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Enif1,
    ::testing::Values(
        IfconfigCase{"enif0: mtu 1500\n  inet 192.168.1.1, netmask 0xffffff00, broadcast "
                     "192.168.1.255\nenif1: mtu 1500\n  inet 10.20.30.40, netmask 0xff000000\n",
                     "10.20.30.40"},
        // The LAN's inet comes first; only the one behind enif1 counts.
        IfconfigCase{"enif0: inet 192.168.1.1, netmask 0xffffff00\n", ""},
        IfconfigCase{"enif1: mtu 1500 inet 0.0.0.0, netmask 0x0\n", "0.0.0.0"},
        IfconfigCase{"enif1: mtu 1500\n", ""}, IfconfigCase{"enif1: inet 1.2.3.4\n", ""},
        IfconfigCase{"", ""}));

}  // namespace
