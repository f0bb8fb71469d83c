/*
 * Checks how WriteFileAtomically treats a leftover temporary copy of its target. Each case plants
 * a file or a symlink beside SETUP.INI, writes the target, then checks whether the leftover is
 * still there. Only a plain file that carries the target's own temporary name, belongs to the
 * caller and has no lock on it is expected to go. The symlink case also checks that the file it
 * points at keeps its content.
 */
#include "Platform/win/AtomicFile.h"

#include "tests/Platform/win/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace atomic_file_test {

using namespace platform::win;

namespace {

// label names the case, name is the leftover's file name in the folder, kind says how it is
// planted, and removed says whether the write should delete it.
struct LeftoverCase {
  const char* label;
  const char* name;
  enum { Plain, HeldByLiveWriter, OtherUsers, Symlink } kind;
  bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) { *out << c.label; }

class TemporaryLeftover : public testing::TestWithParam<LeftoverCase> {};

}  // namespace

// A writer killed before its rename leaves a full copy of the file; the next write of the same
// file removes it unless a live writer still holds it or it belongs to someone else.
TEST_P(TemporaryLeftover, NextWriteRemovesOnlyADeadWritersOwnCopy) {
  const LeftoverCase& c = GetParam();
  TempFolder folder;
  const auto target = folder / "SETUP.INI";
  const auto leftover = folder / c.name;
  int held = -1;
  if (c.kind == LeftoverCase::Symlink) {
    WriteText(folder / "elsewhere", "keep");
    ASSERT_EQ(::symlink((folder / "elsewhere").c_str(), leftover.c_str()), 0);
  } else {
    WriteText(leftover, "[PPP]\nPassword=secret\n");
  }
  if (c.kind == LeftoverCase::HeldByLiveWriter) {
    // An exclusive flock on the leftover stands for a writer that is still running; the descriptor
    // stays open until the write has been checked.
    held = ::open(leftover.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
  }
  if (c.kind == LeftoverCase::OtherUsers) {
    // Giving the file to another owner needs root, so without it the case is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file away";
    ASSERT_EQ(::chown(leftover.c_str(), 65534, 65534), 0);
  }

  WriteFileAtomically(target, "[PPP]\n", 0600);

  EXPECT_EQ(ReadText(target), "[PPP]\n");
  // symlink_status does not follow links, so in the symlink case the link itself is tested, not
  // its target.
  EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(leftover)), !c.removed);
  if (c.kind == LeftoverCase::Symlink) {
    EXPECT_EQ(ReadText(folder / "elsewhere"), "keep");
  }
  if (held >= 0) ::close(held);
  // Expected entries are the target, plus the leftover if it is kept, plus "elsewhere" in the
  // symlink case; any other entry would be a temporary file left by this write.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    ++entries;
  // No temporary file of this write remains either.
  EXPECT_EQ(entries, 1u + (c.removed ? 0 : 1) + (c.kind == LeftoverCase::Symlink ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, TemporaryLeftover,
    testing::Values(
        LeftoverCase{"killedWriter", ".SETUP.INI.tmp.Ab12Cd", LeftoverCase::Plain, true},
        LeftoverCase{"liveWriter", ".SETUP.INI.tmp.Ab12Cd", LeftoverCase::HeldByLiveWriter, false},
        LeftoverCase{"otherUser", ".SETUP.INI.tmp.Ab12Cd", LeftoverCase::OtherUsers, false},
        LeftoverCase{"symlink", ".SETUP.INI.tmp.Ab12Cd", LeftoverCase::Symlink, false},
        LeftoverCase{"otherTarget", ".PROVIDER.INI.tmp.Ab12Cd", LeftoverCase::Plain, false},
        LeftoverCase{"otherName", ".SETUP.INI.tmp.Ab12Cd.keep", LeftoverCase::Plain, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace atomic_file_test
