#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "tests/Libraries/Pelix/core/FakePcNetwork.h"
#include "tests/Libraries/Pelix/TempHostDir.h"
#include "Platform/win/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pelix;
using namespace pelix::core;
using pelix::test::FakePcNetwork;
using pelix::test::TempHostDir;

namespace {

CNetIface IfaceOf(FakePcNetwork& net, const std::string& name) {
  CNetIfaceList list;
  list.RefreshInterfaces(net);
  for (auto& i : list.Items())
    if (i.Info().name == name) return i;
  ADD_FAILURE() << "no interface " << name;
  return {};
}

}  // namespace

TEST(RollbackJournal, NteContextsCountInTheFileAndKeyNumbersFollowCount) {
  TempHostDir host;
  FakePcNetwork net;
  CRollback journal(net);
  EXPECT_EQ(journal.RecordNteContext(3232235837u), 1u);
  EXPECT_EQ(journal.RecordNteContext(42), 2u);
  platform::win::IniFile file(CRollback::JournalPath());
  EXPECT_EQ(file.ReadString("NTEContext", "COUNT", ""), "2");
  EXPECT_EQ(file.ReadString("NTEContext", "NTEContext1", ""), "3232235837");
  EXPECT_EQ(file.ReadString("NTEContext", "NTEContext2", ""), "42");
  // A second journal object over the same file goes on counting.
  CRollback other(net);
  EXPECT_EQ(other.RecordNteContext(7), 3u);
}

