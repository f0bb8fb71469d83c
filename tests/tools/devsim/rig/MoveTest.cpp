// A device that is told its new LAN address moves there: its link in the device namespace takes
// the address, it listens there and nowhere else, and its DHCP server (busybox udhcpd) hands out
// the new network's pool, so a PC on its DHCP (busybox udhcpc) follows after a renewal.
#include "tests/netlab/NetLab.h"
#include "tests/BuildPaths.h"
#include "tests/tools/devsim/rig/RigConsole.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace move_test {

using devsim_rig::StartDevice;
using devsim_rig::Talk;
using netlab::NetLab;
using netlab::ReadWholeFile;
using netlab::WaitUntilHolds;
using namespace std::chrono_literals;

namespace {

constexpr const char* kProfile =
    "[device]\nlogin-style = none\nprompt = \"dev> \"\n"
    "[command ip lanip *]\ncapture = address\nreply = OK\n"
    "[dhcp]\npool = 33-40\nlease = 120\n";

// The host number of the first address of `ip -4 -o address` output in the network (a /24,
// "192.168.1."), or -1.
int HostIn(const std::string& ipOutput, const std::string& network) {
  const auto at = ipOutput.find("inet " + network);
  if (at == std::string::npos) return -1;
  return std::atoi(ipOutput.c_str() + at + 5 + network.size());
}

}  // namespace

TEST(DevsimRig, ADeviceToldItsNewLanAddressMovesThereWithItsDhcpPool) {
  NETLAB_REQUIRE_LAB();
  netlab::LabOptions options;
  options.pcAddress = "";  // pc0 takes its address from the device
  NetLab lab(options);
  const std::string dir = lab.WorkDirectory();
  const std::string profile = dir + "/moving.profile";
  std::ofstream(profile) << kProfile;
  const std::string log = dir + "/devsim.log", journal = dir + "/journal.txt";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile", profile,
                     "--journal", journal},
                    {}, log);
  ASSERT_TRUE(netlab::WaitForFileText(log, "listening", 10s)) << ReadWholeFile(log);

  // The PC's DHCP client, in the foreground so that the lab stops it.
  std::filesystem::create_directories(dir + "/netcfg");
  const std::vector<std::string> environment = {
      "ROUTELYNX_NETCFG_STATE=" + dir + "/netcfg",
      "ROUTELYNX_NETCFG_RESOLVER=" + dir + "/resolv.conf"};
  const pid_t client = lab.StartInPc(
      {"busybox", "udhcpc", "-f", "-i", "pc0", "-s",
       std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
      environment, dir + "/udhcpc.log");
  auto pcAddresses = [&] { return lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"}); };
  // A lease from the pool, .33 to .40.
  const std::string leased = WaitUntilHolds(pcAddresses, "inet 192.168.1.", 20s);
  ASSERT_GE(HostIn(leased, "192.168.1."), 33) << leased << ReadWholeFile(dir + "/udhcpc.log");
  ASSERT_LE(HostIn(leased, "192.168.1."), 40) << leased;

  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_NE(Talk("192.168.1.1", "ip lanip 192.168.10.1").find("OK\r\ndev> "), std::string::npos);
  }));
  // The journal says so once the old address is gone.
  EXPECT_NE(WaitUntilHolds([&] { return ReadWholeFile(journal); }, "moved to 192.168.10.1/24", 10s)
                .find("moved to 192.168.10.1/24"),
            std::string::npos);
  const std::string moved = lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev0"});
  EXPECT_NE(moved.find("inet 192.168.10.1/24"), std::string::npos) << moved;
  EXPECT_EQ(moved.find("192.168.1.1/"), std::string::npos) << moved;

  // The PC gives its lease back and asks again: the new network's pool answers.
  ::kill(client, SIGUSR2);
  std::this_thread::sleep_for(300ms);
  ::kill(client, SIGUSR1);
  const std::string renewed = WaitUntilHolds(pcAddresses, "inet 192.168.10.", 20s);
  EXPECT_GE(HostIn(renewed, "192.168.10."), 33)
      << renewed << ReadWholeFile(dir + "/udhcpc.log") << ReadWholeFile(journal);
  EXPECT_LE(HostIn(renewed, "192.168.10."), 40) << renewed;
  EXPECT_EQ(renewed.find("192.168.1."), std::string::npos) << renewed;

  NETLAB_EXPECT_OK(lab.InPc([] {
    const std::string there = Talk("192.168.10.1");
    EXPECT_NE(there.find("dev> "), std::string::npos) << there;
    EXPECT_EQ(Talk("192.168.1.1"), "refused");
  }));
}

namespace {

// The journal says the device moved to the address (a /24), its link holds that address only,
// and it answers there and no longer at 192.168.1.1.
void ExpectMovedTo(NetLab& lab, const std::string& journal, const std::string& address) {
  EXPECT_TRUE(netlab::WaitForFileText(journal, "moved to " + address + "/24", 10s))
      << ReadWholeFile(journal);
  const std::string addresses = lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev0"});
  EXPECT_NE(addresses.find("inet " + address + "/24"), std::string::npos) << addresses;
  EXPECT_EQ(addresses.find("192.168.1.1/"), std::string::npos) << addresses;
  NETLAB_EXPECT_OK(lab.InPc([&journal, &address] {
    const std::string there = Talk(address);
    EXPECT_NE(there.find("dev> "), std::string::npos) << there << ReadWholeFile(journal);
    EXPECT_EQ(Talk("192.168.1.1"), "refused");
  }));
}

}  // namespace

