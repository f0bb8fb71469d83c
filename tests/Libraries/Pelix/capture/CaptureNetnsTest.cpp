// Real captures inside two network namespaces that each test creates: "pc" with pc0
// 192.168.1.33/24 and "dev" with dev0 192.168.1.1/24, joined by a veth pair. The listeners run
// in the pc namespace through capture_probe; nothing touches the host's own namespace.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Args = std::vector<std::string>;

struct Spawned {
  pid_t pid = -1;
  int output = -1;  // read end of the child's stdout
};

Spawned Spawn(const Args& args) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int status = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (status != 0) {
    close(pipeFds[0]);
    return {};
  }
  return {pid, pipeFds[0]};
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

int Wait(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RunResult {
  int exitCode = -1;
  std::string output;
};

RunResult RunProgram(const Args& args) {
  const Spawned child = Spawn(args);
  if (child.pid < 0) return {};
  RunResult result;
  result.output = ReadAll(child.output);
  close(child.output);
  result.exitCode = Wait(child.pid);
  return result;
}

std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

const char* const kDeviceMac = "02:AB:CD:00:00:01";
const char* const kPcMac = "02:00:00:00:00:33";

class CaptureNetnsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create network namespaces";
    const std::string suffix = std::to_string(getpid());
    pc_ = "rlxcap-pc-" + suffix;
    dev_ = "rlxcap-dev-" + suffix;
    folder_ = std::filesystem::temp_directory_path() / ("rlxcap-" + suffix);
    std::filesystem::create_directories(folder_);
    created_ = true;
    for (const Args& step : std::vector<Args>{
             {"ip", "netns", "add", pc_},
             {"ip", "netns", "add", dev_},
             {"ip", "-n", pc_, "link", "add", "pc0", "address", kPcMac, "type", "veth", "peer", "name", "dev0",
              "address", kDeviceMac, "netns", dev_},
             {"ip", "-n", pc_, "link", "set", "lo", "up"},
             {"ip", "-n", dev_, "link", "set", "lo", "up"},
             {"ip", "-n", pc_, "addr", "add", "192.168.1.33/24", "dev", "pc0"},
             {"ip", "-n", dev_, "addr", "add", "192.168.1.1/24", "dev", "dev0"},
             {"ip", "-n", pc_, "link", "set", "pc0", "up"},
             {"ip", "-n", dev_, "link", "set", "dev0", "up"}}) {
      ASSERT_EQ(RunProgram(step).exitCode, 0) << "rig step failed: " << step[3] << " " << step[4];
    }
  }

  void TearDown() override {
    for (const auto& child : background_) {
      kill(child.pid, SIGTERM);
      Wait(child.pid);
      close(child.output);
    }
    if (!created_) return;
    RunProgram({"ip", "netns", "del", pc_});
    RunProgram({"ip", "netns", "del", dev_});
    std::filesystem::remove_all(folder_);
  }

  // Runs capture_probe in the pc namespace.
  RunResult Probe(const Args& probeArgs) {
    Args args{"ip", "netns", "exec", pc_, CAPTURE_PROBE};
    args.insert(args.end(), probeArgs.begin(), probeArgs.end());
    return RunProgram(args);
  }

  // Starts a program in the device namespace; it is stopped when the test ends.
  Spawned StartInDevice(const Args& program) {
    Args args{"ip", "netns", "exec", dev_};
    args.insert(args.end(), program.begin(), program.end());
    const Spawned child = Spawn(args);
    if (child.pid > 0) background_.push_back(child);
    return child;
  }

  std::string pc_, dev_;
  std::filesystem::path folder_;
  bool created_ = false;
  std::vector<Spawned> background_;
};

TEST_F(CaptureNetnsTest, ArpSweepFindsTheDevice) {
  const auto run = Probe({"arp", "pc0", "1000", "--addr", "192.168.1.33/255.255.255.0", "--net",
                          "192.168.1.0/255.255.255.0", "--maker-prefix", "02:AB:CD"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "node "),
            std::vector<std::string>{"192.168.1.1 02:AB:CD:00:00:01 0.0.0.0 pc0 "})
      << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "result "), std::vector<std::string>{"1"});
  const auto logs = LinesStartingWith(run.output, "log ");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Listening..."), logs.end()) << run.output;
}