// The journal is readable by the user alone, whether this search starts it or finds one that an
// older run left open to everybody.
TEST(RollbackJournal, IsTheUsersAloneNewOrLeftByAnOlderRun) {
  for (const bool leftBefore : {false, true}) {
    SCOPED_TRACE(leftBefore ? "left by an older run" : "new");
    TempHostDir host;
    FakePcNetwork net;
    if (leftBefore) {
      host.Write("rback.ini", "[ON]\r\n0=ROOT\\IF_pc9&\\0\r\n");
      ASSERT_EQ(::chmod(CRollback::JournalPath().c_str(), 0644), 0);
    }
    CRollback journal(net);
    ASSERT_TRUE(journal.RecordSwitchedOn("ROOT\\IF_pc0&\\0"));
    ASSERT_NE(journal.RecordNteContext(42), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(CRollback::JournalPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    platform::win::IniFile file(CRollback::JournalPath());
    EXPECT_EQ(file.ReadString("ON", leftBefore ? "1" : "0", ""), "ROOT\\IF_pc0&\\0");
  }
}

TEST(RollbackJournal, SecondSearchAddsToTheFirstSearchsEntries) {
  TempHostDir host;
  FakePcNetwork net;
  {
    CRollback first(net);
    first.RecordSwitchedOn("ROOT\\IF_pc0&\\0");
    first.RecordSwitchedOff("PCI\\IF_eth1&");
  }
  {
    CRollback second(net);
    second.RecordSwitchedOn("ROOT\\IF_pc1&\\0");
    second.RecordSwitchedOn("ROOT\\IF_pc0&\\0");  // already journalled
    second.RecordSwitchedOff("PCI\\IF_eth2&");
  }
  platform::win::IniFile file(CRollback::JournalPath());
  EXPECT_EQ(file.ReadString("ON", "0", ""), "ROOT\\IF_pc0&\\0");
  EXPECT_EQ(file.ReadString("ON", "1", ""), "ROOT\\IF_pc1&\\0");
  EXPECT_FALSE(file.ValueExists("ON", "2"));
  EXPECT_EQ(file.ReadString("OFF", "0", ""), "PCI\\IF_eth1&");
  EXPECT_EQ(file.ReadString("OFF", "1", ""), "PCI\\IF_eth2&");
}

TEST(RollbackJournal, PartialRollbackRemovesRecordedAddressesSkippingMissingKeys) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  host.Write("rback.ini",
             "[NTEContext]\r\nCOUNT=3\r\nNTEContext1=167772161\r\nNTEContext3=167772163\r\n");
  CRollback journal(net);
  EXPECT_TRUE(journal.Run(false));
  EXPECT_EQ(net.calls, (std::vector<std::string>{"delete 10.0.0.1", "delete 10.0.0.3"}));
}

// A damaged address count: the rollback removes the entries present (as far as the count holds
// of them), logs a damaged count, and the next record follows the last entry instead of wrapping.
struct DamagedCountCase {
  const char* count;
  std::vector<unsigned> entries;  // NTEContext<n> present, each naming 10.0.0.<n>
  std::vector<std::string> deleted;
  unsigned nextRecord;
  bool logged;
};

class DamagedNteCount : public ::testing::TestWithParam<DamagedCountCase> {};

TEST_P(DamagedNteCount, RollbackStopsAtTheEntriesPresentAndTheNextRecordFollowsThem) {
  const auto& c = GetParam();
  TempHostDir host;
  FakePcNetwork net;
  std::string journalText = std::string("[NTEContext]\r\nCOUNT=") + c.count + "\r\n";
  for (unsigned n : c.entries)
    journalText +=
        "NTEContext" + std::to_string(n) + "=" + std::to_string(167772160u + (n & 0xff)) + "\r\n";
  host.Write("rback.ini", journalText);
  CRollback(net).Run(false);
  EXPECT_EQ(net.calls, c.deleted);
  EXPECT_EQ(host.Read("logads.txt").find("journal damaged") != std::string::npos, c.logged);
  EXPECT_EQ(CRollback(net).RecordNteContext(99), c.nextRecord);
}

INSTANTIATE_TEST_SUITE_P(
    RollbackJournal, DamagedNteCount,
    ::testing::Values(
        DamagedCountCase{"-1", {1, 2}, {"delete 10.0.0.1", "delete 10.0.0.2"}, 3, true},
        DamagedCountCase{"4294967296", {1, 2}, {"delete 10.0.0.1", "delete 10.0.0.2"}, 3, true},
        DamagedCountCase{"4294967295", {1}, {"delete 10.0.0.1"}, 2, true},
        DamagedCountCase{"99999999999999999999", {1}, {"delete 10.0.0.1"}, 2, true},
        DamagedCountCase{"two", {1, 2}, {"delete 10.0.0.1", "delete 10.0.0.2"}, 3, true},
        DamagedCountCase{"9", {1, 3}, {"delete 10.0.0.1", "delete 10.0.0.3"}, 4, true},
        DamagedCountCase{"4294967295", {1, 4294967295u}, {"delete 10.0.0.1"}, 2, true},
        DamagedCountCase{"3", {}, {}, 1, true},
        // Sound journals: a kill between an entry and its count leaves that entry unread.
        DamagedCountCase{"1", {1, 2}, {"delete 10.0.0.1"}, 2, false},
        DamagedCountCase{"0", {}, {}, 1, false}));

TEST(RollbackJournal, AddedAddressIsJournalledBeforeItIsAddedAndRemovedByRollback) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3);
  CRollback journal(net);
  CNetIface pc1 = IfaceOf(net, "pc1");
  // Some interface already has an address in 192.168.1.0/24: nothing is added or journalled.
  EXPECT_FALSE(pc1.AddAddress(net, journal, Ipv4Address::ParseLenient("192.168.1.60"),
                              Ipv4Address::ParseLenient("255.255.255.0")));
  EXPECT_FALSE(platform::win::IniFile(CRollback::JournalPath()).ValueExists("NTEContext", "COUNT"));

  ASSERT_TRUE(pc1.AddAddress(net, journal, Ipv4Address::ParseLenient("10.1.2.3"),
                             Ipv4Address::ParseLenient("255.255.255.0")));
  platform::win::IniFile file(CRollback::JournalPath());
  EXPECT_EQ(file.ReadString("NTEContext", "COUNT", ""), "1");
  EXPECT_EQ(file.ReadString("NTEContext", "NTEContext1", ""),
            std::to_string(Ipv4Address::ParseLenient("10.1.2.3").HostOrder()));
  // The record holds the network, not the address.
  EXPECT_EQ(pc1.Info().addresses.back().address.ToString(), "10.1.2.0");

  EXPECT_TRUE(CRollback(net).Run(false));
  EXPECT_EQ(net.Find("pc1")->addresses.size(), 0u);
}

