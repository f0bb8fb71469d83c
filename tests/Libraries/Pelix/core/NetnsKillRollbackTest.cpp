// A process making the changes of an automatic search is killed at every point of its series;
// the rollback run afterwards from the journal it left must restore the PC exactly: links,
// addresses, routes, DHCP state and DNS.
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "tests/Libraries/Pelix/PelixLab.h"

#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/Registry.h"
#include "tests/BuildPaths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace pelix;
using namespace pelix::core;
using netlab::NetLab;
using pelix::test::TempHostDir;

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// What the test compares: every link with its switch state, every IPv4 address (with "dynamic"
// for a leased one), the routes, and what the child wrote of DHCP clients and DNS servers.
std::string Snapshot(const NetLab& lab, const TempHostDir& host) {
  std::vector<std::string> facts;
  for (const auto& line : Lines(lab.IpInPc({"-o", "link", "show"}))) {
    auto w = Words(line);
    if (w.size() < 3) continue;
    std::string name = w[1].substr(0, w[1].find_first_of(":@"));
    bool up = w[2].find("UP") != std::string::npos && w[2].find("UP") < w[2].find('>');
    facts.push_back("link " + name + (up ? " up" : " down"));
  }
  for (const auto& line : Lines(lab.IpInPc({"-4", "-o", "address", "show"}))) {
    auto w = Words(line);
    if (w.size() < 4) continue;
    bool dynamic = std::find(w.begin(), w.end(), "dynamic") != w.end();
    facts.push_back("address " + w[1] + " " + w[3] + (dynamic ? " dynamic" : ""));
  }
  // Routes compare by destination, gateway and link; who added them ("proto") is not compared.
  for (const auto& line : Lines(lab.IpInPc({"-4", "route", "show"}))) {
    auto w = Words(line);
    std::string route = "route";
    for (size_t i = 0; i < w.size(); ++i) {
      if (w[i] == "proto" && i + 1 < w.size() && w[i + 1] != "kernel") {
        ++i;
        continue;
      }
      route += " " + w[i];
    }
    facts.push_back(route);
  }
  facts.push_back(host.Read("child-facts.txt"));
  std::sort(facts.begin(), facts.end());
  std::string out;
  for (const auto& f : facts) out += f + "\n";
  return out;
}

// Facts only the network layer knows, written by a child in the PC namespace.
void WriteChildFacts(const NetLab& lab, const TempHostDir& host) {
  std::string file = host.File("child-facts.txt");
  ASSERT_TRUE(lab.InPc([file] {
    std::string facts;
    auto interfaces = SystemPcNetwork().Interfaces();
    if (interfaces)
      for (const auto& i : *interfaces) {
        facts += "dhcp " + i.name + (i.dhcpEnabled ? " on" : " off") + "\n";
        auto dns = SystemPcNetwork().DnsServers(i.index);
        facts += "dns " + i.name;
        if (dns)
          for (auto d : *dns) facts += " " + d.ToString();
        facts += "\n";
      }
    platform::netcfg::DhcpClientSettings dhcp;
    dhcp.stateDirectory = std::getenv("ROUTELYNX_NETCFG_STATE");
    facts += std::string("DHCP client on pc0: ") +
             (platform::netcfg::DhcpClient(dhcp).RunningClient("pc0") ? "running" : "none") + "\n";
    std::ofstream(file) << facts;
  }));
}

// A DHCP client the rollback failed to stop would outlive the namespace: stop it whatever happened.
struct StopDhcpClientAtEnd {
  const NetLab& lab;
  ~StopDhcpClientAtEnd() {
    lab.InPc([] {
      platform::netcfg::DhcpClientSettings dhcp;
      dhcp.stateDirectory = std::getenv("ROUTELYNX_NETCFG_STATE");
      platform::netcfg::DhcpClient(dhcp).Stop("pc0");
    });
  }
};

struct KillCase {
  int killBefore;  // 0: the series runs to its end
  bool full;
};

class PelixNetnsKill : public ::testing::TestWithParam<KillCase> {};

}  // namespace

