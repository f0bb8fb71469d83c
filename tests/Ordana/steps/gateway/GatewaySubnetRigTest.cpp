// The gateway on the PC's network in the network lab. Its LAN subnet moved out of its WAN's: the
// sample gateway (the devsim program in the device namespace, its WAN in 192.168.2.0/24, handing
// out the PC's address) is told its WAN address lies in its LAN; the step moves the LAN, the
// gateway and its DHCP pool follow, the device record follows and the PC's lease on pc0 is
// renewed into the new subnet, where the WAN reads connected. And the gateway found again by its
// MAC with the real Pelix.so after it changed its address.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include "Platform/netcfg/InterfaceIdentity.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/PcDhcpClient.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/NetLab.h"

namespace gateway_subnet_rig_test {

using netlab::NetLab;
using netlab::ReadWholeFile;

constexpr const char* kModel = "R-5301VL-Q1";

// The sample's console whose first WAN state is the clash, then connected.
std::string SameSubnetProfileFile(const NetLab& lab) {
  std::string text =
      ReadWholeFile(std::string(build_paths::kDevsimModelProfileDir) + "/" + kModel + ".profile");
  const std::string first = "reply-1 = WAN state: login refused";
  const std::size_t at = text.find(first);
  if (at == std::string::npos) throw std::runtime_error("the sample's WAN state sequence changed");
  text.replace(at, first.size(), "reply-1 = WAN state: same subnet as LAN");
  const std::string file = lab.WorkDirectory() + "/gateway.profile";
  std::ofstream(file) << text;
  return file;
}

class GatewaySubnet : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
  void TearDown() override { ForgetLabState(); }
};

TEST_F(GatewaySubnet, AWanAddressInsideTheLanMovesTheLanAndThePcFollows) {
  netlab::LabOptions options;
  options.pcAddress = "";
  NetLab lab(options);
  UseLabState(lab);
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  const std::string devsimLog = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                     SameSubnetProfileFile(lab), "--journal", journal},
                    {}, devsimLog);
  ASSERT_TRUE(netlab::WaitForFileText(devsimLog, "listening", std::chrono::seconds(10)))
      << ReadWholeFile(devsimLog);
  StartPcDhcpClient(lab, "inet 192.168.1.");

  EXPECT_TRUE(lab.InPc(
      [] {
        OwnModelRig gateway(SampleModel{kModel}, ModelProfile(kModel),
                            {.kestrum = true, .startDevice = false});
        gateway.device.IP = "192.168.1.1";
        gateway.device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
        const StepRun run = gateway.Run("vog_sa_check_wan_status", {"1", "not1"});
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, std::optional<std::string>("1"));
        EXPECT_EQ(gateway.device.IP, "192.168.3.1");
        EXPECT_EQ(gateway.rig.Setup().GatewayLanMovedTo, "192.168.3.1");
        EXPECT_EQ(gateway.rig.Setup().GatewayWanState, "WAN state: connected");
        const auto& log = gateway.rig.Log();
        EXPECT_NE(std::find(log.begin(), log.end(), "Release/Renew"), log.end());
        EXPECT_TRUE(gateway.rig.Messages().empty());
      },
      std::chrono::seconds(90)))
      << ReadWholeFile(journal);

  const std::string text = ReadWholeFile(journal);
  // The state read, the subnet of the WAN refused, the next one taken, the state read again at
  // the new address.
  const std::size_t refused = text.find("\"ip lanAddress 192.168.2.1 255.255.255.0\\r");
  const std::size_t taken = text.find("\"ip lanAddress 192.168.3.1 255.255.255.0\\r");
  const std::size_t moved = text.find("moved to 192.168.3.1/24");
  const std::size_t again = text.find("open 192.168.3.");
  ASSERT_NE(refused, std::string::npos) << text;
  EXPECT_LT(text.find("\"wan status\\r"), refused) << text;
  ASSERT_NE(taken, std::string::npos) << text;
  EXPECT_LT(refused, taken);
  ASSERT_NE(moved, std::string::npos) << text;
  ASSERT_NE(again, std::string::npos) << text;
  EXPECT_LT(moved, again);
  EXPECT_NE(text.find("\"wan status\\r", again), std::string::npos) << text.substr(again);
  EXPECT_EQ(text.find("ip lanAddress 192.168.4."), std::string::npos) << text;

  // The PC holds a lease of the new subnet's pool and nothing of the old one.
  const std::string addresses = lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  EXPECT_NE(addresses.find("inet 192.168.3."), std::string::npos) << addresses;
  EXPECT_EQ(addresses.find("192.168.1."), std::string::npos) << addresses;
  EXPECT_NE(lab.IpInPc({"-4", "route", "show", "default"}).find("via 192.168.3.1 dev pc0"),
            std::string::npos);
}

