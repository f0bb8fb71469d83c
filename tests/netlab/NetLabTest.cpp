/*
 * Checks the lab against what a test can observe from outside: `ip` output, `ping`, `arping`,
 * `udhcpc` exit codes, and which namespaces are listed under /run/netns. Each test first skips
 * when no lab can be built, then builds a NetLab, works through its Ip, Run, Start and In helpers,
 * and matches text in the results. Tests that need a process to end in a particular way run this
 * same binary again, selecting a DISABLED_ LabChild test with a GoogleTest filter and naming the
 * ending in NETLAB_CHILD_END. They then read what that child printed. Whether namespaces were
 * removed is checked after the lab has gone out of scope.
 */
#include "tests/netlab/NetLab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <net/if.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

using namespace netlab;
using namespace std::chrono_literals;

namespace {

// Searches a fresh listing on each call, so a check made after a lab is destroyed sees the current
// state and not a cached one.
bool NamespaceExists(const std::string& name) {
  const auto all = ExistingNamespaces();
  return std::find(all.begin(), all.end(), name) != all.end();
}

// Runs one of the DISABLED_ child tests below in a fresh copy of this program, which builds a
// lab, prints its namespace names and its work folder, then ends the way `mode` says. The names
// first, the folder last.
std::vector<std::string> NamespacesOfChildEndingBy(const std::string& mode) {
  // Disabled tests stay skipped even when the filter names them, unless
  // --gtest_also_run_disabled_tests is also given.
  const auto out =
      platform::process::RunProcess({{"/proc/self/exe", "--gtest_also_run_disabled_tests",
                                      "--gtest_filter=LabChild.DISABLED_BuildAndEnd"},
                                     {"NETLAB_CHILD_END=" + mode}},
                                    60s);
  EXPECT_TRUE(out.IsOk());
  std::vector<std::string> names;
  // Only lines starting with "namespace " are read in this pass; substr(10) drops that prefix, so
  // "namespace a" yields "a".
  std::istringstream lines(out ? out.value().output : "");
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("namespace ", 0) == 0) names.push_back(line.substr(10));
  }
  // A second pass keeps the work folder last whatever order the lines come in, because callers
  // read it as names[2]; substr(5) drops "work ".
  std::istringstream again(out ? out.value().output : "");
  for (std::string line; std::getline(again, line);) {
    if (line.rfind("work ", 0) == 0) names.push_back(line.substr(5));
  }
  // Two namespaces plus one folder make three; on a mismatch the child's output is shown, or its
  // run status when it could not be run.
  EXPECT_EQ(names.size(), 3u) << (out ? out.value().output : out.Status().Message());
  return names;
}

}  // namespace

// The running ICMP responder gives teardown a helper process to stop, so each ending also covers
// leftover helpers.
TEST(LabChild, DISABLED_BuildAndEnd) {
  NetLab lab;
  lab.StartIcmpResponder({});
  std::printf("namespace %s\nnamespace %s\nwork %s\n", lab.PcNamespace().c_str(),
              lab.DeviceNamespace().c_str(), lab.WorkDirectory().c_str());
  // Something in the work folder, as a device program leaves there.
  std::filesystem::create_directories(lab.WorkDirectory() + "/devsim-ftp.AbCdEf/root");
  std::ofstream(lab.WorkDirectory() + "/devsim-ftp.AbCdEf/root/rom-0") << "x";
  // stdout is a pipe here, so without this flush the buffered lines would be lost when SIGTERM or
  // SIGKILL ends the process.
  std::fflush(stdout);
  // No mode lets the test return normally, so the destructor runs; "exit" skips local destructors,
  // and SIGKILL cannot be caught at all.
  const std::string mode = std::getenv("NETLAB_CHILD_END") ? std::getenv("NETLAB_CHILD_END") : "";
  if (mode == "term") raise(SIGTERM);
  if (mode == "kill") raise(SIGKILL);
  if (mode == "exit") std::exit(0);
}

