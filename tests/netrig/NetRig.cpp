/*
 * Builds a two-namespace network rig, a "pc" side and a "device" side joined by a veth pair, and
 * runs commands, long-lived helpers and in-process functions on either side. The constructor
 * checks prerequisites, calls sweepStaleNamespaces, registers both names in a slot, creates them
 * with `ip netns add`, refuses any that is the machine's own, then configures links through `ip
 * -n`; any failure runs teardown before rethrowing. Programs go through `ip netns exec` with
 * NETRIG_NAMESPACE and NETRIG_MACHINE_NAMESPACE set, while functions run in a forked child that
 * moves itself with enterNamespace. Helpers are recorded in helpers_ and in the slot, and teardown
 * stops them before the namespaces are removed.
 */
#include "tests/netrig/NetRig.h"

#include "tests/netrig/RigInternals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace netrig {
namespace {

using namespace std::chrono_literals;

// Shared by every rig in the process and combined with the pid into the namespace suffix, so rigs
// in one process and in concurrent test processes get distinct names: pid 4321's third rig gets
// suffix "4321-2".
std::atomic<int> rigCounter{0};

// Two paths are the same file when device and inode both match; false when either stat fails. This
// is how a namespace file is compared with /proc/self/ns/net.
bool sameFile(const char* a, const char* b) {
  struct stat sa {
  }, sb{};
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Checks each colon-separated PATH entry for an executable `name`, using a default list when PATH
// is unset. Empty entries are skipped. For "/a::/b" it tries /a and then /b. With a trailing
// colon, as in "/a:", start reaches dirs.size(), the last entry is empty and find returns npos,
// which ends the loop.
bool programOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/sbin:/usr/bin:/sbin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = dirs.find(':', start);
    const std::string dir =
        dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// One-line summary of a finished process for error messages, for example "exit 1 (timed out):
// <output>".
std::string describe(const ProcessOutput& out) {
  return "exit " + std::to_string(out.exitCode) + (out.timedOut ? " (timed out)" : "") + ": " +
         out.output;
}

// Moves the calling (child) process into the named namespace, with the namespace's own /sys
// as `ip netns exec` mounts it. Returns false when anything fails or when the result would
// be the machine's own namespace.
bool enterNamespace(const std::string& ns) {
  // Reports the failing step with errno and returns false, so each check below can simply return
  // its result.
  const auto fail = [&ns](const char* step) {
    std::fprintf(stderr, "netrig: cannot enter namespace %s (%s: %s)\n", ns.c_str(), step,
                 std::strerror(errno));
    return false;
  };
  const std::string path = std::string(kNamespaceFolder) + "/" + ns;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("open");
  // The descriptor is closed whether or not setns worked, and only then is the result checked.
  const bool entered = setns(fd, CLONE_NEWNET) == 0;
  close(fd);
  if (!entered) return fail("setns");
  // A setns that lands in the machine's namespace would let the caller's test change the host's
  // own network, so that case counts as a failure.
  if (inMachineNamespace()) return fail("still in the machine's namespace");
  // A private mount namespace whose mounts are made slaves (MS_SLAVE, recursive) no longer
  // propagate back. The /sys remount below therefore stays inside this child.
  if (unshare(CLONE_NEWNS) != 0) return fail("unshare");
  if (mount("", "/", "none", MS_SLAVE | MS_REC, nullptr) != 0) return fail("mount /");
  // The old /sys is detached and any error is ignored. A fresh sysfs then shows the new
  // namespace's interfaces, with a read-only retry when a writable mount is refused.
  umount2("/sys", MNT_DETACH);
  if (mount(ns.c_str(), "/sys", "sysfs", 0, nullptr) != 0 &&
      mount(ns.c_str(), "/sys", "sysfs", MS_RDONLY, nullptr) != 0)
    return fail("mount /sys");
  return true;
}

// The child flushes stdio by hand because _exit skips that. _exit also keeps the forked copy from
// running the parent's atexit handlers and static destructors.
[[noreturn]] void finishChild(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

// A forked child keeps the parent's signal handlers and mask, including any cleanup handlers.
// Restoring the defaults and an empty mask lets the child be interrupted and killed normally.
void resetChildSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE}) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

namespace {

// Returns the "device:inode" text of a path, or an empty string when stat fails. Callers treat
// empty as "cannot tell".
std::string identityText(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The namespace this process started in, taken before any code could move it.
const std::string startNamespace = identityText("/proc/self/ns/net");

// The machine's own namespace: the one a rig's parent gave to its programs, else pid 1's
// when it may be read, else the one this process started in (a test process starts there).
std::string machineNamespace() {
  if (const char* given = std::getenv("NETRIG_MACHINE_NAMESPACE"); given && *given) return given;
  // Empty when pid 1's namespace cannot be read. In that case the namespace noted at start-up is
  // used instead.
  const std::string init = identityText("/proc/1/ns/net");
  return init.empty() ? startNamespace : init;
}

}  // namespace

// Used as a guard by enterNamespace and insideRigNamespace. Any doubt answers true, so a doubtful
// namespace is refused rather than used.
bool inMachineNamespace() {
  const std::string machine = machineNamespace();
  const std::string self = identityText("/proc/self/ns/net");
  return machine.empty() || self.empty() || machine == self;  // cannot tell: treat as the machine's
}

// True only when NETRIG_NAMESPACE names a plain entry under kNamespaceFolder (a '/' is rejected,
// so the path cannot leave that folder), that entry is the current namespace, and it is not the
// machine's.
bool insideRigNamespace() {
  const char* name = std::getenv("NETRIG_NAMESPACE");
  if (!name || !*name || std::strchr(name, '/')) return false;
  const std::string path = std::string(kNamespaceFolder) + "/" + name;
  return sameFile(path.c_str(), "/proc/self/ns/net") && !inMachineNamespace();
}

// Names under the namespace folder, skipping any that start with a dot (".", ".." and hidden
// entries). The list is empty when the folder cannot be opened.
std::vector<std::string> existingNamespaces() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(kNamespaceFolder)) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(dir);
  }
  return names;
}