TEST_F(CaptureNetnsTest, ArpMakerFilterDropsAForeignPrefix) {
  const auto run = Probe({"arp", "pc0", "1000", "--addr", "192.168.1.33/255.255.255.0", "--net",
                          "192.168.1.0/255.255.255.0", "--maker-prefix", "00:11:22"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(LinesStartingWith(run.output, "node ").empty()) << run.output;
}

TEST_F(CaptureNetnsTest, ArpProbeTellsATakenAddressFromAFreeOne) {
  const auto taken = Probe({"arp-probe", "pc0", "500", "--addr", "192.168.1.33/255.255.255.0", "--net",
                            "192.168.1.1/255.255.255.0"});
  EXPECT_EQ(LinesStartingWith(taken.output, "node "),
            std::vector<std::string>{"192.168.1.1 02:AB:CD:00:00:01 0.0.0.0 pc0 "})
      << taken.output;
  const auto free = Probe({"arp-probe", "pc0", "500", "--addr", "192.168.1.33/255.255.255.0", "--net",
                           "192.168.1.60/255.255.255.0"});
  EXPECT_TRUE(LinesStartingWith(free.output, "node ").empty()) << free.output;
}

TEST_F(CaptureNetnsTest, NoListenInAMakerNetwork) {
  const auto run = Probe({"arp", "pc0", "500", "--addr", "192.168.1.33/255.255.255.0", "--net",
                          "192.168.1.0/255.255.255.0", "--maker-net", "192.168.1.0/255.255.255.0"});
  EXPECT_EQ(LinesStartingWith(run.output, "log "), std::vector<std::string>{"SnifferARP canceled! Orvek IP present!"});
  EXPECT_EQ(LinesStartingWith(run.output, "result "), std::vector<std::string>{"0"});
}

TEST_F(CaptureNetnsTest, MissingDeviceEndsTheListenQuietly) {
  const auto run = Probe({"dhcp", "nosuch0", "200", "--addr", "192.168.1.33/255.255.255.0"});
  EXPECT_EQ(LinesStartingWith(run.output, "log "), std::vector<std::string>{"SnifferDHCPDiscover begin"});
  EXPECT_EQ(LinesStartingWith(run.output, "result "), std::vector<std::string>{"0"}) << run.output;
}

TEST_F(CaptureNetnsTest, DhcpListenSniffsTheOfferOfUdhcpd) {
  const auto config = folder_ / "udhcpd.conf";
  std::ofstream(config) << "start 192.168.1.100\nend 192.168.1.150\ninterface dev0\n"
                        << "lease_file " << (folder_ / "leases").string() << "\n"
                        << "pidfile " << (folder_ / "udhcpd.pid").string() << "\n"
                        << "option subnet 255.255.0.0\n";
  const Spawned server = StartInDevice({"busybox", "udhcpd", "-f", "-a", "100", config.string()});
  ASSERT_GT(server.pid, 0);
  usleep(500 * 1000);  // let udhcpd open its socket

  const auto run = Probe({"dhcp", "pc0", "3000", "--addr", "192.168.1.33/255.255.255.0"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "node "),
            std::vector<std::string>{"192.168.1.1 02:AB:CD:00:00:01 255.255.0.0 pc0 "})
      << run.output;
  const auto logs = LinesStartingWith(run.output, "log ");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "192.168.1.1.67 -> 255.255.255.255.68"), logs.end()) << run.output;
  EXPECT_EQ(logs.back(), "SnifferDHCPDiscover end");
}

TEST_F(CaptureNetnsTest, StorageDeviceListenReadsTheModel) {
  const Spawned responder = StartInDevice({CAPTURE_PROBE, "nas-responder", "dev0", "192.168.1.1", "NAS-7", "8"});
  ASSERT_GT(responder.pid, 0);
  char ready[6] = {};
  ASSERT_EQ(read(responder.output, ready, 5), 5);
  ASSERT_STREQ(ready, "ready");

  const auto run = Probe({"nas", "pc0", "1000", "--addr", "192.168.1.33/255.255.255.0"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(LinesStartingWith(run.output, "node "),
            std::vector<std::string>{"192.168.1.1 02:AB:CD:00:00:01 0.0.0.0 pc0 NAS-7"})
      << run.output;
}

}  // namespace