TEST(RollbackJournal, FailedAdditionLeavesNothingForTheRollbackToRemove) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  CRollback journal(net);
  CNetIface ghost;  // index 0: the platform refuses it
  EXPECT_FALSE(ghost.AddAddress(net, journal, Ipv4Address::ParseLenient("10.9.9.9"),
                                Ipv4Address::ParseLenient("255.0.0.0")));
  EXPECT_EQ(journal.ReadNteContext(1), 0u);
  net.calls.clear();
  CRollback(net).Run(false);
  EXPECT_TRUE(net.calls.empty());
}

TEST(RollbackJournal, InterfaceSwitchedToDhcpGetsItsSettingsBackAndFoundInterfaceIsSpared) {
  TempHostDir host;
  FakePcNetwork net;
  auto& pc0 = net.Add("pc0", 2, "192.168.1.33");
  pc0.dns = {Ipv4Address::ParseLenient("8.8.4.4")};
  net.Add("pc1", 3, "10.0.5.2");
  {
    CRollback journal(net);
    CNetIfaceList list;
    list.RefreshInterfaces(net);
    for (const auto& i : list.Items()) journal.RecordSwitchedOn(i.Info().pnpInstanceId);
    for (const char* name : {"pc0", "pc1"}) {
      ASSERT_TRUE(journal.RecordInterfaceParams(FakePcNetwork::GuidOf(name)));
      CNetsh::SetAddressDhcp(net, name);
      CNetsh::SetDnsDhcp(net, name);
    }
  }
  // A second search saves nothing over the first export: that one holds what the PC had.
  ASSERT_TRUE(CRollback(net).RecordInterfaceParams(FakePcNetwork::GuidOf("pc0")));
  EXPECT_NE(host.Read(FakePcNetwork::GuidOf("pc0")).find("192.168.1.33"), std::string::npos);

  // The search found a device through pc1.
  host.Write("result.ini", "[IFACE_0]\r\nGUID=" + FakePcNetwork::GuidOf("pc1") +
                               "\r\nPNPID=ROOT\\IF_pc1&\\0\r\n");
  net.calls.clear();
  EXPECT_TRUE(CRollback(net).Run(false));
  EXPECT_EQ(net.calls, (std::vector<std::string>{"import " + FakePcNetwork::GuidOf("pc0"),
                                                 "down pc0", "up pc0"}));
  EXPECT_FALSE(net.Find("pc0")->dhcp);
  EXPECT_EQ(net.Find("pc0")->addresses.at(0).first.ToString(), "192.168.1.33");
  EXPECT_EQ(net.Find("pc0")->dns.at(0).ToString(), "8.8.4.4");
  EXPECT_TRUE(net.Find("pc1")->dhcp);
}

TEST(RollbackJournal, RefusesSavedSettingsItDidNotWrite) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  std::string guid = FakePcNetwork::GuidOf("pc0");
  host.Write("elsewhere", guid + "\n0\n");
  symlink(host.File("elsewhere").c_str(), host.File(guid).c_str());
  host.Write("rback.ini", "[PARAMS]\r\n0=../../etc/passwd\r\n1=" + guid + "\r\n2={\"x\"}\r\n");
  net.calls.clear();
  EXPECT_FALSE(CRollback(net).Run(false));
  EXPECT_TRUE(net.calls.empty());
  // A plain file of ours that others may write is refused too.
  unlink(host.File(guid).c_str());
  host.Write(guid, guid + "\n0\n");
  chmod(host.File(guid).c_str(), 0666);
  EXPECT_TRUE(CRollback::TrustedExportFile(guid).empty());
  chmod(host.File(guid).c_str(), 0644);
  EXPECT_EQ(CRollback::TrustedExportFile(guid), host.File(guid));
}