TEST_P(PelixNetnsKill, RollbackAfterKillRestoresThePc) {
  NETLAB_REQUIRE_LAB();
  const KillCase c = GetParam();
  pelix::test::PelixLab env;
  auto& lab = env.lab;
  auto& host = env.host;
  StopDhcpClientAtEnd stopClient{lab};
  lab.StartDhcpServer();
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  lab.IpInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  // The PC's own DNS server, kept in the interface's settings.
  ASSERT_TRUE(lab.InPc([] {
    platform::netcfg::PcNetworkSettings settings;
    settings.registry = &platform::win::DefaultRegistry();
    settings.dhcp.stateDirectory = std::getenv("ROUTELYNX_NETCFG_STATE");
    platform::netcfg::NetworkControl network(settings);
    ASSERT_TRUE(
        network.SetDnsServers("pc0", {*platform::netcfg::Ipv4Address::Parse("192.168.1.53")})
            .IsOk());
  }));
  WriteChildFacts(lab, host);
  const std::string before = Snapshot(lab, host);

  auto series =
      lab.RunInPc({std::string(build_paths::kBinaryDir) + "/tests/bin/pelix_change_series",
                   std::to_string(c.killBefore)},
                  std::chrono::seconds(60));
  EXPECT_EQ(series.exitCode, c.killBefore == 0 ? 0 : 128 + SIGKILL) << series.output;
  WriteChildFacts(lab, host);
  const std::string during = Snapshot(lab, host);
  if (c.killBefore == 0 || c.killBefore > 2) {
    EXPECT_NE(during, before) << series.output;
  }
  if (c.killBefore == 0) {
    // The whole series ran: pc0 holds a lease of the device's DHCP server, takes its DNS from the
    // lease and has the temporary address; pc1 is on.
    EXPECT_NE(during.find("DHCP client on pc0: running"), std::string::npos) << during;
    EXPECT_NE(during.find("dhcp pc0 on"), std::string::npos) << during;
    EXPECT_NE(during.find("dns pc0 192.168.1.1\n"), std::string::npos) << during;
    EXPECT_NE(during.find("address pc0 10.20.30.40/24"), std::string::npos) << during;
    EXPECT_NE(during.find("link pc1 up"), std::string::npos) << during;
    EXPECT_TRUE(during.find("address pc0 192.168.1.1") != std::string::npos &&
                during.find(" dynamic") != std::string::npos)
        << during;
  }

  const bool full = c.full;
  EXPECT_TRUE(lab.InPc([full] { CRollback(SystemPcNetwork()).Run(full); }));
  WriteChildFacts(lab, host);
  EXPECT_EQ(Snapshot(lab, host), before) << series.output << "\njournal:\n"
                                         << host.Read("rback.ini");
}

INSTANTIATE_TEST_SUITE_P(EveryChange, PelixNetnsKill,
                         ::testing::Values(KillCase{1, false}, KillCase{2, false},
                                           KillCase{3, false}, KillCase{4, false},
                                           KillCase{5, false}, KillCase{0, false},
                                           KillCase{3, true}, KillCase{0, true}),
                         [](const auto& info) {
                           return (info.param.killBefore
                                       ? "KillBeforeChange" + std::to_string(info.param.killBefore)
                                       : std::string("NoKill")) +
                                  (info.param.full ? "Full" : "Partial");
                         });

// The rollback itself can die half-way: the journal is still there, and a second rollback
// finishes the work.
TEST(PelixNetnsKillRollback, RollbackKilledHalfWayIsCompletedByTheNextOne) {
  NETLAB_REQUIRE_LAB();
  pelix::test::PelixLab env;
  auto& lab = env.lab;
  auto& host = env.host;
  StopDhcpClientAtEnd stopClient{lab};
  lab.StartDhcpServer();
  lab.IpInPc({"route", "add", "default", "via", "192.168.1.1", "dev", "pc0"});
  lab.IpInPc({"link", "add", "pc1", "type", "veth", "peer", "name", "pc1peer"});
  WriteChildFacts(lab, host);
  const std::string before = Snapshot(lab, host);
  const std::string program =
      std::string(build_paths::kBinaryDir) + "/tests/bin/pelix_change_series";

  auto series = lab.RunInPc({program, "0"});
  ASSERT_EQ(series.exitCode, 0) << series.output;
  // Killed before its third change: the address is gone, the settings imported, pc0 not yet back.
  auto rollback = lab.RunInPc({program, "3", "rollback"});
  EXPECT_EQ(rollback.exitCode, 128 + SIGKILL) << rollback.output;
  WriteChildFacts(lab, host);
  EXPECT_NE(Snapshot(lab, host), before);

  EXPECT_TRUE(lab.InPc([] { CRollback(SystemPcNetwork()).Run(false); }));
  WriteChildFacts(lab, host);
  EXPECT_EQ(Snapshot(lab, host), before) << rollback.output << "\njournal:\n"
                                         << host.Read("rback.ini");
}

