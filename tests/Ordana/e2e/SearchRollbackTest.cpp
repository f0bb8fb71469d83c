// The device search switches the PC's interface to DHCP when a DHCP server answers on it. The
// interface the device was found on keeps that setting after the wizard, as its owner expects of
// a router; but a PC that gets no address that way keeps its own, before and after the wizard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "tests/BuildPaths.h"

using netlab::NetLab;

namespace {

class SearchRollback : public E2eWalkTest {
 protected:
  void TearDown() override {
    ::unsetenv("ROUTELYNX_NETCFG_STATE");
    ::unsetenv("ROUTELYNX_NETCFG_DHCP_EVENT");
  }

  // pc0 at 192.168.1.2/24, set by hand; the device runs its DHCP server on the link. The search
  // runs with `dhcpEvent` as the program the PC's DHCP client calls; the wizard then exits.
  // Returns the PC's addresses after the exit.
  std::string SearchAndExit(NetLab& lab, const std::string& dhcpEvent) {
    E2eDevice device(lab, E2eDevice::ModelProfile("VRX960N EE"));
    const std::string state = lab.WorkDirectory() + "/netcfg";
    std::filesystem::create_directories(state);
    ::setenv("ROUTELYNX_NETCFG_STATE", state.c_str(), 1);
    ::setenv("ROUTELYNX_NETCFG_DHCP_EVENT", dhcpEvent.c_str(), 1);
    E2eRun(lab, [&](E2eWizard& wizard) {
      E2eStartTheSearch(wizard);
      if (::testing::Test::HasFatalFailure()) return;
      ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound"));
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      EXPECT_EQ(::Setup->CurrentDevice->IP, "192.168.1.1");
      wizard.Exit();
    });
    return lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  }
};

TEST_F(SearchRollback, APcThatGetsNoLeaseKeepsItsOwnAddress) {
  NetLab lab;
  const std::string before = E2ePcState(lab);
  // A client whose lease events all fail: the switch brings no address.
  const std::string after = SearchAndExit(lab, "/bin/false");
  EXPECT_NE(after.find("inet 192.168.1.2/24"), std::string::npos) << after;
  // Put back, the address carries the broadcast address the kernel computes for it.
  std::string now = E2ePcState(lab);
  for (auto at = now.find(" brd 192.168.1.255"); at != std::string::npos;
       at = now.find(" brd 192.168.1.255"))
    now.erase(at, std::string(" brd 192.168.1.255").size());
  EXPECT_EQ(now, before) << "the PC is as it was";
}

TEST_F(SearchRollback, ThePcStaysOnTheDhcpOfTheDeviceItFound) {
  NetLab lab;
  const std::string after =
      SearchAndExit(lab, std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event");
  // The device's pool is .33 to .62; the search's temporary addresses are gone.
  EXPECT_NE(after.find("inet 192.168.1."), std::string::npos) << after;
  EXPECT_EQ(after.find("192.168.1.2/"), std::string::npos) << after;
  EXPECT_EQ(after.find(":rl"), std::string::npos) << after;
  EXPECT_NE(after.find("dynamic"), std::string::npos) << "a leased address: " << after;
}

}  // namespace
