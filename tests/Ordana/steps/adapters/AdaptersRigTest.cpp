// The PC adapter checks and the LAN address move with the real Pelix.so and Kestrum.so in the PC
// namespace of the network lab: the lab's veth links stand in for the PC's cards (Pelix.ini names
// them wired or wireless), with fixed addresses or leases from busybox udhcpd, and the simulated
// device of the sample model in the device namespace.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/PcDhcpClient.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/console/TOvTel.h"
#include "Platform/netcfg/DhcpClient.h"
#include "Platform/netcfg/InterfaceIdentity.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using netlab::NetLab;
using netlab::ReadWholeFile;
using netlab::WaitUntilHolds;
using namespace std::chrono_literals;

namespace {

const std::vector<std::string> kAdapterOutcomes = {"NoAdapters", "OneAdapterStaticIP",
                                                   "ManyAdaptersStaticIP", "Next"};
const std::vector<std::string> kWifiOutcomes = {"WIFIAdapterOn", "Next"};

// A second card of the PC, pc1, beside pc0.
enum class Second {
  None,
  WiredStaticUp,
  WiredStaticDown,
  WirelessUp,
  WirelessUpNoAddress,
  WirelessDown
};

struct AdapterCase {
  const char* name;
  bool pc0Dhcp;           // pc0 takes a lease from the device side, else a fixed address
  const char* pc0Medium;  // as Pelix.ini names it
  Second second;
  const char* adapters;  // the outcome of the wired adapter check
  const char* wifi;      // the outcome of the Wi-Fi check
};

// The lab with the search server's state (the DHCP clients it sees) in the lab's folder.
class AdaptersInRig : public StepsInRig {
 protected:
  void TearDown() override { ForgetLabState(); }
  pid_t StartDhcpClient(NetLab& lab, const std::string& expected) {
    return StartPcDhcpClient(lab, expected);
  }
  void NameLinks(const std::string& links) {
    std::ofstream(servers_->HostFile("Pelix.ini"))
        << "[Maker]\nExtraMacPrefixes=02:52:4C\n[Links]\n"
        << links;
  }
};

TEST_F(AdaptersInRig, TheChecksTellFixedAddressesAndAWifiCardThatIsUp) {
  const AdapterCase cases[] = {
      {"one wired card with a fixed address", false, "wired", Second::None, "OneAdapterStaticIP",
       "Next"},
      {"one wired card on DHCP", true, "wired", Second::None, "Next", "Next"},
      {"two wired cards up, one on DHCP, one fixed", true, "wired", Second::WiredStaticUp,
       "ManyAdaptersStaticIP", "Next"},
      {"a wired card on DHCP, a fixed one switched off", true, "wired", Second::WiredStaticDown,
       "Next", "Next"},
      {"only a wireless card", false, "wireless", Second::None, "NoAdapters", "WIFIAdapterOn"},
      {"a wireless card up with an address", false, "wired", Second::WirelessUp,
       "OneAdapterStaticIP", "WIFIAdapterOn"},
      {"a wireless card up without an address", false, "wired", Second::WirelessUpNoAddress,
       "OneAdapterStaticIP", "Next"},
      {"a wireless card switched off", false, "wired", Second::WirelessDown, "OneAdapterStaticIP",
       "Next"},
  };
  for (const AdapterCase& c : cases) {
    SCOPED_TRACE(c.name);
    netlab::LabOptions options;
    if (c.pc0Dhcp) options.pcAddress = "";
    NetLab lab(options);
    UseLabState(lab);
    if (c.pc0Dhcp) {
      lab.StartDhcpServer();
      StartDhcpClient(lab, "inet 192.168.1.1");
    }
    std::string links = std::string("pc0=") + c.pc0Medium + "\n";
    if (c.second != Second::None) {
      const bool up = c.second != Second::WiredStaticDown && c.second != Second::WirelessDown;
      lab.AddLinkPair("pc1", "dv1", up);
      if (c.second != Second::WirelessUpNoAddress)
        lab.IpInPc({"address", "add", "10.7.0.2/24", "dev", "pc1"});
      const bool wired = c.second == Second::WiredStaticUp || c.second == Second::WiredStaticDown;
      links += std::string("pc1=") + (wired ? "wired" : "wireless") + "\n";
    }
    NameLinks(links);
    NETLAB_EXPECT_OK(lab.InPc(
        [&c] {
          StepRig steps;
          const StepRun adapters = steps.Run("new_a_check_adapters", kAdapterOutcomes);
          EXPECT_EQ(adapters.outcome, std::optional<std::string>(c.adapters));
          StepRig wifiSteps;
          const StepRun wifi = wifiSteps.Run("new_a_check_wifi_adapter", kWifiOutcomes);
          EXPECT_EQ(wifi.outcome, std::optional<std::string>(c.wifi));
          // Every interface is logged before the verdict: name, addresses with their masks.
          const auto& log = wifiSteps.Log();
          EXPECT_NE(std::find(log.begin(), log.end(), "pc0"), log.end());
          if (c.second == Second::WirelessUp) {
            EXPECT_NE(std::find(log.begin(), log.end(), "10.7.0.2 - 255.255.255.0"), log.end());
          }
        },
        std::chrono::seconds(60)));
  }
}

// The device moves to the provider's LAN address; the PC's lease on the adapter the device was
// found through is given back and taken again, and the device is reached at its new address.
TEST_F(AdaptersInRig, TheDeviceMovesToItsNewAddressAndThePcFollows) {
  netlab::LabOptions options;
  options.pcAddress = "";
  NetLab lab(options);
  UseLabState(lab);
  NameLinks("pc0=wired\n");
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  const std::string devsimLog = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                     std::string(build_paths::kDevsimModelProfileDir) + "/VRX960N_EE.profile",
                     "--journal", journal},
                    {}, devsimLog);
  ASSERT_TRUE(netlab::WaitForFileText(devsimLog, "listening", 10s)) << ReadWholeFile(devsimLog);
  StartDhcpClient(lab, "inet 192.168.1.");

  EXPECT_TRUE(lab.InPc(
      [] {
        SampleStoresRig steps("VRX960N EE");
        platform::xml::XmlElement model;  // the model's commands: its exit command
        steps.devices->FindModel("VRX960N EE", model);
        steps.devices->NewestFirmware(model, steps.Setup().TargetFirmware);
        steps.Setup().Model = "VRX960N EE";
        TOvTel session(steps.Setup().FactoryPassword);
        steps.Devices().kestrum = &session;
        steps.device.IP = "192.168.1.1";
        steps.device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
        steps.Setup().DeviceLanIp = "192.168.10.1";
        const StepRun run = steps.Run("eth_sa_set_lan_ip", {"Next", "DeviceNotPresent"});
        EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
        EXPECT_EQ(steps.device.IP, "192.168.10.1");
        const auto& log = steps.Log();
        EXPECT_NE(std::find(log.begin(), log.end(), "Release/Renew"), log.end());
      },
      std::chrono::seconds(90)))
      << ReadWholeFile(journal);

  const std::string text = ReadWholeFile(journal);
  EXPECT_NE(text.find("\"ip lanip 192.168.10.1\\r"), std::string::npos) << text;
  EXPECT_NE(text.find("moved to 192.168.10.1/24"), std::string::npos) << text;
  // The session at the new address is left at the end too.
  const auto again = text.rfind("open 192.168.10.");
  ASSERT_NE(again, std::string::npos) << text;
  EXPECT_NE(text.find("exit\\r", again), std::string::npos) << text.substr(again);
  const std::string addresses = lab.IpInPc({"-4", "-o", "address", "show", "dev", "pc0"});
  EXPECT_NE(addresses.find("inet 192.168.10."), std::string::npos) << addresses;
  EXPECT_EQ(addresses.find("192.168.1."), std::string::npos) << addresses;
  EXPECT_NE(lab.IpInPc({"-4", "route", "show", "default"}).find("via 192.168.10.1 dev pc0"),
            std::string::npos);
}

}  // namespace
