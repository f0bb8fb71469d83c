// The DHCP client's state folder and the folders made on the way to it are private: the lock of
// the single running wizard shares their parent and refuses one that lets other users in. The
// files of each network namespace live in a folder of their own, and what a client that no
// longer runs left there is removed.

#include "Platform/netcfg/DhcpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::netcfg::DhcpClient;
using platform::netcfg::DhcpClientSettings;
using platform::netcfg::DhcpLease;
using platform::netcfg::Ipv4Address;
using platform::netcfg::NamespaceStateDirectory;
using platform::netcfg::NetworkNamespaceId;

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
    EXPECT_EQ(ModeOf(NamespaceStateDirectory(state.string())), 0700u) << state;
  }
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(top / "run"), 0700u);
  EXPECT_EQ(ModeOf(top / "run" / "routelynx"), 0700u);
  EXPECT_EQ(ModeOf(top / "kept"), 0755u);
  fs::remove_all(top);
}

// The folder of a namespace is named by the inode of its namespace file, the same whether the
// file is the thread's, the process's or one that another process names by its pid.
TEST(DhcpStateFolder, EachNetworkNamespaceHasAFolderNamedByItsInode) {
  struct stat own {};
  ASSERT_EQ(::stat("/proc/self/ns/net", &own), 0);
  EXPECT_EQ(NetworkNamespaceId(), std::uint64_t{own.st_ino});
  EXPECT_EQ(NetworkNamespaceId("/proc/" + std::to_string(::getpid()) + "/ns/net"),
            std::uint64_t{own.st_ino});
  EXPECT_EQ(NamespaceStateDirectory("/run/x"), "/run/x/net-" + std::to_string(own.st_ino));
  EXPECT_EQ(NamespaceStateDirectory("/run/x", "/no/such/namespace"), "");
  EXPECT_FALSE(NetworkNamespaceId("/no/such/namespace"));
}

// A lease and the pid file of a client that has ended: the lease does not count, both files go
// and the log gets one line. A pid file alone (no lease) is no state to report.
TEST(DhcpStateFolder, TheStateOfAClientThatNoLongerRunsIsRemovedWithALogLine) {
  const fs::path top = fs::temp_directory_path() / ("dhcp-left-" + std::to_string(::getpid()));
  std::vector<std::string> logged;
  DhcpClientSettings settings;
  settings.stateDirectory = top.string();
  settings.log = [&](const std::string& line) { logged.push_back(line); };
  const DhcpClient client(settings);
  const std::string folder = NamespaceStateDirectory(top.string());
  fs::create_directories(folder);
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ::waitpid(ended, nullptr, 0);

  DhcpLease lease;
  lease.address = *Ipv4Address::Parse("192.168.1.44");
  lease.mask = *Ipv4Address::Parse("255.255.255.0");
  lease.router = *Ipv4Address::Parse("192.168.1.1");
  std::ofstream(folder + "/rlx9.lease") << platform::netcfg::FormatLease(lease);
  std::ofstream(folder + "/udhcpc-rlx9.pid") << ended << "\n";
  EXPECT_FALSE(client.RunningClient("rlx9"));
  EXPECT_FALSE(client.Lease("rlx9"));
  EXPECT_FALSE(fs::exists(folder + "/rlx9.lease"));
  EXPECT_FALSE(fs::exists(folder + "/udhcpc-rlx9.pid"));
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "DHCP state of rlx9 (lease of 192.168.1.44) left by a client that no "
                        "longer runs: removed (" +
                        folder + ")"}));
  // Nothing left: nothing more to say.
  EXPECT_FALSE(client.Lease("rlx9"));
  EXPECT_EQ(logged.size(), 1u);
  fs::remove_all(top);
}

}  // namespace