// Empty when the rig can run, otherwise the first unmet need, checked in order: root, then `ip`,
// then kernel namespace support.
std::string NetRig::unavailableReason() {
  if (geteuid() != 0)
    return "needs root: the network test rig creates network namespaces (run the tests as root, as "
           "CI does)";
  if (!programOnPath("ip"))
    return "needs iproute2 ('ip' is not on PATH; scripts/install-deps installs it)";
  if (access("/proc/self/ns/net", F_OK) != 0) return "this kernel has no network namespaces";
  return {};
}

// Signal handling and the stale sweep happen before any new namespace exists, so leftovers from an
// earlier crashed run are gone before new names are registered.
NetRig::NetRig(RigOptions options) : options_(std::move(options)) {
  const std::string why = unavailableReason();
  if (!why.empty()) throw RigError(why);
  installCleanupHandlers();
  sweepStaleNamespaces();

  const std::string suffix = std::to_string(getpid()) + "-" + std::to_string(rigCounter++);
  pcNamespace_ = std::string(kNamespacePrefix) + "pc-" + suffix;
  deviceNamespace_ = std::string(kNamespacePrefix) + "dev-" + suffix;
  // A negative slot means the registry is full; nothing has been created yet at that point, so no
  // teardown is needed.
  slot_ = registerNamespaces(pcNamespace_, deviceNamespace_);
  if (slot_ < 0) throw RigError("too many network rigs alive in one process");

  try {
    for (const auto& ns : {pcNamespace_, deviceNamespace_}) {
      const auto out = platform::process::runProcess({{"ip", "netns", "add", ns}, {}}, 30s);
      if (!out || out.value().exitCode != 0)
        throw RigError("ip netns add " + ns +
                       " failed: " + (out ? describe(out.value()) : out.status().message()));
      const std::string path = std::string(kNamespaceFolder) + "/" + ns;
      // A freshly added namespace file whose identity equals the machine's namespace would mean
      // the rig's commands act on the host, so the constructor stops here.
      if (identityText(path.c_str()) == machineNamespace())
        throw RigError("namespace " + ns + " is the machine's own; refusing to use it");
    }
    noteNamespaceIdentities(slot_);

    // mkdtemp rewrites the XXXXXX in place, so the array holds the final path afterwards.
    char workTemplate[] = "/tmp/netrig-XXXXXX";
    if (!mkdtemp(workTemplate))
      throw RigError("cannot create a work folder: " + std::string(std::strerror(errno)));
    workDirectory_ = workTemplate;

    // One command creates the veth pair in the pc namespace and moves its peer into the device
    // namespace.
    ipInPc({"link", "add", pcLink, "type", "veth", "peer", "name", deviceLink, "netns",
            deviceNamespace_});
    // MACs and addresses are applied only when the options give them, and before the links are
    // brought up.
    if (!options_.pcMac.empty()) ipInPc({"link", "set", pcLink, "address", options_.pcMac});
    if (!options_.deviceMac.empty())
      ipInDevice({"link", "set", deviceLink, "address", options_.deviceMac});
    if (!options_.deviceAddress.empty())
      ipInDevice({"address", "add", options_.deviceAddress, "dev", deviceLink});
    if (!options_.pcAddress.empty()) ipInPc({"address", "add", options_.pcAddress, "dev", pcLink});
    ipInPc({"link", "set", "lo", "up"});
    ipInDevice({"link", "set", "lo", "up"});
    if (options_.deviceLinkUp) ipInDevice({"link", "set", deviceLink, "up"});
    if (options_.pcLinkUp) ipInPc({"link", "set", pcLink, "up"});
    // Carrier comes up a moment later; tests start from a settled, operational link.
    if (options_.pcLinkUp && options_.deviceLinkUp) {
      bool operational = false;
      // Polls up to 100 times at 50 ms intervals, about five seconds, until `ip link show` reports
      // "state UP".
      for (int i = 0; i < 100 && !operational; ++i) {
        operational = ipInPc({"link", "show", "dev", pcLink}).find("state UP") != std::string::npos;
        if (!operational) usleep(50000);
      }
      if (!operational) throw RigError("pc0 did not become operational");
    }
  } catch (...) {
    // A throwing constructor never reaches the destructor, so partly built state (namespaces, the
    // work folder) is undone here before the error is rethrown.
    teardown();
    throw;
  }
}

