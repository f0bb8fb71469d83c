// The DHCP client's state folder and the folders made on the way to it are private: the lock of
// the single running wizard shares their parent and refuses one that lets other users in.

#include "Platform/netcfg/DhcpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::netcfg::DhcpClient;
using platform::netcfg::DhcpClientSettings;

namespace {

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DhcpStateFolder, EveryFolderMadeOnTheWayIsPrivateAndAnExistingOneIsLeftAlone) {
  const fs::path top = fs::temp_directory_path() / ("dhcp-state-" + std::to_string(::getpid()));
  fs::create_directories(top / "kept");
  fs::permissions(top / "kept", fs::perms(0755));
  const mode_t umaskBefore = ::umask(022);
  for (const fs::path& state : {top / "run" / "routelynx" / "netcfg", top / "kept" / "netcfg"}) {
    DhcpClientSettings settings;
    settings.stateDirectory = state.string();
    settings.eventProgram = (top / "no-such-program").string();
    // The missing event program ends the start after the folders were made.
    EXPECT_FALSE(DhcpClient(settings).Start("pc0"));
    EXPECT_EQ(ModeOf(state), 0700u) << state;
  }
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(top / "run"), 0700u);
  EXPECT_EQ(ModeOf(top / "run" / "routelynx"), 0700u);
  EXPECT_EQ(ModeOf(top / "kept"), 0755u);
  fs::remove_all(top);
}

}  // namespace