// The export of an adapter's settings (its addresses, routes and name servers) is the user's
// alone, and goes with the journal that names it; a file of the same kind the journal does not
// name stays.
TEST(RollbackJournal, TheSettingsExportIsPrivateAndGoesWithTheJournal) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3, "10.0.5.2");
  const std::string guid = FakePcNetwork::GuidOf("pc0");
  const std::string other = FakePcNetwork::GuidOf("pc1");
  ASSERT_TRUE(CRollback(net).RecordInterfaceParams(guid));
  host.Write(other, other + "\n0\n");
  struct stat info {};
  ASSERT_EQ(::stat(host.File(guid).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  CRollback::DeleteRollbackJournal();
  EXPECT_NE(::stat(CRollback::JournalPath().c_str(), &info), 0);
  EXPECT_NE(::stat(host.File(guid).c_str(), &info), 0) << "the export outlived its journal";
  EXPECT_EQ(::stat(host.File(other).c_str(), &info), 0) << "a file no journal names stays";
}

TEST(RollbackJournal, WiredAdapterSwitchedOnBySearchGoesOffAgainAndLoopbackIsNeverListed) {
  TempHostDir host;
  FakePcNetwork net;
  auto& lo = net.Add("lo", 1, "127.0.0.1");
  lo.loopback = true;
  lo.pnp = "ROOT\\IF_lo&\\0";
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3).up = false;
  net.Add("wl0", 4, {}, 2).up = false;

  CEthAdapterList adapters;
  adapters.Load(net);
  std::vector<std::string> ids;
  for (const auto& a : adapters.Items()) ids.push_back(a.pnpDeviceId);
  EXPECT_EQ(ids, (std::vector<std::string>{"ROOT\\IF_pc0&", "ROOT\\IF_pc1&", "ROOT\\IF_wl0&"}));

  CRollback journal(net);
  adapters.EnableAllWired(net, journal);
  EXPECT_TRUE(net.Find("pc1")->up);
  EXPECT_FALSE(net.Find("wl0")->up);
  EXPECT_EQ(platform::win::IniFile(CRollback::JournalPath()).ReadString("OFF", "0", ""),
            "ROOT\\IF_pc1&");

  EXPECT_TRUE(CRollback(net).Run(false));
  EXPECT_FALSE(net.Find("pc1")->up);
  // A full rollback restarts every interface but never loopback.
  net.calls.clear();
  CRollback(net).Run(true);
  for (const auto& c : net.calls) EXPECT_EQ(c.find(" lo"), std::string::npos) << c;
  EXPECT_TRUE(net.Find("lo")->up);
}

TEST(RollbackJournal, ReplayTwiceThenDeleteJournal) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  CRollback(net).RecordNteContext(Ipv4Address::ParseLenient("10.0.0.9").HostOrder());
  CRollback(net).Run(false);
  CRollback(net).Run(false);
  EXPECT_EQ(net.calls, (std::vector<std::string>{"delete 10.0.0.9", "delete 10.0.0.9"}));
  CRollback::DeleteRollbackJournal();
  EXPECT_FALSE(std::filesystem::exists(host.File("rback.ini")));
}

