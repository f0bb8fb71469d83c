// The adapter table of the HTML pages from the real interface listing Pelix.Iface, inside the
// lab's PC namespace (pc0 at 192.168.1.2/24, no gateway, no DNS server), with the DHCP state in
// the lab's own folder.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TemplateValues.h"
#include "Platform/netcfg/DhcpClient.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace nc = platform::netcfg;

std::string StateFolder(const netlab::NetLab& lab) { return lab.WorkDirectory() + "/netcfg"; }

// The table of pc0 as the kernel has it, read in the PC namespace.
void ExpectTheKernelsTable(const netlab::NetLab& lab) {
  NETLAB_EXPECT_OK(lab.InPc([&] {
    ::setenv("ROUTELYNX_NETCFG_STATE", StateFolder(lab).c_str(), 1);
    QTemporaryDir program;
    const TSetup setup("SETUP.INI", (program.path() + "/").toStdString(),
                       program.path().toStdString());
    TemplateSources sources;
    sources.pcAdapters = ReadPcAdapters;
    EXPECT_EQ(FillTemplate(setup, "NET_IFACE_PARAMS", sources),
              "<TABLE cellSpacing=5 cellPadding=0 border=0 >"
              "<TR><TD><B>Название адаптера:&nbsp;</B></TD><TD><B>pc0</B></TD></TR>"
              "<TR><TD><B>IP-адрес:&nbsp;</B></TD><TD>192.168.1.2</TD></TR>"
              "<TR><TD><B>Маска подсети:&nbsp;</B></TD><TD>255.255.255.0</TD></TR>"
              "<TR><TD><B>Основной шлюз:&nbsp;</B></TD><TD>-</TD></TR>"
              "</TABLE>");
  }));
}

TEST(PcAdaptersInRig, PageTableListsThePcInterface) {
  NETLAB_REQUIRE_LAB();
  pelix::search::testing::RegisteredServers servers;
  ASSERT_TRUE(servers.Registered());
  netlab::NetLab lab;
  ExpectTheKernelsTable(lab);
}

// What a DHCP client that no longer runs left in the PC namespace's state folder (a lease of
// another address with a router and a DNS server, and its pid file, as after a crash): the table
// shows pc0 as the kernel has it, the files are gone and the search log says why.
TEST(PcAdaptersInRig, PageTableLeavesOutTheLeaseOfAClientThatNoLongerRuns) {
  NETLAB_REQUIRE_LAB();
  pelix::search::testing::RegisteredServers servers;
  ASSERT_TRUE(servers.Registered());
  netlab::NetLab lab;
  const std::string folder = nc::NamespaceStateDirectory(StateFolder(lab), lab.PcNamespaceFile());
  ASSERT_FALSE(folder.empty());
  std::filesystem::create_directories(folder);
  nc::DhcpLease lease;
  lease.address = *nc::Ipv4Address::Parse("192.168.1.44");
  lease.mask = *nc::Ipv4Address::Parse("255.255.255.0");
  lease.router = *nc::Ipv4Address::Parse("192.168.1.1");
  lease.server = lease.router;
  lease.dnsServers = {lease.router};
  lease.leaseSeconds = 600;
  std::ofstream(folder + "/pc0.lease") << nc::FormatLease(lease);
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ::waitpid(ended, nullptr, 0);
  std::ofstream(folder + "/udhcpc-pc0.pid") << ended << "\n";

  ExpectTheKernelsTable(lab);
  EXPECT_FALSE(std::filesystem::exists(folder + "/pc0.lease"));
  EXPECT_FALSE(std::filesystem::exists(folder + "/udhcpc-pc0.pid"));
  const std::string log = servers.Read("logads.txt");
  EXPECT_NE(log.find("DHCP state of pc0 (lease of 192.168.1.44) left by a client that no longer "
                     "runs: removed"),
            std::string::npos)
      << log;
}

}  // namespace
