/*
 * Tests the file-writing side of the platform layer. AppendLogEntry adds text to a log, putting an
 * optional separator before each entry except the first. It refuses planted links and missing
 * folders, and keeps entries from concurrent threads whole. NamedMutex allows one holder per name
 * at a time and leaves its lock file on disk after release.
 */
#include "Platform/win/LogAppender.h"
#include "Platform/win/NamedMutex.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <system_error>
#include <thread>
#include <vector>

using namespace platform::win;

// The third argument goes before the entry only when the log already holds text. The first call's
// "\r\n" is dropped, the second puts "\r\n" before "second", and the third passes none, giving
// "first\r\nsecond tail". The 0600 check requires the log to be created readable and writable by
// its owner alone.
TEST(LogAppender, SeparatesEntriesOnlyAfterTheFirstAndKeepsTheLogPrivate) {
  TempFolder folder;
  const auto log = folder / "LOG.TXT";
  AppendLogEntry(log, "first", "\r\n");
  AppendLogEntry(log, "second", "\r\n");
  AppendLogEntry(log, " tail");
  EXPECT_EQ(ReadText(log), "first\r\nsecond tail");
  struct stat info {};
  ASSERT_EQ(::stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The link must make the append throw rather than write through to its target, which keeps "kept".
// A path under a folder that does not exist also throws instead of creating the folder.
TEST(LogAppender, RefusesALinkPlantedAtTheName) {
  TempFolder folder;
  WriteText(folder / "target", "kept");
  std::filesystem::create_symlink(folder / "target", folder / "logads.txt");
  EXPECT_THROW(AppendLogEntry(folder / "logads.txt", "password"), std::system_error);
  EXPECT_EQ(ReadText(folder / "target"), "kept");
  EXPECT_THROW(AppendLogEntry(folder / "missing" / "log", "x"), std::system_error);
}

// Entries of concurrent writers stay whole: each goes out in one write.
TEST(LogAppender, ConcurrentEntriesNeverInterleave) {
  TempFolder folder;
  const auto log = folder / "log";
  const std::string a(3000, 'a'), b(3000, 'b');
  std::vector<std::thread> writers;
  for (const std::string* entry : {&a, &b})
    writers.emplace_back([&, entry] {
      for (int i = 0; i < 50; ++i) AppendLogEntry(log, *entry + "\n");
    });
  for (auto& w : writers) w.join();
  const std::string text = ReadText(log);
  // Each entry is 3000 letters plus a newline, so 100 entries give 300100 bytes.
  ASSERT_EQ(text.size(), 100 * 3001u);
  // Entries start at multiples of 3001, and the first character differing from an entry's letter
  // must be its newline at offset 3000. If any entry was split by the other thread, the check
  // fails.
  for (std::size_t at = 0; at < text.size(); at += 3001)
    EXPECT_EQ(text.find_first_not_of(text[at], at), at + 3000) << "entry at " << at;
}

// A second object on the same name fails TryLock with an empty Error, while a different name locks
// independently. After the scope ends, the lock file still exists with the space written as an
// underscore, yet a new object takes the lock.
TEST(NamedMutex, OneOwnerAtATimeAndFreedWithTheOwner) {
  TempFolder folder;
  const std::string dir = (folder / "locks").string();
  {
    NamedMutex first(dir, "Orvek Routelynx");
    ASSERT_TRUE(first.TryLock()) << first.Error();
    NamedMutex second(dir, "Orvek Routelynx");
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.Error().empty()) << "owned elsewhere is no error";
    NamedMutex other(dir, "Routelynx_1_mutex");
    EXPECT_TRUE(other.TryLock()) << other.Error();
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "locks" / "Orvek_Routelynx.lock"));
  NamedMutex again(dir, "Orvek Routelynx");
  EXPECT_TRUE(again.TryLock()) << again.Error();
}
