#pragma once
// The network test lab: two network namespaces made for one test, the PC and the device,
// joined by a veth pair (pc0 in the PC namespace, dev0 at 192.168.1.1/24 in the device
// namespace). Programs and in-process code run inside them; nothing is ever added to,
// changed in or sent from the machine's own namespace.
//
// Everything the lab makes is removed by its destructor, and also when the test process is
// interrupted (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT) or exits without unwinding; a lab
// also sweeps namespaces left by test processes that no longer exist.

#include "Platform/process/ChildProcess.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace netlab {

using platform::process::ProcessOutput;

class LabError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LabOptions {
  // Address of pc0 with its prefix; empty leaves pc0 without an address.
  std::string pcAddress = "192.168.1.2/24";
  std::string deviceAddress = "192.168.1.1/24";
  // MACs of the two ends; empty keeps the kernel's random one.
  std::string pcMac;
  std::string deviceMac = "02:52:4c:00:00:01";
  bool pcLinkUp = true;
  bool deviceLinkUp = true;
  // The PC namespace's own /etc/hosts and /etc/resolv.conf (their text; empty keeps the
  // machine's): bound over the machine's files in the mount namespace of each program and code
  // run in the PC namespace, as `ip netns exec` does with /etc/netns/<name>/, so the PC's name
  // look-ups stay in the lab. The machine's files are never touched.
  std::string pcHosts;
  std::string pcResolvConf;
};

// Answers ARP requests for the listed addresses (whatever the sender's address is, network
// addresses included) from dev0, and sends the scripted announcements once at start.
struct ArpAnnouncement {
  std::string senderMac;  // empty: dev0's own
  std::string senderIp;
  std::string targetIp;
  int delayMs = 0;  // after the previous announcement
};
struct ArpResponderOptions {
  std::vector<std::string> addresses;
  std::string replyMac;  // empty: dev0's own
  std::vector<ArpAnnouncement> announcements;
};

// Takes the echo answers over from the device's kernel (icmp_echo_ignore_all) and answers
// each echo request after a delay, optionally sending a foreign ICMP message (port
// unreachable) to the requester first.
struct IcmpResponderOptions {
  int delayMs = 0;
  bool foreignMessageFirst = false;
};

// busybox udhcpd on dev0 with a generated configuration.
struct DhcpServerOptions {
  std::string rangeStart = "192.168.1.100";
  std::string rangeEnd = "192.168.1.150";
  std::string subnetMask = "255.255.255.0";
  std::string router = "192.168.1.1";
  std::vector<std::string> dnsServers = {"192.168.1.1"};
  unsigned leaseSeconds = 600;
};

class NetLab {
 public:
  static constexpr const char* pcLink = "pc0";
  static constexpr const char* deviceLink = "dev0";

  // Empty when this process can build a lab; otherwise the reason it cannot (for GTEST_SKIP).
  static std::string UnavailableReason();

  // Builds both namespaces; throws LabError (after removing what it made) when that fails.
  explicit NetLab(LabOptions options = {});
  ~NetLab();
  NetLab(const NetLab&) = delete;
  NetLab& operator=(const NetLab&) = delete;

  const std::string& PcNamespace() const { return pcNamespace_; }
  const std::string& DeviceNamespace() const { return deviceNamespace_; }
  // The PC namespace's file (/run/netns/<name>): its inode is the namespace's identity, the
  // one /proc/self/ns/net shows to a process inside.
  std::string PcNamespaceFile() const;
  // A private folder for configuration and lease files (netlab-<pid>-XXXXXX in $TMPDIR), removed
  // with the lab, on a signal or at exit, or by the next lab once its process was killed.
  const std::string& WorkDirectory() const { return workDirectory_; }

  // `ip -n <namespace> args...`; returns its output, throws LabError when it fails.
  std::string IpInPc(const std::vector<std::string>& args) const;
  std::string IpInDevice(const std::vector<std::string>& args) const;
  // Every IPv4 and IPv6 route table and the permanent neighbour entries of the PC namespace,
  // as `ip` prints them, once duplicate address detection is over (an IPv6 address gets its
  // local route only then).
  std::string PcRoutesAndNeighbours() const;
  // The PC namespace's links in brief and its IPv4 addresses one a line, as `ip -br link show` and
  // `ip -4 -o address show` print them (the brief and one-line forms leave out the peer's
  // namespace name, which `ip` finds by looking through every namespace of the machine).
  std::string PcLinksAndAddresses() const;

  // Another veth pair between the namespaces (a second adapter of the PC, say); both ends
  // stay down unless `up` is set.
  void AddLinkPair(const std::string& pcName, const std::string& deviceName, bool up = false) const;

