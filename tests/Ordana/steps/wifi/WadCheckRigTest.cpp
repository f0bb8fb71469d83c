// The check after a WAD set-up in the network lab: the PC's adapter runs busybox udhcpc with a
// lease from the lab's DHCP server on the device side; the server is then started again with
// another router, so only a lease taken anew names it. The check renews the lease through the
// program's network layer, reads the adapter's gateway from the real Pelix.so and pings it.
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/search/TDev.h"
#include "Platform/netcfg/DhcpClient.h"
#include "Platform/netcfg/InterfaceIdentity.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;

namespace {

const std::vector<std::string> kOutcomes = {"Yes", "No"};

// Nobody in the lab holds this address.
constexpr const char* kNobody = "192.168.1.254";
// dev0, the device namespace's end of the link.
constexpr const char* kDeviceSide = "192.168.1.1";

class WadCheckInRig : public StepsInRig {
 protected:
  void TearDown() override { ::unsetenv("ROUTELYNX_NETCFG_STATE"); }

  // The PC namespace's folder in the lab's state folder: the pid and lease files of its clients.
  static std::string PcStateFolder(const NetLab& lab) {
    return platform::netcfg::NamespaceStateDirectory(lab.WorkDirectory() + "/netcfg",
                                                     lab.PcNamespaceFile());
  }

  // The PC's card of that name on DHCP, holding a lease that names `router`; the lease
  // renewal finds the client by its pid file in the PC namespace's folder of the lab's state
  // folder.
  void StartDhcp(NetLab& lab, const std::string& link, const std::string& router) {
    netlab::DhcpServerOptions server;
    server.router = router;
    serverPid_ = lab.StartDhcpServer(server);
    const std::string state = lab.WorkDirectory() + "/netcfg";
    const std::string folder = PcStateFolder(lab);
    std::filesystem::create_directories(folder);
    ::setenv("ROUTELYNX_NETCFG_STATE", state.c_str(), 1);
    lab.StartInPc(
        {"busybox", "udhcpc", "-f", "-i", link, "-p", folder + "/udhcpc-" + link + ".pid", "-s",
         std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
        {"ROUTELYNX_NETCFG_STATE=" + state,
         "ROUTELYNX_NETCFG_RESOLVER=" + lab.WorkDirectory() + "/resolv.conf"},
        lab.WorkDirectory() + "/udhcpc.log");
    const std::string lease = folder + "/" + link + ".lease";
    ASSERT_TRUE(netlab::WaitForFileText(lease, "192.168.1.", 20s))
        << ReadWholeFile(lab.WorkDirectory() + "/udhcpc.log");
  }

  // The PC's card pc0, renamed where the case asks (the lab makes it as pc0), named a wired card
  // for the search server.
  void NameCard(NetLab& lab, const std::string& link) {
    if (link != NetLab::pcLink) {
      lab.IpInPc({"link", "set", NetLab::pcLink, "down"});
      lab.IpInPc({"link", "set", NetLab::pcLink, "name", link});
      lab.IpInPc({"link", "set", link, "up"});
    }
    std::ofstream(servers_->HostFile("Pelix.ini"))
        << "[Maker]\nExtraMacPrefixes=02:52:4C\n[Links]\n"
        << link << "=wired\n";
  }

  pid_t serverPid_ = 0;
};

bool Logged(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct WadCase {
  const char* name;
  const char* link;         // the PC's card
  const char* firstRouter;  // named by the lease the card holds before the check
  const char* router;       // named by the leases the server gives from then on
  std::string adapterId;    // the device's adapter as the search noted it
  const char* outcome;
  const char* pinged;  // the "Ping: " line, nullptr for none
};

TEST_F(WadCheckInRig, TheRenewedLeasesRouterIsPinged) {
  const WadCase cases[] = {
      {"the new lease names a router that answers", "pc0", kNobody, kDeviceSide,
       platform::netcfg::InterfaceGuid("pc0"), "Yes", "Ping: 192.168.1.1"},
      {"the new lease names a router nobody holds", "pc0", kDeviceSide, kNobody,
       platform::netcfg::InterfaceGuid("pc0"), "No", "Ping: 192.168.1.254"},
      {"an id that differs in letter case names the same card", "lan0", kNobody, kDeviceSide,
       Lowered(platform::netcfg::InterfaceGuid("lan0")), "Yes", "Ping: 192.168.1.1"},
      {"no card has the id", "pc0", kDeviceSide, kDeviceSide,
       platform::netcfg::InterfaceGuid("pc9"), "No", nullptr},
      {"the new lease names no router", "pc0", kDeviceSide, "",
       platform::netcfg::InterfaceGuid("pc0"), "No", "Ping: 0.0.0.0"},
  };
  for (const WadCase& c : cases) {
    SCOPED_TRACE(c.name);
    netlab::LabOptions options;
    options.pcAddress = "";
    options.pcLinkUp = std::string(c.link) == NetLab::pcLink;
    NetLab lab(options);
    NameCard(lab, c.link);
    StartDhcp(lab, c.link, c.firstRouter);
    if (HasFatalFailure()) return;
    // The other router's network from now on: only a renewed lease names it.
    lab.Stop(serverPid_);
    netlab::DhcpServerOptions server;
    server.router = c.router;
    lab.StartDhcpServer(server);

    const bool ran = lab.InPc(
        [&c] {
          StepRig steps;
          TDev device;
          device.AdapterId = c.adapterId;
          steps.Setup().CurrentDevice = &device;
          const StepRun run = steps.Run("algoritm_wan_wlan_wad_check", kOutcomes);
          EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
          EXPECT_EQ(run.waits, std::vector<int>{20000}) << "the device's restart";
          const auto& log = steps.Log();
          if (c.pinged) {
            EXPECT_TRUE(Logged(log, c.pinged)) << c.pinged;
          } else {
            EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
              return line.rfind("Ping: ", 0) == 0;
            })) << "another card's gateway is not pinged";
          }
        },
        60s);
    EXPECT_TRUE(ran) << "the check in the PC namespace failed (its output is above)\n"
                     << ReadWholeFile(lab.WorkDirectory() + "/udhcpc.log");
  }
}