// Prints 1 or 0 flags for the parent to match, e.g. "inside=1 machine=0".
TEST(LabChild, DISABLED_ReportsWhereItRuns) {
  std::printf("inside=%d machine=%d\n", InsideLabNamespace() ? 1 : 0, InMachineNamespace() ? 1 : 0);
}

// A program under test can tell that it runs in a lab namespace, and never mistakes the
// machine's namespace for one.
TEST(NetLab, ProgramsKnowWhetherTheyRunInsideTheLab) {
  NETLAB_REQUIRE_LAB();
  // readlink does not null-terminate; the zeroed buffer and size - 1 keep a final zero. The
  // resolved path is needed because `ip netns exec` execs the program itself, where /proc/self/exe
  // would name `ip`.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::vector<std::string> report{self, "--gtest_also_run_disabled_tests",
                                        "--gtest_filter=LabChild.DISABLED_ReportsWhereItRuns"};
  NetLab lab;
  const auto inside = lab.RunInPc(report);
  EXPECT_NE(inside.output.find("inside=1 machine=0"), std::string::npos) << inside.output;
  // NETLAB_NAMESPACE names the lab's PC namespace, but the program runs in the machine's
  // namespace, so InsideLabNamespace must not trust the variable alone.
  const auto outside =
      platform::process::RunProcess({report, {"NETLAB_NAMESPACE=" + lab.PcNamespace()}}, 60s);
  ASSERT_TRUE(outside.IsOk());
  EXPECT_NE(outside.value().output.find("inside=0 machine=1"), std::string::npos)
      << outside.value().output;
  EXPECT_FALSE(InsideLabNamespace());
}

TEST(NetLab, BuildsTwoJoinedNamespacesAndRemovesThem) {
  NETLAB_REQUIRE_LAB();
  // The names are copied out so they can be checked after the inner block has destroyed the lab.
  std::string pc, device, work;
  {
    NetLab lab;
    pc = lab.PcNamespace();
    device = lab.DeviceNamespace();
    work = lab.WorkDirectory();
    EXPECT_TRUE(NamespaceExists(pc));
    EXPECT_TRUE(NamespaceExists(device));
    EXPECT_NE(lab.IpInDevice({"-4", "address", "show", "dev", "dev0"}).find("192.168.1.1/24"),
              std::string::npos);
    EXPECT_NE(lab.IpInPc({"-4", "address", "show", "dev", "pc0"}).find("192.168.1.2/24"),
              std::string::npos);
    const auto ping = lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "3", "192.168.1.1"});
    EXPECT_EQ(ping.exitCode, 0) << ping.output;
    // `ip netns exec` gives the program the namespace's own /sys.
    const auto sys = lab.RunInPc({"ls", "/sys/class/net"});
    EXPECT_NE(sys.output.find("pc0"), std::string::npos) << sys.output;
    EXPECT_EQ(sys.output.find("dev0"), std::string::npos) << sys.output;
    const auto env = lab.RunInPc({"printenv", "NETLAB_NAMESPACE"});
    // printenv ends its output with a newline.
    EXPECT_EQ(env.output, pc + "\n");
  }
  EXPECT_FALSE(NamespaceExists(pc));
  EXPECT_FALSE(NamespaceExists(device));
  EXPECT_NE(access(work.c_str(), F_OK), 0);
}

