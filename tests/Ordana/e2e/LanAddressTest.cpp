// The provider wants the device at another LAN address: the sample Ethernet router, with the PC
// on its DHCP, is told its new address, moves there with its DHCP pool, and the PC follows with
// a new lease; the wizard then reaches the device at the new address only. A tariff that names
// the factory address moves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/process/ChildProcess.h"

namespace lan_address_walk {

using netlab::NetLab;

namespace {

class LanAddress : public E2eWalkTest {
 protected:
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_RESOLVER");
  }
};

std::string RunInHere(const std::vector<std::string>& argv) {
  const auto ran = platform::process::RunProcess({.argv = argv, .extraEnvironment = {}},
                                                 std::chrono::seconds(10));
  return ran ? ran.value().output : "cannot run " + argv.front();
}

TEST_F(LanAddress, TheDeviceMovesToTheProviderAddressAndThePcFollows) {
  netlab::LabOptions options;
  options.pcAddress = "";  // pc0 takes its address from the device's DHCP server
  E2eWalk walk("VRX960N EE", options);
  // The lease renewal finds the PC's DHCP client through the state folder.
  E2eStartPcDhcpClient(walk.lab);
  ASSERT_FALSE(HasFailure());

  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheTariff(wizard, QString::fromUtf8("Ethernet, сеть 192.168.10"));
    // The first page of the Ethernet router's Internet chain after the move: the provider's static
    // routes, a page that opens no session.
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouteList")) << "the move names Next";
    wizard.Shot("moved");
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->IP, "192.168.10.1");
    // The PC followed: one address, in the new network, through the device.
    const std::string pc = RunInHere({"ip", "-4", "-o", "address", "show", "dev", "pc0"});
    EXPECT_NE(pc.find("inet 192.168.10."), std::string::npos) << pc;
    EXPECT_EQ(std::count(pc.begin(), pc.end(), '\n'), 1) << pc;
    const std::string route = RunInHere({"ip", "-4", "route", "show", "default"});
    EXPECT_NE(route.find("default via 192.168.10.1 dev pc0"), std::string::npos) << route;

    // The factory address: no session, nothing sent.
    auto sessions = [&walk] {
      const std::string text = netlab::ReadWholeFile(walk.device.JournalPath());
      long count = 0;
      for (auto at = text.find(" open "); at != std::string::npos; at = text.find(" open ", at + 1))
        ++count;
      return count;
    };
    const long before = sessions();
    ASSERT_TRUE(wizard.Back());
    ASSERT_TRUE(E2eOnPage(wizard, "Provider"));
    wizard.Choose("cbTARIF", "Ethernet");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "Eth_RouteList"));
    EXPECT_EQ(sessions(), before);
    wizard.Exit();
  });

  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "ip lanip 192.168.10.1"), 1) << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "ip lanip 192.168.1.1"), 0) << E2eListing(lines);
  // After the move the device is logged in to again, from the PC's address in the new network.
  const auto moved = std::find(lines.begin(), lines.end(), "ip lanip 192.168.10.1");
  EXPECT_NE(std::find(moved, lines.end(), "admin"), lines.end()) << E2eListing(lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "exit") << "the session at the new address is closed too";
  const std::string journal = walk.device.Journal();
  EXPECT_NE(journal.find("moved to 192.168.10.1/24"), std::string::npos) << journal;
  EXPECT_NE(journal.find("open 192.168.10."), std::string::npos) << journal;

  // The device answers at its new address only.
  const std::string deviceAddresses =
      walk.lab.IpInDevice({"-4", "-o", "address", "show", "dev", "dev0"});
  EXPECT_NE(deviceAddresses.find("192.168.10.1/24"), std::string::npos) << deviceAddresses;
  EXPECT_EQ(deviceAddresses.find("192.168.1.1/"), std::string::npos) << deviceAddresses;
}

}  // namespace

}  // namespace lan_address_walk