// A cancel, the wizard's end or its exit during the wait for the device's restart ends the
// check there: no outcome, and the PC keeps its lease.
class WadCheckStop : public WadCheckInRig, public ::testing::WithParamInterface<StopKind> {};

TEST_P(WadCheckStop, EndsTheWaitAndLeavesTheLease) {
  netlab::LabOptions options;
  options.pcAddress = "";
  NetLab lab(options);
  NameCard(lab, NetLab::pcLink);
  StartDhcp(lab, NetLab::pcLink, kDeviceSide);
  if (HasFatalFailure()) return;
  const std::string lease = PcStateFolder(lab) + "/pc0.lease";
  const std::string before = ReadWholeFile(lease);
  const StopKind kind = GetParam();
  NETLAB_EXPECT_OK(lab.InPc([kind] {
    StepRig steps;
    TDev device;
    device.AdapterId = platform::netcfg::InterfaceGuid("pc0");
    steps.Setup().CurrentDevice = &device;
    StopAtWait stop(steps.Waits(), steps.Setup(), 1,
                    [&steps, kind] { RaiseStop(steps.Setup(), steps.Services(), kind); });
    steps.Services().waits = &stop;
    const StepRun run = steps.Run("algoritm_wan_wlan_wad_check", kOutcomes);
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(run.waits, std::vector<int>{20000});
    const auto& log = steps.Log();
    EXPECT_FALSE(std::any_of(log.begin(), log.end(),
                             [](const std::string& line) { return line.rfind("Ping: ", 0) == 0; }));
  }));
  EXPECT_EQ(ReadWholeFile(lease), before) << "the lease is neither given back nor renewed";
}

INSTANTIATE_TEST_SUITE_P(Stops, WadCheckStop,
                         ::testing::Values(StopKind::Cancel, StopKind::End, StopKind::Exit),
                         [](const auto& info) { return std::string(StopName(info.param)); });

}  // namespace
