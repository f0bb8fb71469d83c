// The home network scan in the network lab: hosts with their own MACs on the PC's link, one of
// them a storage device answering the storage search, names from the PC namespace's own hosts
// file and a resolver that never answers, over the real search server.

#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/THostList.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/HomeNetwork.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using netlab::NetLab;

// Address, MAC, name, this PC, storage device.
using HostRow = std::tuple<std::string, std::string, std::string, bool, bool>;

std::vector<HostRow> SortedRows(const THostList& hosts) {
  std::vector<HostRow> rows;
  for (int i = 0; i < hosts.GetCount(); ++i) {
    const THost& h = *hosts.Items(i);
    rows.emplace_back(h.Ip, h.Mac, h.Name, h.IsThisPc, h.DevType == dtNAS);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class HomeNetworkInRig : public StepsInRig {
 protected:
  // The home network (tests/netlab/HomeNetwork.h); the device's resolver takes every question
  // and answers none.
  std::unique_ptr<NetLab> MakeHomeNetwork(const std::string& pcAddress = "192.168.1.2/24",
                                          const std::string& desktopMac = "02:00:00:00:00:20") {
    auto lab = std::make_unique<NetLab>(netlab::HomeNetworkOptions(pcAddress));
    lab->StartSilentResolver("192.168.1.1");
    netlab::StartHomeNetwork(*lab, desktopMac, 120);
    return lab;
  }
  // The sample R-5300 at 192.168.1.1 in the device namespace; its journal in the lab's folder.
  static std::string StartSampleRouter(NetLab& lab) {
    const std::string journal = lab.WorkDirectory() + "/journal.txt";
    const std::string output = lab.WorkDirectory() + "/devsim.log";
    lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile",
                       std::string(build_paths::kDevsimModelProfileDir) + "/R-5300.profile",
                       "--journal", journal},
                      {}, output);
    EXPECT_TRUE(netlab::WaitForFileText(output, "listening", 10s)) << netlab::ReadWholeFile(output);
    return journal;
  }
};

// The port-forwarding family's steps on the PC side of the lab, against the router in the device
// namespace.
struct PreparationRig : OwnModelRig {
  PreparationRig()
      : OwnModelRig(SampleModel{"R-5300"}, ModelProfile("R-5300"),
                    {.kestrum = true, .programLog = true, .startDevice = false}) {
    device.IP = "192.168.1.1";
    ovTel->SetPort(23);
    telnet2->SetPort(23);
    telnet3->SetPort(23);
    rig.Services().familyStores.Keep(PortForwardingStores::kFamily,
                                     CreatePortForwardingStores(rig.Services()));
  }
  PortForwardingStores& Stores() { return rig.Services().familyStores.Of<PortForwardingStores>(); }
};

TEST_F(HomeNetworkInRig, TheScanListsTheHomeNetworkByNameAndOffersTheStorageServices) {
  auto lab = MakeHomeNetwork();
  NETLAB_EXPECT_OK(lab->InPc(
      [] {
        THostList hosts;
        TServicesList services;
        std::string log;
        const auto start = std::chrono::steady_clock::now();
        const auto elapsedMs = [start] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - start)
              .count();
        };
        // Each line with the milliseconds since the scan began: the stages' figures.
        const HostScanContext context{.log =
                                          [&](const std::string& text) {
                                            log +=
                                                std::to_string(elapsedMs()) + " ms " + text + "\n";
                                          },
                                      .searchedDevices = {{"192.168.1.1", "R-5300"}},
                                      .names = {.each = 1000ms, .all = 3000ms}};
        hosts.Scan("192.168.1.1", services, context);
        std::cout << "[ measured ] home network scan, four hosts: " << elapsedMs() << " ms\n"
                  << log;

        // The device itself is never a host; the PC is listed once, marked; the silent resolver
        // leaves the unnamed ones empty within the limits.
        EXPECT_EQ(SortedRows(hosts),
                  (std::vector<HostRow>{
                      {"192.168.1.2", "02:00:00:00:00:02", "", true, false},
                      {"192.168.1.20", "02:00:00:00:00:20", "desktop.home", false, false},
                      {"192.168.1.21", "02:00:00:00:00:21", "", false, false},
                      {"192.168.1.30", "02:00:00:00:00:30", "KDX520 EE, nas.home", false, true}}))
            << log;
        EXPECT_EQ(hosts.Items(hosts.GetCount() - 1)->Ip, "192.168.1.2");
        EXPECT_EQ(services.Items(0)->Name, "BitTorrentTCP-KDX");
        EXPECT_EQ(services.Items(1)->Name, "BitTorrentUDP-KDX");
        std::size_t at = 0;
        for (const char* stage : {"SetAllIP(Subnet)", "SetAllHostNames;", "SetNASHostNames;",
                                  "SetOvDevHostNames;", "HostList.GetHostByDevType(dtNAS, h)"}) {
          at = log.find(stage, at);
          EXPECT_NE(at, std::string::npos) << stage << "\n" << log;
        }
      },
      120s));
}

