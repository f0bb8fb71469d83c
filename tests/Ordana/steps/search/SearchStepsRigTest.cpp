// The rollback step and the fixed-address probe with the real Pelix.so and Kestrum.so in the
// lab's PC namespace and the simulated R-5300 at 192.168.1.1.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <chrono>
#include <memory>
#include <thread>

using netlab::LabOptions;
using netlab::NetLab;
using pelix::search::testing::ReadFile;

namespace {

const std::vector<std::string> kSearchOutcomes = {
    "Present", "2_SAME_IP", "NoAdapters", "CableNotConnected", "NotPresent", "NotSupported"};

void StartRouter(NetLab& lab) {
  const std::string log = lab.WorkDirectory() + "/devsim.log";
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                     std::string(build_paths::kDevsimProfileDir) + "/r5300.profile", "--journal",
                     lab.WorkDirectory() + "/journal.txt"},
                    {}, log);
  for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The IPv4 addresses of pc0, read inside the lab's PC namespace.
std::string AddressesOfPc0() {
  QProcess ip;
  ip.start("ip", {"-4", "-o", "addr", "show", "dev", "pc0"});
  ip.waitForFinished(5000);
  return ip.readAllStandardOutput().toStdString();
}

using SearchStepsInRig = StepsInRig;

// A PC without an address gets a temporary one for the search; the rollback step takes it away
// again and marks a clean exit.
TEST_F(SearchStepsInRig, TheRollbackStepUndoesTheSearchsAddressAndMarksACleanExit) {
  LabOptions options;
  options.pcAddress.clear();
  NetLab lab(options);
  StartRouter(lab);
  const auto pcAddresses = [&lab] {
    return lab.IpInPc({"-4", "-o", "addr", "show", "dev", "pc0"});
  };
  ASSERT_EQ(pcAddresses(), "");
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        ProgramDeviceLayer layer(steps);
        const std::string dir = steps.ProgramDir().toStdString();
        EXPECT_EQ(steps.Run("new_a_adscom", kSearchOutcomes).outcome,
                  std::optional<std::string>("Present"));
        EXPECT_FALSE(TADS4::ReadExitMark(dir));
        EXPECT_NE(AddressesOfPc0().find("192.168.1."), std::string::npos)
            << "the search gave pc0 an address of the device's network";
        // The device found by the search keeps its node's row of the node grid, which shows
        // where the device moves; a new search empties the grid.
        TDevList& found = layer.search->Devices();
        ASSERT_EQ(found.Count(), 1);
        EXPECT_EQ(found.GetDevice(0)->GridRow, 1);
        std::vector<std::string> grid;
        found.OnAddressSet = [&grid](int row, const std::string& ip) {
          grid.push_back(std::to_string(row) + " " + ip);
        };
        layer.search->Nodes().OnCleared = [&grid] { grid.push_back("cleared"); };
        found.SetAddress(0, "192.168.10.1");
        layer.search->Nodes().Clear();
        EXPECT_EQ(grid, (std::vector<std::string>{"1 192.168.10.1", "cleared"}));
        const StepRun rollback = steps.Run("algoritm_rollback_adapters", {"Next"});
        EXPECT_EQ(rollback.error, "");
        EXPECT_EQ(rollback.outcome, std::optional<std::string>("Next"));
        EXPECT_TRUE(TADS4::ReadExitMark(dir));
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
  EXPECT_EQ(pcAddresses(), "") << "the search's address is gone";
}

// A remembered router address that is not a dotted IPv4 address is neither probed nor offered:
// the router at the factory address is found once.
TEST_F(SearchStepsInRig, TheFixedProbeIgnoresARememberedAddressThatIsNotOne) {
  NetLab lab;
  StartRouter(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        ProgramDeviceLayer layer(steps);
        ::Setup = &steps.Setup();  // the device layer logs to the lab's program folder
        steps.Setup().R5300TmvIp = "192.168.1.1 ";
        ASSERT_EQ(layer.search->ProbeFixedAddresses(*layer.session), 0);
        ASSERT_EQ(layer.search->Devices().Count(), 1);
        EXPECT_EQ(layer.search->Devices().GetDevice(0)->IP, "192.168.1.1");
        EXPECT_EQ(layer.search->Devices().GetDevice(0)->GridRow, -1) << "probed, not searched";
        const std::string log = ReadFile(steps.ProgramDir().toStdString() + "LOG.TXT");
        EXPECT_NE(log.find("R5300TMV: the remembered address is not a dotted IPv4 address"),
                  std::string::npos)
            << log;
        ::Setup = nullptr;
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

// The remembered network of the other router model is searched only when it is a dotted IPv4
// address: a text that merely starts like one neither reaches the search server nor changes the
// PC.
TEST_F(SearchStepsInRig, ASearchSkipsARememberedNetworkThatIsNotAnAddress) {
  NetLab lab;
  StartRouter(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        ProgramDeviceLayer layer(steps);
        ::Setup = &steps.Setup();
        steps.Setup().R5301VlIp = "10.23.5.1;x";
        EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 0);
        ASSERT_EQ(layer.search->Devices().Count(), 1);
        EXPECT_EQ(layer.search->Devices().GetDevice(0)->IP, "192.168.1.1");
        EXPECT_EQ(AddressesOfPc0().find("10.23.5."), std::string::npos) << AddressesOfPc0();
        const std::string log = ReadFile(steps.ProgramDir().toStdString() + "LOG.TXT");
        EXPECT_NE(log.find("R5301VL: the remembered address is not a dotted IPv4 address"),
                  std::string::npos)
            << log;
        EXPECT_TRUE(layer.search->Rollback());
        ::Setup = nullptr;
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

}  // namespace