// A PC with a fixed address takes no lease: after the move it is given one more address in the
// gateway's new subnet through the search server (which records it for the rollback at the end),
// keeps its own, and reaches the gateway there.
class GatewaySubnetFixedPc : public StepsInRig {
 protected:
  void TearDown() override { ForgetLabState(); }
};

TEST_F(GatewaySubnetFixedPc, AFixedAddressPcIsGivenAnAddressInTheNewSubnet) {
  NetLab lab;  // the PC at 192.168.1.2/24, set by hand
  UseLabState(lab);
  std::ofstream(servers_->HostFile("Pelix.ini")) << "[Links]\npc0=wired\n";
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  const std::string devsimLog = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                     SameSubnetProfileFile(lab), "--journal", journal},
                    {}, devsimLog);
  ASSERT_TRUE(netlab::WaitForFileText(devsimLog, "listening", std::chrono::seconds(10)))
      << ReadWholeFile(devsimLog);

  EXPECT_TRUE(lab.InPc(
      [] {
        OwnModelRig gateway(SampleModel{kModel}, ModelProfile(kModel),
                            {.kestrum = true, .startDevice = false});
        gateway.device.IP = "192.168.1.1";
        gateway.device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
        const StepRun run = gateway.Run("vog_sa_check_wan_status", {"1", "not1"});
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, std::optional<std::string>("1"));
        EXPECT_EQ(gateway.device.IP, "192.168.3.1");
        EXPECT_TRUE(gateway.rig.Messages().empty());
      },
      std::chrono::seconds(90)))
      << ReadWholeFile(journal);

  const std::string addresses = lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  EXPECT_NE(addresses.find("inet 192.168.3.35/24"), std::string::npos) << addresses;
  EXPECT_NE(addresses.find("inet 192.168.1.2/24"), std::string::npos) << addresses;
  // The state read again at the gateway's new address.
  const std::string text = ReadWholeFile(journal);
  const std::size_t again = text.find("open 192.168.3.");
  ASSERT_NE(again, std::string::npos) << text;
  EXPECT_NE(text.find("\"wan status\\r", again), std::string::npos) << text.substr(again);
}

// The gateway answers at another address of the PC's network: the scan on pc0 finds its MAC
// there and the device record follows; a MAC on no node leaves the record as it was.
class GatewayFoundAgain : public StepsInRig {};

TEST_F(GatewayFoundAgain, ByItsMacOnThePcsInterface) {
  netlab::LabOptions options;
  options.deviceAddress = "192.168.1.77/24";
  options.deviceMac = "02:52:4c:00:00:77";
  NetLab lab(options);
  std::ofstream(servers_->HostFile("Pelix.ini")) << "[Links]\npc0=wired\n";
  EXPECT_TRUE(lab.InPc(
      [] {
        for (const auto& [mac, outcome, address] :
             {std::tuple{"02:52:4C:00:00:77", "On", "192.168.1.77"},
              std::tuple{"02:52:4c:00:00:78", "Off", "192.168.1.1"}}) {
          StepRig steps;
          TDev device;
          device.IP = "192.168.1.1";
          device.MAC = mac;
          device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
          steps.Setup().CurrentDevice = &device;
          const StepRun run = steps.Run("vog_sa_check_ethernet", {"On", "Off"});
          EXPECT_EQ(run.outcome, std::optional<std::string>(outcome)) << mac;
          EXPECT_EQ(device.IP, address) << mac;
          steps.Setup().CurrentDevice = nullptr;
        }
      },
      std::chrono::seconds(90)));
}

}  // namespace gateway_subnet_rig_test
