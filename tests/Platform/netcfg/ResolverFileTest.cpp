#include "Platform/netcfg/ResolverFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace platform::netcfg;

namespace {

// A stand-in resolvectl first on PATH: it records its arguments, one run a line, and answers
// "dns LINK" as systemd-resolved does.
class FakeResolvectl : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/netcfg-resolvectl-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    std::ofstream(folder_ / "resolvectl")
        << "#!/bin/sh\n"
           "echo \"$*\" >> \""
        << (folder_ / "calls").string()
        << "\"\n"
           "[ \"$1\" = dns ] && [ $# -eq 2 ] && echo \"Link 2 ($2): 192.168.1.1 8.8.8.8\"\n"
           "exit 0\n";
    chmod((folder_ / "resolvectl").c_str(), 0755);
    path_ = std::getenv("PATH");
    setenv("PATH", (folder_.string() + ":" + path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", path_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  std::string Calls() const {
    std::ifstream in(folder_ / "calls");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
  std::string path_;
  const ResolverTarget resolved_{ResolverTarget::Kind::Resolved, {}};
};

}  // namespace

TEST_F(FakeResolvectl, SetsReadsAndRestoresTheServersOfOneLink) {
  EXPECT_TRUE(
      SetResolverServers(resolved_, "pc0",
                         {*Ipv4Address::Parse("192.168.1.99"), *Ipv4Address::Parse("10.0.0.53")})
          .IsOk());
  EXPECT_TRUE(SetResolverServers(resolved_, "pc0", {}).IsOk());
  auto state = ReadResolverState(resolved_, "pc0");
  ASSERT_TRUE(state.IsOk()) << state.Status().Message();
  EXPECT_TRUE(state.value().existed);
  EXPECT_EQ(state.value().text, "192.168.1.1 8.8.8.8");
  EXPECT_TRUE(RestoreResolverState(resolved_, "pc0", state.value()).IsOk());
  EXPECT_TRUE(RestoreResolverState(resolved_, "pc0", {false, ""}).IsOk());
  // A journal that holds anything but addresses runs nothing.
  EXPECT_EQ(RestoreResolverState(resolved_, "pc0", {true, "1.1.1.1 --interface=x"}).ErrorNumber(),
            EINVAL);
  EXPECT_EQ(Calls(),
            "dns pc0 192.168.1.99 10.0.0.53\n"
            "revert pc0\n"
            "dns pc0\n"
            "dns pc0 192.168.1.1 8.8.8.8\n"
            "revert pc0\n");
}