// Several devices on the PC's link, each with its own MAC, and one that moves to another address
// and then to none (bridge mode).
TEST(NetLab, SeveralDevicesWithTheirOwnMacsAndAnAddressThatMoves) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.AddDevice("dev1", "02:52:4c:00:00:11", "192.168.1.5/24");
  lab.AddDevice("dev2", "02:52:4c:00:00:22", "192.168.1.6/24");
  // Each ping also fills the PC's neighbour table, which the checks below read.
  for (const char* address : {"192.168.1.1", "192.168.1.5", "192.168.1.6"}) {
    const auto ping = lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "3", address});
    EXPECT_EQ(ping.exitCode, 0) << address << ping.output;
  }
  const auto neighbours = lab.IpInPc({"neigh", "show", "dev", "pc0"});
  EXPECT_NE(neighbours.find("192.168.1.1 lladdr 02:52:4c:00:00:01"), std::string::npos)
      << neighbours;
  EXPECT_NE(neighbours.find("192.168.1.5 lladdr 02:52:4c:00:00:11"), std::string::npos)
      << neighbours;
  EXPECT_NE(neighbours.find("192.168.1.6 lladdr 02:52:4c:00:00:22"), std::string::npos)
      << neighbours;
  // Replies leave through the device's own interface.
  EXPECT_NE(lab.IpInDevice({"route", "get", "192.168.1.2", "from", "192.168.1.5"}).find("dev dev1"),
            std::string::npos);

  lab.MoveDeviceAddress("dev1", "192.168.1.7/24");
  EXPECT_EQ(lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "3", "192.168.1.7"}).exitCode, 0);
  // A one-second wait is enough for a ping that is expected to fail, and it keeps the test short.
  EXPECT_NE(lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "1", "192.168.1.5"}).exitCode, 0);
  EXPECT_NE(lab.IpInDevice({"route", "get", "192.168.1.2", "from", "192.168.1.7"}).find("dev dev1"),
            std::string::npos);
  // An empty address leaves dev1 with no "inet " line, as a device in bridge mode.
  lab.MoveDeviceAddress("dev1", "");
  EXPECT_EQ(lab.IpInDevice({"-4", "address", "show", "dev", "dev1"}).find("inet "),
            std::string::npos);
  EXPECT_NE(lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "1", "192.168.1.7"}).exitCode, 0);
  lab.MoveDeviceAddress("dev0", "10.0.0.1/24");
  EXPECT_NE(lab.IpInDevice({"-4", "address", "show", "dev", "dev0"}).find("10.0.0.1/24"),
            std::string::npos);
}

TEST(NetLab, PcWithoutAddressAndLinkDown) {
  NETLAB_REQUIRE_LAB();
  LabOptions options;
  options.pcAddress.clear();
  options.pcLinkUp = false;
  NetLab lab(options);
  const std::string link = lab.IpInPc({"-4", "address", "show", "dev", "pc0"});
  EXPECT_EQ(link.find("inet "), std::string::npos) << link;
  // The kernel flags read like "<BROADCAST,MULTICAST,UP,LOWER_UP>"; ",UP" does not match
  // ",LOWER_UP", so only the administrative flag counts.
  EXPECT_EQ(lab.IpInPc({"link", "show", "dev", "pc0"}).find(",UP"), std::string::npos);
}

TEST(NetLab, InPcRunsCodeInsideThePcNamespaceOnly) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  // The expectations run in a child process; their failures are printed there and turn the result
  // into false.
  NETLAB_EXPECT_OK(lab.InPc([] {
    EXPECT_FALSE(InMachineNamespace());
    EXPECT_NE(if_nametoindex("pc0"), 0u);
    EXPECT_EQ(if_nametoindex("dev0"), 0u);
    EXPECT_EQ(access("/sys/class/net/pc0", F_OK), 0);
  }));
  NETLAB_EXPECT_OK(lab.InDevice([] { EXPECT_NE(if_nametoindex("dev0"), 0u); }));
  // An exception escaping fn also counts as a failure.
  EXPECT_FALSE(lab.InPc([] { throw std::runtime_error("a failure inside the namespace"); }));
  // The test process itself never moved.
  EXPECT_EQ(if_nametoindex("pc0"), 0u);
}

