// The PC's lease renewed toward a device that moved, in the network lab's PC namespace: pc0 on
// busybox udhcpc with a lease from the lab's DHCP server, which then goes away, so no renewal
// gets an answer.
#include "tests/netlab/NetLab.h"

#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/engine/TSetup.h"
#include "Platform/netcfg/DhcpClient.h"
#include "Platform/netcfg/InterfaceIdentity.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pc_lease_renewal_rig_test {

using namespace std::chrono_literals;
using netlab::NetLab;
using netlab::ReadWholeFile;

// A stop that comes while the renewal waits for the lease (the third time it is asked) ends the
// renewal there: one renewal, ended by the stop, rather than the renewal's own bound and then
// another renewal to its bound before the stop is heard.
TEST(PcLeaseRenewalInRig, AStopEndsTheWaitForALeaseThatDoesNotCome) {
  NETLAB_REQUIRE_LAB();
  netlab::LabOptions options;
  options.pcAddress = "";
  NetLab lab(options);
  const pid_t server = lab.StartDhcpServer();
  const std::string state = lab.WorkDirectory() + "/netcfg";
  const std::string folder =
      platform::netcfg::NamespaceStateDirectory(state, lab.PcNamespaceFile());
  std::filesystem::create_directories(folder);
  lab.StartInPc(
      {"busybox", "udhcpc", "-f", "-i", NetLab::pcLink, "-p", folder + "/udhcpc-pc0.pid", "-s",
       std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
      {"ROUTELYNX_NETCFG_STATE=" + state,
       "ROUTELYNX_NETCFG_RESOLVER=" + lab.WorkDirectory() + "/resolv.conf"},
      lab.WorkDirectory() + "/udhcpc.log");
  ASSERT_TRUE(netlab::WaitForFileText(folder + "/pc0.lease", "192.168.1.", 20s))
      << ReadWholeFile(lab.WorkDirectory() + "/udhcpc.log");
  lab.Stop(server);

  NETLAB_EXPECT_OK(lab.InPc([&] {
    ::setenv("ROUTELYNX_NETCFG_STATE", state.c_str(), 1);
    QTemporaryDir program;
    TSetup setup("SETUP.INI", (program.path() + "/").toStdString(), program.path().toStdString());
    ::Setup = &setup;
    int asked = 0;
    EXPECT_FALSE(RenewPcAdapterLeaseToward(platform::netcfg::InterfaceGuid("pc0"), "192.168.7.1",
                                           30s, [&asked] { return ++asked >= 3; }));
    ::Setup = nullptr;
    const std::string log = ReadWholeFile((program.path() + "/LOG.TXT").toStdString());
    EXPECT_NE(log.find("Release/Renew pc0: "), std::string::npos) << log;
    EXPECT_NE(log.find(": stopped"), std::string::npos) << log;
    EXPECT_NE(log.find("after 1 renewals"), std::string::npos) << log;
    EXPECT_EQ(log.find("renewing again"), std::string::npos) << log;
  }));
}

}  // namespace pc_lease_renewal_rig_test
