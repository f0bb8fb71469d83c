// Archives written by ZipArchive and read back with minizip's unzip API.
#include "Platform/zip/ZipArchive.h"

#include <gtest/gtest.h>
#include <unzip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::zip::ZipArchive;
using platform::zip::ZipError;

namespace {

// Each test gets its own mkdtemp directory holding base (the source files, with sub/deeper) and
// out (the archive destination). TearDown removes the whole directory.
class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pattern must be a writable array, because mkdtemp replaces the XXXXXX in place.
    char pattern[] = "/tmp/zip-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    base_ = dir_ / "base";
    out_ = dir_ / "out";
    fs::create_directories(base_ / "sub" / "deeper");
    fs::create_directories(out_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(base_ / name, std::ios::binary) << text;
  }

  // Member names in archive order, with their contents.
  static std::vector<std::pair<std::string, std::string>> ReadBack(const fs::path& archive) {
    std::vector<std::pair<std::string, std::string>> members;
    unzFile zip = unzOpen64(archive.c_str());
    EXPECT_NE(zip, nullptr) << archive;
    if (!zip) return members;
    // Walks the members in central-directory order. Every member must be deflated (method 8), and
    // its buffer is sized from the recorded uncompressed size.
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
      char name[512];
      unz_file_info64 info;
      EXPECT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0),
                UNZ_OK);
      EXPECT_EQ(info.compression_method, 8u) << name << " is deflated";
      EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
      std::string content(info.uncompressed_size, '\0');
      // A zero-length member is opened and closed but not read.
      if (!content.empty()) {
        EXPECT_EQ(unzReadCurrentFile(zip, content.data(), static_cast<unsigned>(content.size())),
                  static_cast<int>(content.size()));
      }
      // Closing after a full read is where unzip reports a CRC mismatch, hence the message.
      EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "CRC of " << name;
      members.emplace_back(name, content);
    }
    unzClose(zip);
    return members;
  }

  std::vector<std::string> OutFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out_)) names.push_back(entry.path().filename());
    return names;
  }

  fs::path dir_, base_, out_;
};

TEST_F(ZipArchiveTest, MembersComeBackByNameInTheOrderAddedWithTheirContents) {
  std::string big;
  // 20000 lines of repetitive text must deflate to under a quarter of their size.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
  Write("log.txt", big);
  Write("sub/adap.oid", "eth0 up\n");
  Write("sub/deeper/empty.txt", "");
  Write("bin.rom", std::string("\x00\x01\xff\x00", 4));
  {
    ZipArchive archive(out_ / "LX110303140509.ZIP", base_);
    archive.AddFile("log.txt");
    archive.AddFile("sub/adap.oid");
    archive.AddFile("sub/deeper/empty.txt");
    archive.AddFile("bin.rom");
    archive.Close();
  }
  const auto members = ReadBack(out_ / "LX110303140509.ZIP");
  EXPECT_EQ(members, (std::vector<std::pair<std::string, std::string>>{
                         {"log.txt", big},
                         {"sub/adap.oid", "eth0 up\n"},
                         {"sub/deeper/empty.txt", ""},
                         {"bin.rom", std::string("\x00\x01\xff\x00", 4)}}));
  EXPECT_LT(fs::file_size(out_ / "LX110303140509.ZIP"), big.size() / 4) << "deflated";
  // Only the finished archive may remain in out, and only its owner may read or write it.
  EXPECT_EQ(OutFolder(), std::vector<std::string>{"LX110303140509.ZIP"})
      << "no temporary file left";
  EXPECT_EQ(fs::status(out_ / "LX110303140509.ZIP").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ZipArchiveTest, AMissingMemberIsAClearErrorAndLeavesNoArchive) {
  Write("log.txt", "x");
  ZipArchive archive(out_ / "a.zip", base_);
  archive.AddFile("log.txt");
  try {
    // The error must name the missing file by its full path under base.
    archive.AddFile("config.gz");
    FAIL() << "a missing member is an error";
  } catch (const ZipError& error) {
    EXPECT_NE(std::string(error.what()).find((base_ / "config.gz").string()), std::string::npos)
        << error.what();
  }
  // After a failed member, Close also fails, and no archive appears in out.
  EXPECT_THROW(archive.Close(), ZipError);
  EXPECT_TRUE(OutFolder().empty());
}

TEST_F(ZipArchiveTest, AnArchiveNeverClosedLeavesNothingAndAnOldArchiveStaysWhole) {
  Write("log.txt", "new");
  std::ofstream(out_ / "a.zip") << "old archive";
  {
    ZipArchive archive(out_ / "a.zip", base_);
    archive.AddFile("log.txt");
  }
  EXPECT_EQ(OutFolder(), std::vector<std::string>{"a.zip"});
  std::ifstream in(out_ / "a.zip");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old archive");
}

TEST_F(ZipArchiveTest, NamesThatLeaveTheBaseFolderAreRefused) {
  std::ofstream(dir_ / "secret.txt") << "outside";
  // A parent step, an absolute path, a step out through a subfolder, an empty name and a folder
  // are each refused. Every iteration makes a fresh archive that is destroyed unclosed, so out
  // stays empty.
  for (const std::string name :
       {"../secret.txt", "/etc/passwd", "sub/../../secret.txt", "", "sub"}) {
    ZipArchive archive(out_ / "a.zip", base_);
    EXPECT_THROW(archive.AddFile(name), ZipError) << name;
  }
  EXPECT_TRUE(OutFolder().empty());
}

TEST_F(ZipArchiveTest, AFolderThatCannotBeWrittenIsAnErrorAtOnce) {
  // The constructor itself throws when the destination folder does not exist, before any member is
  // added.
  EXPECT_THROW(ZipArchive(dir_ / "no-such-folder" / "a.zip", base_), ZipError);
}

}  // namespace
