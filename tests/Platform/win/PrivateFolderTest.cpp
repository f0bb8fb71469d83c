/*
 * Tests two helpers. MakePrivateFolder creates a new folder named with the given prefix directly
 * inside an existing parent, letting only its owner in. CanCreateFilesIn tells whether a file can
 * be made in a path and leaves nothing behind.
 */
#include "Platform/win/PrivateFolder.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

TEST(PrivateFolder, EachCallMakesANewFolderOnlyTheOwnerCanEnter) {
  TempFolder parent;
  const fs::path first = platform::win::MakePrivateFolder(parent.Path(), "diag-");
  const fs::path second = platform::win::MakePrivateFolder(parent.Path(), "diag-");
  EXPECT_NE(first, second);
  for (const fs::path& folder : {first, second}) {
    EXPECT_EQ(folder.parent_path(), parent.Path());
    EXPECT_EQ(folder.filename().string().rfind("diag-", 0), 0u) << folder;
    // Masked to all permission bits, the mode must be exactly owner read, write and execute.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  }
}

TEST(PrivateFolder, AMissingParentIsAnError) {
  TempFolder parent;
  EXPECT_THROW(platform::win::MakePrivateFolder(parent / "missing", "diag-"), std::system_error);
}

TEST(PrivateFolder, FilesCanBeCreatedOnlyInWritableFolders) {
  TempFolder parent;
  std::ofstream(parent / "file.txt") << "x";
  EXPECT_TRUE(platform::win::CanCreateFilesIn(parent.Path()));
  EXPECT_FALSE(platform::win::CanCreateFilesIn(parent / "file.txt"));
  EXPECT_FALSE(platform::win::CanCreateFilesIn(parent / "missing"));
  // This case holds whichever user runs the test, root included.
  EXPECT_FALSE(platform::win::CanCreateFilesIn("/proc/self")) << "not writable even for root";
  // Only file.txt may remain, so each probe must remove whatever it created.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(parent.Path()), {}).size(), 1u)
      << "no probe left";
}