// Switches made for a caller outside the search are journalled first, each connection by its
// instance id and only when it changes, so the rollback after a crash puts every adapter back.
TEST(RollbackJournal, JournalledAdapterSwitchesAreUndoneByTheRollback) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3).up = false;
  net.Add("pc2", 4);
  {
    CRollback journal(net);
    EXPECT_EQ(DisableEnableConnections(net, "IF_pc0&", false, &journal), kStatusOk);
    EXPECT_EQ(DisableEnableConnections(net, "IF_pc1&", true, &journal), kStatusOk);
    // Already on: nothing changes, so nothing is journalled that the rollback would switch off.
    EXPECT_EQ(DisableEnableConnections(net, "IF_pc2&", true, &journal), kStatusFailed);
  }
  EXPECT_FALSE(net.Find("pc0")->up);
  EXPECT_TRUE(net.Find("pc1")->up);
  platform::win::IniFile file(CRollback::JournalPath());
  EXPECT_EQ(file.ReadString("ON", "0", ""), "ROOT\\IF_pc0&\\0");
  EXPECT_FALSE(file.ValueExists("ON", "1"));
  EXPECT_EQ(file.ReadString("OFF", "0", ""), "ROOT\\IF_pc1&\\0");
  EXPECT_FALSE(file.ValueExists("OFF", "1"));

  EXPECT_TRUE(CRollback(net).Run(false));
  EXPECT_TRUE(net.Find("pc0")->up);
  EXPECT_FALSE(net.Find("pc1")->up);
  EXPECT_TRUE(net.Find("pc2")->up);
}

TEST(RollbackJournal, AdapterIsNotSwitchedWhenItsJournalEntryCannotBeWritten) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  ASSERT_EQ(mkdir(CRollback::JournalPath().c_str(), 0700), 0);  // the journal cannot be a file
  CRollback journal(net);
  EXPECT_EQ(DisableEnableConnections(net, "IF_pc0&", false, &journal), kStatusFailed);
  EXPECT_TRUE(net.Find("pc0")->up);
  EXPECT_TRUE(net.calls.empty());
}

// An adapter switched on and later off again (or the reverse) before a rollback goes back to the
// state it had before the first switch, whichever callers did the switching.
TEST(RollbackJournal, AdapterSwitchedTwiceGoesBackToItsFirstState) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  net.Add("pc1", 3).up = false;
  {
    CRollback journal(net);
    ASSERT_EQ(DisableEnableConnections(net, "IF_pc1&", true, &journal), kStatusOk);
    ASSERT_EQ(DisableEnableConnections(net, "IF_pc1&", false, &journal), kStatusOk);
    ASSERT_EQ(DisableEnableConnections(net, "IF_pc0&", false, &journal), kStatusOk);
    ASSERT_EQ(DisableEnableConnections(net, "IF_pc0&", true, &journal), kStatusOk);
    // A later search lists the interfaces it sees as ones to keep on.
    EXPECT_TRUE(journal.RecordSwitchedOn("ROOT\\IF_pc0&\\0"));
  }
  ASSERT_EQ(DisableEnableConnections(net, "IF_pc1&", true),
            kStatusOk);  // a search, say, turned it on
  {
    CRollback journal(net);
    EXPECT_TRUE(journal.RecordSwitchedOn("ROOT\\IF_pc1&\\0"));
  }

  CRollback(net).Run(false);  // pc0 is on already, so its switch reports no change
  EXPECT_TRUE(net.Find("pc0")->up);
  EXPECT_FALSE(net.Find("pc1")->up);
}

// The rollback switches an interface off to apply its saved settings; one that no earlier entry
// lists (it came up after the search listed the interfaces) must come back on all the same.
TEST(RollbackJournal, InterfaceWithSavedSettingsComesBackOnWithoutAnEarlierEntry) {
  TempHostDir host;
  FakePcNetwork net;
  net.Add("pc0", 2, "192.168.1.33");
  ASSERT_TRUE(CRollback(net).RecordInterfaceParams(FakePcNetwork::GuidOf("pc0")));
  CNetsh::SetAddressDhcp(net, "pc0");

  EXPECT_TRUE(CRollback(net).Run(false));
  EXPECT_TRUE(net.Find("pc0")->up);
  EXPECT_FALSE(net.Find("pc0")->dhcp);
  EXPECT_EQ(net.Find("pc0")->addresses.at(0).first.ToString(), "192.168.1.33");
}
