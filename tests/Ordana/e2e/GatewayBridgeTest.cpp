// The sample VoIP gateway R-5301VL-Q1 switched to bridge mode and back from its main menu, with
// the whole wizard in the lab's PC namespace and the gateway at 192.168.1.1. As a bridge the
// gateway moves to its management address under its WAN MAC; the PC gets an address of that
// network for the wizard's run and finds the gateway there by the MAC. Back to a router, the
// gateway restarts at its LAN address and the remembered bridge address goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/process/ChildProcess.h"
#include "tests/Ordana/e2e/E2eFixture.h"
#include "tests/netlab/NetLab.h"

namespace gateway_bridge_walk {

using netlab::NetLab;

namespace {

const char* const kGateway = "R-5301VL-Q1";
// The sample gateway's WAN MAC (its console's wan-mac) and the lab's LAN MAC of it.
constexpr const char* kWanMac = "02:52:4c:00:01:01";
constexpr const char* kLanMac = "02:52:4c:00:00:01";

using GatewayBridge = E2eWalkTest;

std::string PcAddresses() {
  const auto ran = platform::process::RunProcess(
      {.argv = {"ip", "-4", "-o", "address", "show", "dev", "pc0"}, .extraEnvironment = {}},
      std::chrono::seconds(10));
  return ran ? ran.value().output : std::string("ip failed");
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The main menu's mode line, then the mode the user picks; ends on the page after the step.
void ChooseMode(E2eWizard& wizard, const std::string& mode, int32_t page) {
  ASSERT_TRUE(wizard.ChooseMenuItem("GatewayMode"));
  ASSERT_TRUE(E2eOnPage(wizard, "Voip_ModeChoice"));
  ASSERT_TRUE(wizard.ChooseMenuItem(mode));
  if (mode == "Bridge") {
    // The switch restarts the gateway at another address: the page asks first, and nothing is
    // sent to the gateway before NEXT.
    ASSERT_TRUE(E2eOnPage(wizard, "Voip_BridgeQuestion"));
    wizard.Shot("bridge-question");
    ASSERT_TRUE(wizard.Press("NEXT"));
  }
  ASSERT_TRUE(wizard.WaitForPage(page, 180000)) << "the screen shows " << wizard.PageName();
}

TEST_F(GatewayBridge, BridgeModeGivesThePcAManagementAddressAndFindsTheGatewayByItsWanMac) {
  E2eWalk walk(kGateway);
  const std::string before = E2ePcState(walk.lab);
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    const TDev& gateway = *::Setup->CurrentDevice;
    EXPECT_EQ(Lower(gateway.MAC), kLanMac);

    ChooseMode(wizard, "Bridge", E2eStep("Voip_BridgeDone"));
    if (HasFatalFailure()) return;
    wizard.Shot("bridge");
    EXPECT_EQ(gateway.IP, "192.168.5.1");
    EXPECT_EQ(Lower(gateway.MAC), kWanMac);
    EXPECT_EQ(::Setup->BridgeMode, 1);
    EXPECT_NE(PcAddresses().find("inet 192.168.5.35/24"), std::string::npos) << PcAddresses();
    std::string ip, mac;
    ASSERT_TRUE(RegReadR5301VLAddress(ip, mac));
    EXPECT_EQ(ip, "192.168.5.1");
    EXPECT_EQ(Lower(mac), kWanMac);
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("New IP: 192.168.5.1"), std::string::npos) << log;

    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard)) << "the screen shows " << wizard.PageName();
    ChooseMode(wizard, "Router", E2eStep("Voip_RouterDone"));
    if (HasFatalFailure()) return;
    wizard.Shot("router");
    EXPECT_EQ(gateway.IP, "192.168.1.1");
    EXPECT_EQ(::Setup->BridgeMode, 0);
    EXPECT_FALSE(RegReadR5301VLAddress(ip, mac)) << "the bridge's address is forgotten";
    wizard.Exit();
  });
  EXPECT_EQ(E2ePcState(walk.lab), before) << "the PC's management address goes at exit";
  EXPECT_EQ(walk.lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"}).find("192.168.5.35"),
            std::string::npos);

  // The switch: the mode read twice, the WAN MAC, the services opened to the LAN side, the
  // management address, then the mode.
  const auto switched = E2eSessionsWith(walk.device, "sys opmode bridge");
  ASSERT_EQ(switched.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(
      E2eMissingInOrder(
          switched.front(),
          {"sys atsh", "sys opmode disp", "sys opmode disp", "sys ethctl disp enet1",
           "sys rmtmgmt load", "sys rmtmgmt telnet 0", "sys rmtmgmt ftp 0", "sys rmtmgmt www 0",
           "sys rmtmgmt icmp 0", "sys rmtmgmt sntp 0", "sys rmtmgmt dns 0", "sys rmtmgmt save",
           "sys netbios filter off", "sys opmode mgmtip 192.168.5.1", "sys opmode bridge"}),
      "")
      << E2eListing(switched.front());
  const std::string journal = walk.device.Journal();
  const auto moved = journal.find("moved to 192.168.5.1/24");
  ASSERT_NE(moved, std::string::npos) << journal;
  EXPECT_NE(journal.find("MAC now " + std::string(kWanMac)), std::string::npos) << journal;
  // Found there, its console asked for its WAN address.
  EXPECT_EQ(E2eSessionsWith(walk.device, "ip ifconfig").size(), 1u)
      << E2eListing(walk.device.Lines());
  // Back: the mode read at the management address, then the restart at the LAN address.
  const auto back = E2eSessionsWith(walk.device, "sys opmode router");
  ASSERT_EQ(back.size(), 1u) << E2eListing(walk.device.Lines());
  EXPECT_EQ(E2eMissingInOrder(back.front(), {"sys opmode disp", "sys opmode router"}), "")
      << E2eListing(back.front());
  EXPECT_NE(journal.find("moved to 192.168.1.1/24", moved), std::string::npos) << journal;
  EXPECT_NE(journal.find("MAC now " + std::string(kLanMac), moved), std::string::npos) << journal;
}

}  // namespace

}  // namespace gateway_bridge_walk
