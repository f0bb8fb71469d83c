// The search binding's own logic: the clean-exit mark, the node ranking and the row rule, and
// what it does when the search server is not there.

#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "tests/Ordana/device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

TEST(ExitMark, ReadsAndWritesKeepingOtherSections) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  EXPECT_TRUE(TADS4::ReadExitMark(path)) << "absent means clean";
  QFile f(dir.path() + "/rbacktmp.ini");
  f.open(QIODevice::WriteOnly);
  f.write("[Other]\r\nKey=1\r\n[exit]\r\nisok = 0\r\n");
  f.close();
  EXPECT_FALSE(TADS4::ReadExitMark(path));
  TADS4::WriteExitMark(path, true);
  EXPECT_TRUE(TADS4::ReadExitMark(path));
  f.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.contains("[Other]")) << text.toStdString();
  EXPECT_TRUE(text.contains("Key=1")) << text.toStdString();
  TADS4::WriteExitMark(path + "/", false);
  EXPECT_FALSE(TADS4::ReadExitMark(path));
}

TEST(ExitMark, NoNumberReadsClean) {
  QTemporaryDir dir;
  QFile f(dir.path() + "/rbacktmp.ini");
  f.open(QIODevice::WriteOnly);
  f.write("[Exit]\r\nIsOK=yes\r\n");
  f.close();
  EXPECT_TRUE(TADS4::ReadExitMark(dir.path().toStdString()));
}

// The mark tells whether the PC was left changed: the owner's alone, also when an earlier
// version left the file open to others.
TEST(ExitMark, IsWrittenForTheOwnerOnly) {
  namespace fs = std::filesystem;
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString();
  const fs::path mark = path + "/rbacktmp.ini";
  const auto mode = [&mark] { return fs::status(mark).permissions() & fs::perms::mask; };
  TADS4::WriteExitMark(path, false);
  EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(mark, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  TADS4::WriteExitMark(path, true);
  EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);
}

TNetNode Node(const char* ip, bool maker, bool open, int32_t state, int32_t identified,
              const char* model = "") {
  TNetNode node;
  node.IP = ip;
  node.MakerMac = maker;
  node.TelnetOpen = open;
  node.State = state;
  node.IdentifyResult = identified;
  node.Model = model;
  node.Row = -2;
  return node;
}

TEST(TNetNodesList, RanksMakerIdentifiedFirstAndKeepsEqualRanksInOrder) {
  TNetNode foreign = Node("10.0.0.9", false, false, 0, 0);
  TNetNode unknownMaker = Node("192.168.1.7", true, true, 0, 50);
  TNetNode identified = Node("192.168.1.1", true, true, 2, 0, "R-5300");
  TNetNode alsoForeign = Node("10.0.0.8", false, false, 0, 0);
  TNetNodesList list;
  list.Clear();
  for (TNetNode* n : {&foreign, &unknownMaker, &identified, &alsoForeign}) list.Add(n);
  list.SortByRank();
  EXPECT_EQ(unknownMaker.Rank, 170);
  EXPECT_EQ(identified.Rank, 100);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.GetNode(0), &identified);
  EXPECT_EQ(list.GetNode(1), &unknownMaker);
  EXPECT_EQ(list.GetNode(2), &foreign);
  EXPECT_EQ(list.GetNode(3), &alsoForeign);
}

TEST(TNetNodesList, NodesWithoutARowNeverMoveForward) {
  TNetNode first = Node("10.0.0.9", false, false, 0, 0);
  TNetNode rowless = Node("192.168.1.1", true, true, 2, 0, "R-5300");
  rowless.Row = -1;
  TNetNodesList list;
  list.Clear();
  list.Add(&first);
  list.Add(&rowless);
  EXPECT_EQ(first.Row, 1);
  EXPECT_EQ(rowless.Row, -1);
  list.SortByRank();
  EXPECT_EQ(list.GetNode(0), &first);
}

// A registry of its own with nothing registered: every object of the search server fails to be
// created, and so does every call on it.
class NoSearchServer : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    database = std::make_unique<TXMLDevice>(*state);
    // A walk that never ends would hang the test program: end it instead.
    alarm(120);
  }
  void TearDown() override { alarm(0); }
  std::string Log() const { return ReadPlain("LOG.TXT"); }
  std::unique_ptr<TXMLDevice> database;
};

TEST_F(NoSearchServer, TheAdapterLookupsEndEmpty) {
  const PcAdapterData byId = TADS4::FindAdapterById("{70633000-0000-0000-0000-000000000000}");
  EXPECT_EQ(byId.InterfaceId + byId.Mac + byId.Gate + byId.Mask, "");
  const PcAdapterData byAddress = TADS4::FindAdapterForAddress("192.168.1.1");
  EXPECT_EQ(byAddress.InterfaceId + byAddress.Mac + byAddress.Gate + byAddress.Mask, "");
}

struct StoredCase {
  const char* value;
  const char* used;
};

// A remembered router address is probed with the factory password and searched: only a dotted
// IPv4 address is taken, anything else is logged and ignored.
TEST_F(NoSearchServer, ARememberedAddressIsUsedOnlyAsADottedIpv4Address) {
  for (const StoredCase& c : std::initializer_list<StoredCase>{
           {"192.168.1.7", "192.168.1.7"},
           {"", ""},
           {"192.168.1.7 ", ""},
           {"192.168.1.7\r\nsys reboot", ""},
           {"router.example", ""},
           {"192.168.1", ""},
           {"300.1.1.1", ""},
           {"0x7f.1", ""},
       }) {
    const std::string before = Log();
    EXPECT_EQ(TADS4::StoredAddress(c.value, "R5300TMV"), c.used) << c.value;
    const bool logged = Log().size() > before.size();
    EXPECT_EQ(logged, std::string(c.value) != c.used) << c.value;
  }
}

// The PC changes of an earlier search are still listed: the next start must recover them.
TEST_F(NoSearchServer, AFailedRollbackLeavesTheExitUnclean) {
  TADS4 search(*state, *database);
  TADS4::WriteExitMark(Dir(), false);
  EXPECT_FALSE(search.Rollback());
  EXPECT_FALSE(TADS4::ReadExitMark(Dir()));
}

}  // namespace