// A value set for the next reboot moves the device when it comes back.
TEST(DevsimRig, AnAddressSetForTheRebootTakesEffectWhenTheDeviceComesBack) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const std::string journal =
      StartDevice(lab, "rebooting",
                  "[device]\nlogin-style = none\nprompt = \"dev> \"\nreboot-time = 200\n"
                  "[command lan addr *]\ncapture = next-address\nreply = OK\n"
                  "[command sys reboot]\nset-on-reboot = address %next-address%\n"
                  "action = reboot\n");
  ASSERT_FALSE(HasFailure());
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_NE(Talk("192.168.1.1", "lan addr 192.168.1.7").find("OK"), std::string::npos);
    EXPECT_NE(Talk("192.168.1.1").find("dev> "), std::string::npos) << "not before the reboot";
    Talk("192.168.1.1", "sys reboot");
  }));
  ExpectMovedTo(lab, journal, "192.168.1.7");
}

// An address set by the exit command moves the device once the session has ended.
TEST(DevsimRig, AnAddressSetByTheLogoutTakesEffectOnceTheSessionEnded) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const std::string journal = StartDevice(lab, "logout",
                                          "[device]\nlogin-style = none\nprompt = \"dev> \"\n"
                                          "[command lan addr *]\ncapture = next-address\n"
                                          "reply = OK\n"
                                          "[command exit]\nwhen = next-address!=\n"
                                          "set = address %next-address%\naction = close\n"
                                          "[command exit]\naction = close\n");
  ASSERT_FALSE(HasFailure());
  NETLAB_EXPECT_OK(lab.InPc([] {
    Talk("192.168.1.1", "exit");
    EXPECT_NE(Talk("192.168.1.1").find("dev> "), std::string::npos) << "a plain logout stays";
    EXPECT_NE(Talk("192.168.1.1", "lan addr 192.168.1.9").find("OK"), std::string::npos);
    EXPECT_NE(Talk("192.168.1.1").find("dev> "), std::string::npos) << "not before the logout";
    Talk("192.168.1.1", "exit");
  }));
  ExpectMovedTo(lab, journal, "192.168.1.9");
}

// One command gives the device a new MAC and a new address: the link holds both, the PC meets
// the new address under the new MAC, and a reboot brings the old ones back.
TEST(DevsimRig, ANewMacMovesWithTheAddressAndARebootGivesTheOldOnesBack) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const std::string journal =
      StartDevice(lab, "bridge",
                  "[device]\nlogin-style = none\nprompt = \"dev> \"\nreboot-time = 200\n"
                  "[vars]\nwan-mac = 02:52:4C:00:01:01\n"
                  "[command opmode bridge]\nset = lan-mac %mac%\nset = mac %wan-mac%\n"
                  "set = address 192.168.5.1\nreply = OK\n"
                  "[command opmode router]\nset-on-reboot = mac %lan-mac%\n"
                  "set-on-reboot = address 192.168.1.1\naction = reboot\n");
  ASSERT_FALSE(HasFailure());
  const auto linkOf = [&] { return lab.IpInDevice({"-o", "link", "show", "dev", "dev0"}); };
  ASSERT_NE(linkOf().find("02:52:4c:00:00:01"), std::string::npos) << linkOf();
  lab.IpInPc({"address", "add", "192.168.5.35/24", "dev", "pc0"});
  NETLAB_EXPECT_OK(lab.InPc(
      [] { EXPECT_NE(Talk("192.168.1.1", "opmode bridge").find("OK"), std::string::npos); }));
  ExpectMovedTo(lab, journal, "192.168.5.1");
  EXPECT_TRUE(netlab::WaitForFileText(journal, "MAC now 02:52:4c:00:01:01", 10s))
      << ReadWholeFile(journal);
  EXPECT_NE(linkOf().find("link/ether 02:52:4c:00:01:01"), std::string::npos) << linkOf();
  const std::string neighbour = lab.IpInPc({"neigh", "show", "192.168.5.1", "dev", "pc0"});
  EXPECT_NE(neighbour.find("02:52:4c:00:01:01"), std::string::npos) << neighbour;

  NETLAB_EXPECT_OK(lab.InPc([] { Talk("192.168.5.1", "opmode router"); }));
  EXPECT_TRUE(netlab::WaitForFileText(journal, "moved to 192.168.1.1/24", 10s))
      << ReadWholeFile(journal);
  EXPECT_TRUE(netlab::WaitForFileText(journal, "MAC now 02:52:4c:00:00:01", 10s))
      << ReadWholeFile(journal);
  EXPECT_NE(linkOf().find("link/ether 02:52:4c:00:00:01"), std::string::npos) << linkOf();
  NETLAB_EXPECT_OK(
      lab.InPc([] { EXPECT_NE(Talk("192.168.1.1").find("dev> "), std::string::npos); }));
}

}  // namespace move_test
