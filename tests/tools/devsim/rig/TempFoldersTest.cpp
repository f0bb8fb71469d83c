// A device program keeps the folders of its DHCP and FTP sides in the lab's work folder, so that
// nothing of it outlives the lab, even when the program is killed and never removes them itself.
#include "tests/BuildPaths.h"
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;

namespace {

constexpr const char* kProfile =
    "[device]\nlogin-style = none\n[dhcp]\npool = 33-40\n[ftp]\nfile rom-0 = x\n";

// The names of a folder's entries that start with prefix.
std::vector<std::string> EntriesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

// TMPDIR set to a private folder while the object lives; the folder is removed with it.
class PrivateTemp {
 public:
  PrivateTemp() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    std::string pattern = (std::filesystem::temp_directory_path() / "devsim-temp-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    ::setenv("TMPDIR", path_.c_str(), 1);
  }
  ~PrivateTemp() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(DevsimRig, AKilledDeviceLeavesNoFolderBehindTheLab) {
  NETLAB_REQUIRE_LAB();
  PrivateTemp temp;
  ASSERT_FALSE(temp.Path().empty());
  {
    NetLab lab;
    const std::string dir = lab.WorkDirectory();
    const std::string profile = dir + "/sides.profile", log = dir + "/devsim.log";
    std::ofstream(profile) << kProfile;
    const pid_t device = lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23",
                                            "--profile", profile, "--ftp-port", "0"},
                                           {}, log);
    ASSERT_TRUE(netlab::WaitForFileText(log, "ftp on", 10s)) << ReadWholeFile(log);
    EXPECT_EQ(EntriesStartingWith(dir, "devsim-ftp.").size(), 1u);
    EXPECT_EQ(EntriesStartingWith(dir, "devsim-dhcp-").size(), 1u);
    // Killed, the program removes nothing; its DHCP server runs on until the lab ends.
    ::kill(device, SIGKILL);
    ::waitpid(device, nullptr, 0);
  }
  EXPECT_TRUE(EntriesStartingWith(temp.Path(), "devsim-").empty());
  EXPECT_TRUE(EntriesStartingWith(temp.Path(), "netlab-").empty());
}