namespace {

class PelixNetnsKillRoutes : public ::testing::TestWithParam<int> {};

}  // namespace

// Every route of pc0 (IPv4 and IPv6, other tables, an on-link gateway, a preferred source, a
// DHCP-protocol route on the static link, route metrics) and its permanent neighbours are what they
// were after a search that turned pc0 to DHCP, killed or not, and the full rollback.
TEST_P(PelixNetnsKillRoutes, FullRollbackPutsBackEveryRouteAndNeighbour) {
  NETLAB_REQUIRE_LAB();
  pelix::test::PelixLab env;
  auto& lab = env.lab;
  StopDhcpClientAtEnd stopClient{lab};
  lab.StartDhcpServer();
  const std::vector<std::vector<std::string>> setup = {
      {"-6", "address", "add", "2001:db8::2/64", "dev", "pc0", "nodad"},
      {"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "metric", "50"},
      {"-6", "route", "add", "default", "via", "2001:db8::1", "dev", "pc0"},
      {"route", "add", "10.7.0.0/16", "via", "10.200.0.1", "dev", "pc0", "onlink"},
      {"route", "add", "10.8.0.0/16", "via", "192.168.1.1", "dev", "pc0", "src", "192.168.1.2"},
      {"route", "add", "10.6.0.0/16", "dev", "pc0", "proto", "boot", "scope", "link"},
      {"route", "add", "10.4.0.0/16", "via", "192.168.1.1", "dev", "pc0", "proto", "dhcp"},
      {"route", "add", "10.3.0.0/16", "via", "192.168.1.1", "dev", "pc0", "mtu", "lock", "1400",
       "advmss", "1360"},
      {"route", "add", "default", "via", "192.168.1.1", "dev", "pc0", "table", "100"},
      {"-6", "route", "add", "2001:db8:5::/48", "via", "2001:db8::1", "dev", "pc0", "table", "200"},
      {"neigh", "add", "192.168.1.7", "lladdr", "02:00:00:00:00:07", "dev", "pc0", "nud",
       "permanent"},
      {"-6", "neigh", "add", "2001:db8::7", "lladdr", "02:00:00:00:00:08", "dev", "pc0", "nud",
       "permanent"},
  };
  for (const auto& args : setup) lab.IpInPc(args);
  const std::string before = lab.PcRoutesAndNeighbours();

  auto series =
      lab.RunInPc({std::string(build_paths::kBinaryDir) + "/tests/bin/pelix_change_series",
                   std::to_string(GetParam())},
                  std::chrono::seconds(60));
  EXPECT_EQ(series.exitCode, GetParam() == 0 ? 0 : 128 + SIGKILL) << series.output;
  EXPECT_NE(lab.PcRoutesAndNeighbours(), before);
  NETLAB_EXPECT_OK(lab.InPc([] { EXPECT_TRUE(CRollback(SystemPcNetwork()).Run(true)); }));
  EXPECT_EQ(lab.PcRoutesAndNeighbours(), before) << series.output << "\nlog:\n"
                                                 << env.host.Read("logads.txt");
}

INSTANTIATE_TEST_SUITE_P(KilledAfterTheDhcpSwitchOrNot, PelixNetnsKillRoutes,
                         ::testing::Values(4, 0), [](const auto& info) {
                           return info.param ? "KillBeforeChange" + std::to_string(info.param)
                                             : std::string("NoKill");
                         });