TEST_F(HomeNetworkInRig, APcOutsideTheDevicesNetworkKeepsTheListItHad) {
  auto lab = MakeHomeNetwork("10.0.0.2/24");
  NETLAB_EXPECT_OK(lab->InPc(
      [] {
        THostList hosts;
        auto earlier = std::make_shared<THost>();
        earlier->Ip = "192.168.1.40";
        earlier->Mac = "02:00:00:00:00:40";
        hosts.AddHost(earlier);
        TServicesList services;
        const int builtIn = services.GetCount();
        hosts.Scan("192.168.1.1", services, {.names = {.each = 500ms, .all = 1000ms}});
        ASSERT_EQ(hosts.GetCount(), 1);
        EXPECT_EQ(hosts.Items(0)->Mac, "02:00:00:00:00:40");
        EXPECT_EQ(services.GetCount(), builtIn);
      },
      120s));
}

// The preparation lists the home network by name before it reads the router: the router itself
// is no host, the lease table's desktop (the same MAC) is listed once, and the router's FTP rule
// points at the desktop by its name.
TEST_F(HomeNetworkInRig, ThePreparationListsTheHomeNetworkThenReadsTheRouter) {
  auto lab = MakeHomeNetwork("192.168.1.2/24", "00:1a:2b:3c:4d:20");
  const std::string journal = StartSampleRouter(*lab);
  NETLAB_EXPECT_OK(lab->InPc(
      [] {
        PreparationRig device;
        const StepRun run = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
        const std::string log = device.LogText();
        EXPECT_EQ(run.error, "");
        ASSERT_EQ(run.outcome, std::optional<std::string>("Next")) << log;
        EXPECT_EQ(SortedRows(device.Stores().HostList),
                  (std::vector<HostRow>{
                      {"192.168.1.2", "02:00:00:00:00:02", "", true, false},
                      {"192.168.1.20", "00:1A:2B:3C:4D:20", "desktop.home", false, false},
                      {"192.168.1.21", "02:00:00:00:00:21", "", false, false},
                      {"192.168.1.30", "02:00:00:00:00:30", "KDX520 EE, nas.home", false, true}}))
            << log;
        ASSERT_EQ(device.Stores().RulesList.GetCount(), 1) << log;
        const TRule& rule = *device.Stores().RulesList.Items(0);
        EXPECT_EQ(rule.Service->Name, "FTP");
        EXPECT_EQ(rule.Host->Name, "desktop.home");
        EXPECT_EQ(device.Stores().ServicesList.Items(0)->Name, "BitTorrentTCP-KDX");
        std::size_t at = 0;
        for (const char* line :
             {"Searching servers in local network...", "SetAllIP(Subnet)", "SetAllHostNames;",
              "SetNASHostNames;", "SetOvDevHostNames;", "HostList.GetHostByDevType(dtNAS, h)",
              "192.168.1.2/02:00:00:00:00:02", "Try connect...", "Static DHCP table of enif0",
              "Disconnect"}) {
          at = log.find(line, at);
          ASSERT_NE(at, std::string::npos) << line << "\n" << log;
        }
      },
      120s));
  if (HasFailure()) std::cout << netlab::ReadWholeFile(journal);
}

// A cancel while the scan waits for names ends the preparation there: no outcome, no later
// stage, no session with the router.
TEST_F(HomeNetworkInRig, ACancelDuringTheScanEndsThePreparationWithoutAnOutcome) {
  auto lab = MakeHomeNetwork();
  const std::string journal = StartSampleRouter(*lab);
  NETLAB_EXPECT_OK(lab->InPc(
      [] {
        PreparationRig device;
        std::atomic<bool> naming{false};
        const auto write = device.rig.Services().writeLog;
        device.rig.Services().writeLog = [write, &naming](const std::string& line) {
          write(line);
          if (line.find("SetAllHostNames;") != std::string::npos) naming = true;
        };
        // The unnamed host's look-up waits on the silent resolver; the user cancels meanwhile.
        std::thread user([&device, &naming] {
          while (!naming) std::this_thread::sleep_for(10ms);
          std::this_thread::sleep_for(300ms);
          device.State().CancelRequested = true;
        });
        const auto start = std::chrono::steady_clock::now();
        const StepRun run = device.Run("pfa_prepare", {"DeviceNotResponse", "Next"});
        std::cout << "[ measured ] cancel during the scan: the preparation ended "
                  << std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - start)
                         .count()
                  << " ms after it began\n";
        user.join();
        const std::string log = device.LogText();
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, std::nullopt) << log;
        EXPECT_NE(log.find("Stopped: the reading of the port-forwarding rules"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("SetNASHostNames;"), std::string::npos) << log;
        EXPECT_EQ(log.find("Try connect..."), std::string::npos) << log;
      },
      120s));
  EXPECT_EQ(netlab::ReadWholeFile(journal).find(" open "), std::string::npos)
      << netlab::ReadWholeFile(journal);
}

}  // namespace