// The PC's own hosts and resolver files show to code and programs in the PC namespace only; the
// machine's files and the device namespace keep the machine's.
TEST(NetLab, ThePcSeesItsOwnHostsAndResolverFiles) {
  NETLAB_REQUIRE_LAB();
  // The machine's files are read before any lab exists, to compare against both inside and after
  // the lab.
  const std::string machineHosts = ReadWholeFile("/etc/hosts");
  const std::string machineResolver = ReadWholeFile("/etc/resolv.conf");
  LabOptions options;
  options.pcHosts = "192.168.1.20 desktop.home\n";
  options.pcResolvConf = "nameserver 192.168.1.1\n";
  {
    NetLab lab(options);
    NETLAB_EXPECT_OK(lab.InPc([] {
      EXPECT_EQ(ReadWholeFile("/etc/hosts"), "192.168.1.20 desktop.home\n");
      EXPECT_EQ(ReadWholeFile("/etc/resolv.conf"), "nameserver 192.168.1.1\n");
    }));
    const auto program = lab.RunInPc({"cat", "/etc/hosts", "/etc/resolv.conf"});
    EXPECT_EQ(program.output, "192.168.1.20 desktop.home\nnameserver 192.168.1.1\n");
    const std::string log = lab.WorkDirectory() + "/started.log";
    lab.StartInPc({"sh", "-c", "cat /etc/hosts; echo done"}, {}, log);
    // The text spans the last hosts line and the echo, which shows the started program read the
    // lab's hosts file.
    EXPECT_TRUE(WaitForFileText(log, "desktop.home\ndone", 10s)) << ReadWholeFile(log);
    EXPECT_EQ(lab.RunInDevice({"cat", "/etc/hosts"}).output, machineHosts);
    NETLAB_EXPECT_OK(lab.InDevice([&] { EXPECT_EQ(ReadWholeFile("/etc/hosts"), machineHosts); }));
    EXPECT_EQ(ReadWholeFile("/etc/hosts"), machineHosts);
  }
  // After teardown the machine's files must still be the ones read at the start.
  EXPECT_EQ(ReadWholeFile("/etc/hosts"), machineHosts);
  EXPECT_EQ(ReadWholeFile("/etc/resolv.conf"), machineResolver);
}

TEST(NetLab, RemovesItsNamespacesWhenTheTestThrows) {
  NETLAB_REQUIRE_LAB();
  std::string pc, device;
  try {
    NetLab lab;
    pc = lab.PcNamespace();
    device = lab.DeviceNamespace();
    lab.StartIcmpResponder({});
    // Throwing unwinds the try block, so the lab and its responder are destroyed before the catch
    // runs; the names were captured first.
    throw std::runtime_error("test failed half way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(NamespaceExists(pc));
  EXPECT_FALSE(NamespaceExists(device));
}

TEST(NetLab, FailedCommandThrowsWithItsOutput) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  try {
    // `ip` fails on a link that does not exist, and the thrown message must carry the command or
    // its output.
    lab.IpInPc({"link", "set", "nosuchlink", "up"});
    FAIL() << "expected a LabError";
  } catch (const LabError& e) {
    EXPECT_NE(std::string(e.what()).find("nosuchlink"), std::string::npos) << e.what();
  }
}

class InterruptedLab : public ::testing::TestWithParam<const char*> {};

// A test process that is ended by a signal or exits without unwinding leaves nothing behind,
// neither namespaces nor its work folder with what device programs kept there; one that is
// killed outright leaves names and a folder that the next lab sweeps away.
TEST_P(InterruptedLab, LeavesNoNamespace) {
  NETLAB_REQUIRE_LAB();
  const auto names = NamespacesOfChildEndingBy(GetParam());
  // A killed child never ran its teardown, so building a lab here sweeps its leftovers; the other
  // endings rely on the child cleaning up after itself.
  if (std::string(GetParam()) == "kill") {
    NetLab sweeper;
  }
  // Asserted before indexing, so a bad child run cannot read past the vector.
  ASSERT_EQ(names.size(), 3u);
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(NamespaceExists(names[i])) << names[i];
  EXPECT_FALSE(std::filesystem::exists(names[2])) << names[2];
}

INSTANTIATE_TEST_SUITE_P(Endings, InterruptedLab, ::testing::Values("term", "exit", "kill"));

TEST(DeviceHelpers, ArpResponderAnswersForExtraAddresses) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  const auto before =
      lab.RunInPc({"busybox", "arping", "-I", "pc0", "-c", "1", "-w", "1", "192.168.1.77"});
  EXPECT_NE(before.exitCode, 0) << before.output;
  lab.StartArpResponder({{"192.168.1.77", "192.168.1.0"}, "02:00:00:00:00:77", {}});
  const auto after =
      lab.RunInPc({"busybox", "arping", "-I", "pc0", "-c", "1", "-w", "3", "192.168.1.77"});
  EXPECT_EQ(after.exitCode, 0) << after.output;
  EXPECT_NE(after.output.find("02:00:00:00:00:77"), std::string::npos) << after.output;
}