NetRig::~NetRig() { teardown(); }

// Order matters: helpers are stopped first, then the registered namespaces are removed, then the
// work folder is deleted. Each step clears its own state, so a second call does nothing more.
void NetRig::teardown() noexcept {
  for (pid_t pid : helpers_) platform::process::stopProcess(pid, 1000ms);
  helpers_.clear();
  if (slot_ >= 0) {
    removeRegisteredNamespaces(slot_);
    slot_ = -1;
  }
  if (!workDirectory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory_, ignored);
    workDirectory_.clear();
  }
}

// Runs `ip -n <ns> ...` and returns its output. It throws a RigError carrying the whole command
// line when the command cannot be run or exits non-zero.
static std::string ipIn(const std::string& ns, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"ip", "-n", ns};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto out = platform::process::runProcess({argv, {}}, 30s);
  std::string command;
  for (const auto& a : argv) command += a + " ";
  if (!out) throw RigError(command + "failed: " + out.status().message());
  if (out.value().exitCode != 0) throw RigError(command + "failed: " + describe(out.value()));
  return out.value().output;
}

std::string NetRig::pcRoutesAndNeighbours() const {
  // Waits while any IPv6 address is still tentative (duplicate address detection), up to 100 × 100
  // ms. The snapshot that follows then does not shift while an address settles.
  for (int i = 0; i < 100 && !ipInPc({"-6", "address", "show", "tentative"}).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Concatenates the IPv4 and IPv6 routes of every table with the permanent neighbour entries.
  return ipInPc({"route", "show", "table", "all"}) +
         ipInPc({"-6", "route", "show", "table", "all"}) +
         ipInPc({"neigh", "show", "nud", "permanent"});
}

std::string NetRig::ipInPc(const std::vector<std::string>& args) const {
  return ipIn(pcNamespace_, args);
}

std::string NetRig::ipInDevice(const std::vector<std::string>& args) const {
  return ipIn(deviceNamespace_, args);
}

// Adds a further veth pair whose device end sits in the device namespace; with `up`, the device
// end comes up before the pc end.
void NetRig::addLinkPair(const std::string& pcName, const std::string& deviceName, bool up) const {
  ipInPc({"link", "add", pcName, "type", "veth", "peer", "name", deviceName, "netns",
          deviceNamespace_});
  if (up) {
    ipInDevice({"link", "set", deviceName, "up"});
    ipInPc({"link", "set", pcName, "up"});
  }
}

void NetRig::addDevice(const std::string& link, const std::string& mac,
                       const std::string& address) {
  // Only the first added device sets the ARP sysctls, because they apply to the whole device
  // namespace and need setting once.
  if (addedDevices_.empty()) {
    // Each address answers ARP only on its own interface and announces itself from it.
    for (const char* setting :
         {"net.ipv4.conf.all.arp_ignore=1", "net.ipv4.conf.all.arp_announce=2"}) {
      const auto out = runInDevice({"sysctl", "-q", "-w", setting}, std::chrono::seconds(30));
      if (out.exitCode != 0)
        throw RigError(std::string("sysctl ") + setting + " failed: " + describe(out));
    }
  }
  // A macvlan in bridge mode on deviceLink gives each added device its own MAC on the same wire.
  ipInDevice({"link", "add", "link", deviceLink, "name", link, "address", mac, "type", "macvlan",
              "mode", "bridge"});
  // The link is recorded before moveDeviceAddress runs, because its position in addedDevices_
  // picks its routing table.
  addedDevices_.push_back(link);
  ipInDevice({"link", "set", link, "up"});
  moveDeviceAddress(link, address);
}

// Each added link owns routing table 1001 plus its index in addedDevices_, so the second added
// device uses 1002. A link not in that list, such as deviceLink, gets no table and only has its
// addresses replaced.
void NetRig::moveDeviceAddress(const std::string& link, const std::string& address) {
  ipInDevice({"address", "flush", "dev", link});
  const auto added = std::find(addedDevices_.begin(), addedDevices_.end(), link);
  const std::string table = added == addedDevices_.end()
                                ? std::string()
                                : std::to_string(1001 + (added - addedDevices_.begin()));
  // Replies from an added device's address leave through its own interface (and MAC), not
  // through dev0, which holds a route to the same network.
  if (!table.empty()) {
    // Deletes this table's rules one at a time until `rule show` no longer lists a lookup. A
    // second move therefore leaves no stale source rule behind.
    while (ipInDevice({"rule", "show", "table", table}).find("lookup") != std::string::npos)
      ipInDevice({"rule", "del", "table", table});
    // The default route is deleted only when one exists in this table, because a failing `ip route
    // del` would throw.
    if (ipInDevice({"route", "show", "table", "all"}).find(" table " + table) != std::string::npos)
      ipInDevice({"route", "del", "default", "table", table});
  }
  // An empty address leaves the link with no address, no rule and no table route.
  if (address.empty()) return;
  ipInDevice({"address", "add", address, "dev", link});
  if (!table.empty()) {
    const std::string host = address.substr(0, address.find('/'));
    ipInDevice({"rule", "add", "from", host, "table", table});
    ipInDevice({"route", "add", "default", "dev", link, "src", host, "table", table});
  }
}

// The machine's namespace is passed on so a program started here still knows it. Otherwise that
// program could fall back to the namespace it started in, which is the rig's.
static platform::process::ProcessRequest execIn(const std::string& ns,
                                                const std::vector<std::string>& argv,
                                                const std::vector<std::string>& extraEnvironment) {
  platform::process::ProcessRequest request;
  request.argv = {"ip", "netns", "exec", ns};
  request.argv.insert(request.argv.end(), argv.begin(), argv.end());
  request.extraEnvironment = extraEnvironment;
  request.extraEnvironment.push_back("NETRIG_NAMESPACE=" + ns);
  request.extraEnvironment.push_back("NETRIG_MACHINE_NAMESPACE=" + machineNamespace());
  return request;
}

// Throws only when the process cannot be run. A non-zero exit code is returned to the caller to
// judge.
static ProcessOutput runIn(const std::string& ns, const std::vector<std::string>& argv,
                           std::chrono::milliseconds timeout, const std::vector<std::string>& env) {
  const auto out = platform::process::runProcess(execIn(ns, argv, env), timeout);
  if (!out)
    throw RigError("cannot run " + (argv.empty() ? std::string("nothing") : argv.front()) + ": " +
                   out.status().message());
  return out.value();
}

ProcessOutput NetRig::runInPc(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout,
                              const std::vector<std::string>& extraEnvironment) const {
  return runIn(pcNamespace_, argv, timeout, extraEnvironment);
}

ProcessOutput NetRig::runInDevice(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds timeout,
                                  const std::vector<std::string>& extraEnvironment) const {
  return runIn(deviceNamespace_, argv, timeout, extraEnvironment);
}

// Records the helper both in helpers_ and in the slot's registry, so teardown and the slot's own
// cleanup can each find it.
pid_t NetRig::track(pid_t pid) {
  helpers_.push_back(pid);
  registerHelper(slot_, pid);
  return pid;
}

static pid_t startIn(const std::string& ns, const std::vector<std::string>& argv,
                     const std::vector<std::string>& env, const std::string& logFile) {
  const auto started = platform::process::startProcess(execIn(ns, argv, env), logFile);
  if (!started) throw RigError(started.status().message());
  return started.value();
}

pid_t NetRig::startInPc(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extraEnvironment,
                        const std::string& logFile) {
  return track(startIn(pcNamespace_, argv, extraEnvironment, logFile));
}

pid_t NetRig::startInDevice(const std::vector<std::string>& argv,
                            const std::vector<std::string>& extraEnvironment,
                            const std::string& logFile) {
  return track(startIn(deviceNamespace_, argv, extraEnvironment, logFile));
}

// A pid that is not tracked is ignored. A tracked one is stopped, unregistered and removed.
void NetRig::stop(pid_t pid) {
  for (auto it = helpers_.begin(); it != helpers_.end(); ++it) {
    if (*it == pid) {
      platform::process::stopProcess(pid, 1000ms);
      forgetHelper(slot_, pid);
      helpers_.erase(it);
      return;
    }
  }
}

bool NetRig::runFunction(const std::string& ns, const std::function<void()>& fn,
                         std::chrono::milliseconds timeout) const {
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  // Child exit codes: 3 when entering the namespace fails, 2 when fn throws, 1 when googletest
  // records a failure in this process, 0 otherwise.
  if (pid == 0) {
    resetChildSignals();
    if (!enterNamespace(ns)) finishChild(3);
    try {
      fn();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "netrig: exception in namespace %s: %s\n", ns.c_str(), e.what());
      finishChild(2);
    } catch (...) {
      std::fprintf(stderr, "netrig: unknown exception in namespace %s\n", ns.c_str());
      finishChild(2);
    }
    finishChild(::testing::Test::HasFailure() ? 1 : 0);
  }
  // The parent returns true only for exit status 0. A child that overruns the timeout is killed
  // and reaped, and the call returns false.
  const auto waited = platform::process::waitForProcess(pid, timeout);
  if (!waited) {
    std::fprintf(stderr, "netrig: code in namespace %s did not finish in time\n", ns.c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
  return waited.value() == 0;
}

bool NetRig::inPc(const std::function<void()>& fn, std::chrono::milliseconds timeout) const {
  return runFunction(pcNamespace_, fn, timeout);
}

bool NetRig::inDevice(const std::function<void()>& fn, std::chrono::milliseconds timeout) const {
  return runFunction(deviceNamespace_, fn, timeout);
}

// Starts fn in a child inside the namespace and returns once fn has called its ready
// callback (or throws when the child dies or takes more than five seconds to get ready).
pid_t NetRig::startFunction(const std::string& ns, const std::function<void()>& fn) {
  // The pipe carries the ready signal. O_CLOEXEC keeps its ends out of programs the child might
  // exec.
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw RigError("pipe: " + std::string(std::strerror(errno)));
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(ready[0]);
    close(ready[1]);
    throw RigError("fork: " + std::string(std::strerror(errno)));
  }
  if (pid == 0) {
    resetChildSignals();
    close(ready[0]);
    if (!enterNamespace(ns)) finishChild(3);
    // fn's ready callback writes to this descriptor; setReadyDescriptor hands it over before fn
    // starts.
    setReadyDescriptor(ready[1]);
    try {
      fn();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "netrig helper: %s\n", e.what());
      finishChild(2);
    }
    finishChild(0);
  }
  // The parent closes its write end, so a child that dies before signalling gives EOF. Then read
  // returns 0 and the helper counts as not ready.
  close(ready[1]);
  // The pid is tracked before waiting, so a failed start can be stopped here and teardown also
  // reaps the child.
  track(pid);
  pollfd p{ready[0], POLLIN, 0};
  char byte = 0;
  // Ready means poll finds data within 5000 ms and one byte is read.
  const bool isReady = poll(&p, 1, 5000) == 1 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!isReady) {
    stop(pid);
    throw RigError("a helper in namespace " + ns + " did not start");
  }
  return pid;
}

}  // namespace netrig