  // Another device on the PC's link: a macvlan interface `link` of dev0 in the device
  // namespace with its own MAC and address (with prefix), so that it answers ARP and sends
  // its replies under its own MAC. Programs listen on its address (devsim --listen ADDR:23).
  void AddDevice(const std::string& link, const std::string& mac, const std::string& address);
  // Moves a device (dev0 or one added) to another address with prefix; empty leaves it
  // without one, as a device switched to bridge mode. Programs bound to the old address must
  // be started again on the new one.
  void MoveDeviceAddress(const std::string& link, const std::string& address);

  // Runs a program in a namespace with `ip netns exec` and waits for it. The program sees
  // NETLAB_NAMESPACE=<namespace> so it can check where it runs (insideLabNamespace).
  ProcessOutput RunInPc(const std::vector<std::string>& argv,
                        std::chrono::milliseconds timeout = std::chrono::seconds(60),
                        const std::vector<std::string>& extraEnvironment = {}) const;
  ProcessOutput RunInDevice(const std::vector<std::string>& argv,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60),
                            const std::vector<std::string>& extraEnvironment = {}) const;

  // Starts a program in a namespace; the lab stops it at teardown at the latest. A program in the
  // device namespace has the lab's work folder as its TMPDIR unless extraEnvironment names one.
  pid_t StartInPc(const std::vector<std::string>& argv,
                  const std::vector<std::string>& extraEnvironment = {},
                  const std::string& logFile = {});
  pid_t StartInDevice(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnvironment = {},
                      const std::string& logFile = {});
  // Stops a process started by this lab (SIGTERM, then SIGKILL) and reaps it.
  void Stop(pid_t pid);

  // Runs fn in a child process inside the namespace, with the namespace's own /sys mounted
  // (as `ip netns exec` does) and, in the PC namespace, its own hosts and resolver files.
  // GoogleTest failures inside fn are printed by the child. True when fn finished without a test
  // failure, an exception or a crash within the time-out.
  bool InPc(const std::function<void()>& fn,
            std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  bool InDevice(const std::function<void()>& fn,
                std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

  // Device helpers; each runs until Stop() or teardown.
  pid_t StartArpResponder(const ArpResponderOptions& options);
  pid_t StartIcmpResponder(const IcmpResponderOptions& options);
  // A name server on address (dev0's or an added device's) that takes every question on port 53
  // and answers none: a resolver that never answers. Returns once it listens.
  pid_t StartSilentResolver(const std::string& address);
  // Returns once udhcpd runs; its lease file is WorkDirectory()/udhcpd.leases.
  pid_t StartDhcpServer(const DhcpServerOptions& options = {});

 private:
  pid_t StartFunction(const std::string& ns, const std::function<void()>& fn);
  bool RunFunction(const std::string& ns, const std::function<void()>& fn,
                   std::chrono::milliseconds timeout) const;
  pid_t Track(pid_t pid);
  void Teardown() noexcept;

  LabOptions options_;
  std::string pcNamespace_;
  std::string deviceNamespace_;
  std::string workDirectory_;
  std::vector<pid_t> helpers_;
  std::vector<std::string> addedDevices_;  // index + 1001 is the device's routing table
  // (lab file, system file) bound in the PC namespace's mount namespace.
  std::vector<std::pair<std::string, std::string>> pcFiles_;
  int slot_ = -1;
};

// True when the calling process runs in the network namespace named by NETLAB_NAMESPACE and
// that namespace is not the machine's own. Programs started by the lab call this before
// touching the network.
bool InsideLabNamespace();

// True when the calling process shares the network namespace of pid 1.
bool InMachineNamespace();

// Names of the namespaces that currently exist under /run/netns.
std::vector<std::string> ExistingNamespaces();

// The whole file (a helper's log, a journal); empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Waits at most `timeout` until the file holds `text` (a helper's log saying it is ready).
bool WaitForFileText(const std::string& path, const std::string& text,
                     std::chrono::milliseconds timeout);
// Reads again and again (`ip` output, say) for at most `timeout` until the text shows; returns
// the last text read, so a failure can show it.
std::string WaitUntilHolds(const std::function<std::string()>& read, const std::string& text,
                           std::chrono::milliseconds timeout);

}  // namespace netlab

// First statement of every test that needs a lab: skips with the reason when the process
// cannot build one (not root, no iproute2).
#define NETLAB_REQUIRE_LAB()                                             \
  do {                                                                   \
    const std::string netlabWhy = ::netlab::NetLab::UnavailableReason(); \
    if (!netlabWhy.empty()) GTEST_SKIP() << netlabWhy;                   \
  } while (0)

// Checks that code run by inPc/inDevice succeeded, without printing the code itself:
// NETLAB_EXPECT_OK(lab.InPc([&] { ... }));
#define NETLAB_EXPECT_OK(...)                                                                \
  do {                                                                                       \
    const bool netlabOk = (__VA_ARGS__);                                                     \
    EXPECT_TRUE(netlabOk) << "the code run in a lab namespace failed (its output is above)"; \
  } while (0)