TEST(DeviceHelpers, IcmpResponderDelaysItsReply) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  // A 1500 ms delay: a one-second ping wait expires first, while a four-second wait gets the
  // reply.
  lab.StartIcmpResponder({1500, false});
  const auto tooShort = lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "1", "192.168.1.1"});
  EXPECT_NE(tooShort.exitCode, 0) << tooShort.output;
  const auto longEnough = lab.RunInPc({"busybox", "ping", "-c", "1", "-W", "4", "192.168.1.1"});
  EXPECT_EQ(longEnough.exitCode, 0) << longEnough.output;
}

TEST(DeviceHelpers, IcmpResponderSendsAForeignMessageFirst) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  lab.StartIcmpResponder({0, true});
  NETLAB_EXPECT_OK(lab.InPc([] {
    const int fd = socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
    ASSERT_GE(fd, 0);
    // An echo request with code 0, identifier 0x1234, sequence 1 and a payload; bytes 2 and 3 stay
    // zero while the checksum is summed.
    unsigned char request[16] = {ICMP_ECHO, 0,   0,   0, 0x12, 0x34, 0, 1,
                                 'r',       'l', 'x', 0, 0,    0,    0, 0};
    // Internet checksum: add big-endian 16-bit words, fold carries back in (e.g. 0x12345 becomes
    // 0x2346), then complement and store in network order.
    uint32_t sum = 0;
    for (size_t i = 0; i < sizeof request; i += 2)
      sum += static_cast<uint32_t>(request[i] << 8 | request[i + 1]);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    const uint16_t checksum = htons(static_cast<uint16_t>(~sum));
    std::memcpy(request + 2, &checksum, 2);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    inet_pton(AF_INET, "192.168.1.1", &to.sin_addr);
    ASSERT_EQ(sendto(fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(sizeof request));
    std::vector<int> types;
    // Collects the first two non-echo messages, stopping after three silent seconds; the order is
    // checked, so port unreachable must come before the echo reply.
    while (types.size() < 2) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 3000) != 1) break;
      unsigned char in[1500];
      const ssize_t n = recv(fd, in, sizeof in, 0);
      // A raw IPv4 socket delivers the IP header; its length is the low nibble times 4, e.g. 0x45
      // gives 20 bytes.
      const size_t header = static_cast<size_t>(in[0] & 0x0f) * 4;
      if (n > static_cast<ssize_t>(header) && in[header] != ICMP_ECHO) types.push_back(in[header]);
    }
    close(fd);
    EXPECT_EQ(types, (std::vector<int>{ICMP_DEST_UNREACH, ICMP_ECHOREPLY}));
  }));
}

TEST(DeviceHelpers, DhcpServerLeasesAnAddress) {
  NETLAB_REQUIRE_LAB();
  LabOptions options;
  // Without a static address on pc0, the lease is the only address the PC can get.
  options.pcAddress.clear();
  NetLab lab(options);
  lab.StartDhcpServer({});
  const auto client = lab.RunInPc(
      {"busybox", "udhcpc", "-i", "pc0", "-q", "-n", "-t", "5", "-T", "1", "-s", "/bin/true"}, 30s);
  EXPECT_EQ(client.exitCode, 0) << client.output;
  // The lease must come from dev0's address, where udhcpd runs.
  EXPECT_NE(client.output.find("obtained from 192.168.1.1"), std::string::npos) << client.output;
}
