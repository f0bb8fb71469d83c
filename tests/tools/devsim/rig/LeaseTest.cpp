// A device with a DHCP client, told to take its address from DHCP, asks its link for a lease
// (busybox udhcpc) and moves there, announced; the server is another device on the same link
// (busybox udhcpd of its [dhcp]). Without a server it keeps its address. Both devices are
// interfaces of their own on the PC's link (dev0 holds no address), as a router and the adapter
// behind it.
#include "tests/netlab/NetLab.h"
#include "tests/tools/devsim/rig/RigConsole.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace lease_test {

using devsim_rig::StartDevice;
using devsim_rig::Talk;
using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;

namespace {

constexpr const char* kAdapterMac = "02:52:4c:00:00:0a";

constexpr const char* kAdapter =
    "[device]\nlogin-style = none\nprompt = \"dev> \"\n"
    "[command config network dhcp]\nset = address dhcp\nreply = OK\n"
    "[command config network show]\nreply = IP %address%\n"
    "[dhcp-client]\ntries = 6\n";

// The host number of the first address of `ip -4 -o address` output in 192.168.1.0/24, or -1.
int HostOf(const std::string& ipOutput) {
  const auto at = ipOutput.find("inet 192.168.1.");
  return at == std::string::npos ? -1 : std::atoi(ipOutput.c_str() + at + 15);
}

netlab::LabOptions NoAddressOnDev0() {
  netlab::LabOptions options;
  options.deviceAddress = "";
  options.deviceMac = "";  // the router's own link takes the router's MAC
  return options;
}

}  // namespace

TEST(DevsimRig, ADeviceOnDhcpTakesALeaseFromTheLinkAndMovesThere) {
  NETLAB_REQUIRE_LAB();
  NetLab lab(NoAddressOnDev0());
  lab.AddDevice("dev1", "02:52:4c:00:00:01", "192.168.1.1/24");
  lab.AddDevice("dev2", kAdapterMac, "192.168.1.10/24");
  StartDevice(lab, "router",
              "[device]\nlogin-style = none\nprompt = \"dev> \"\n[dhcp]\npool = 33-40\n");
  const std::string journal = StartDevice(lab, "adapter", kAdapter, "192.168.1.10");
  ASSERT_FALSE(HasFailure());

  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_NE(Talk("192.168.1.10", "config network dhcp").find("OK\r\ndev> "), std::string::npos);
  }));
  ASSERT_TRUE(netlab::WaitForFileText(journal, "moved to 192.168.1.", 20s))
      << ReadWholeFile(journal);
  const std::string text = ReadWholeFile(journal);
  EXPECT_NE(text.find("leased 192.168.1."), std::string::npos) << text;
  const std::string addresses = lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev2"});
  const int host = HostOf(addresses);
  EXPECT_GE(host, 33) << addresses;
  EXPECT_LE(host, 40) << addresses;
  EXPECT_EQ(addresses.find("192.168.1.10/"), std::string::npos) << addresses;
  EXPECT_NE(text.find("moved to 192.168.1." + std::to_string(host) + "/24"), std::string::npos)
      << text;

  const std::string leased = "192.168.1." + std::to_string(host);
  NETLAB_EXPECT_OK(lab.InPc([&leased] {
    // The console answers at the lease only, and knows it there.
    EXPECT_NE(Talk(leased, "config network show").find("IP " + leased + "/24"), std::string::npos);
    EXPECT_EQ(Talk("192.168.1.10"), "refused");
  }));
  // The address answers from the adapter's own card.
  const std::string neighbours = lab.IpInPc({"-4", "neighbour", "show", leased});
  EXPECT_NE(neighbours.find(kAdapterMac), std::string::npos) << neighbours;
}

TEST(DevsimRig, ADeviceOnDhcpWithoutAServerKeepsItsAddress) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddDevice("dev1", kAdapterMac, "192.168.1.10/24");
  const std::string journal = StartDevice(lab, "adapter", kAdapter, "192.168.1.10");
  ASSERT_FALSE(HasFailure());
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_NE(Talk("192.168.1.10", "config network dhcp").find("OK"), std::string::npos);
  }));
  ASSERT_TRUE(
      netlab::WaitForFileText(journal, "the address stays 192.168.1.10/24: no DHCP lease", 20s))
      << ReadWholeFile(journal);
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_NE(Talk("192.168.1.10", "config network show").find("IP 192.168.1.10/24"),
              std::string::npos);
  }));
  EXPECT_NE(lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev1"}).find("192.168.1.10/24"),
            std::string::npos);
}

}  // namespace lease_test
