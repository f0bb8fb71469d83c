#include "tests/netlab/NetLab.h"

#include "tests/netlab/LabInternals.h"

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
#include <optional>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace netlab {
namespace {

using namespace std::chrono_literals;

std::atomic<int> rigCounter{0};

bool SameFile(const char* a, const char* b) {
  struct stat sa {
  }, sb{};
  if (stat(a, &sa) != 0 || stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ProgramOnPath(const char* name) {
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

std::string Describe(const ProcessOutput& out) {
  return "exit " + std::to_string(out.exitCode) + (out.timedOut ? " (timed out)" : "") + ": " +
         out.output;
}

// Moves the calling (child) process into the named namespace, with the namespace's own /sys
// as `ip netns exec` mounts it and each (lab file, system file) of files bound over its system
// file in the child's own mount namespace. Returns false when anything fails or when the result
// would be the machine's own namespace.
bool EnterNamespace(const std::string& ns,
                    const std::vector<std::pair<std::string, std::string>>& files = {}) {
  const auto fail = [&ns](const char* step) {
    std::fprintf(stderr, "netlab: cannot enter namespace %s (%s: %s)\n", ns.c_str(), step,
                 std::strerror(errno));
    return false;
  };
  const std::string path = std::string(kNamespaceFolder) + "/" + ns;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("open");
  const bool entered = setns(fd, CLONE_NEWNET) == 0;
  close(fd);
  if (!entered) return fail("setns");
  if (InMachineNamespace()) return fail("still in the machine's namespace");
  if (unshare(CLONE_NEWNS) != 0) return fail("unshare");
  if (mount("", "/", "none", MS_SLAVE | MS_REC, nullptr) != 0) return fail("mount /");
  umount2("/sys", MNT_DETACH);
  if (mount(ns.c_str(), "/sys", "sysfs", 0, nullptr) != 0 &&
      mount(ns.c_str(), "/sys", "sysfs", MS_RDONLY, nullptr) != 0)
    return fail("mount /sys");
  for (const auto& [labFile, systemFile] : files)
    if (mount(labFile.c_str(), systemFile.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return fail("bind the PC's own files");
  return true;
}

const std::vector<std::pair<std::string, std::string>>& NoFiles() {
  static const std::vector<std::pair<std::string, std::string>> none;
  return none;
}

[[noreturn]] void FinishChild(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}

void ResetChildSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGPIPE}) signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

namespace {

std::string IdentityText(const char* path) {
  struct stat st {};
  if (stat(path, &st) != 0) return {};
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The namespace this process started in, taken before any code could move it.
const std::string startNamespace = IdentityText("/proc/self/ns/net");

// The machine's own namespace: the one a lab's parent gave to its programs, else pid 1's
// when it may be read, else the one this process started in (a test process starts there).
std::string MachineNamespace() {
  if (const char* given = std::getenv("NETLAB_MACHINE_NAMESPACE"); given && *given) return given;
  const std::string init = IdentityText("/proc/1/ns/net");
  return init.empty() ? startNamespace : init;
}

}  // namespace

bool InMachineNamespace() {
  const std::string machine = MachineNamespace();
  const std::string self = IdentityText("/proc/self/ns/net");
  return machine.empty() || self.empty() || machine == self;  // cannot tell: treat as the machine's
}

bool InsideLabNamespace() {
  const char* name = std::getenv("NETLAB_NAMESPACE");
  if (!name || !*name || std::strchr(name, '/')) return false;
  const std::string path = std::string(kNamespaceFolder) + "/" + name;
  return SameFile(path.c_str(), "/proc/self/ns/net") && !InMachineNamespace();
}

std::vector<std::string> ExistingNamespaces() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(kNamespaceFolder)) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(dir);
  }
  return names;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WaitForFileText(const std::string& path, const std::string& text,
                     std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (ReadWholeFile(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string WaitUntilHolds(const std::function<std::string()>& read, const std::string& text,
                           std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  std::string last = read();
  while (last.find(text) == std::string::npos && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
    last = read();
  }
  return last;
}

// `ip [-n <namespace>] -batch -`: the commands, one a line, run by one `ip` process, which stops
// at the first that fails. A text the batch reader would split, unquote or cut is refused.
static void IpBatch(const std::string& ns, const std::vector<std::string>& commands) {
  std::string script;
  for (const auto& command : commands) {
    if (command.find_first_of("\n\r\\\"'#") != std::string::npos)
      throw LabError("not a plain ip command: " + command);
    script += command + "\n";
  }
  std::vector<std::string> argv{"ip"};
  if (!ns.empty()) argv.insert(argv.end(), {"-n", ns});
  argv.insert(argv.end(), {"-batch", "-"});
  platform::process::ProcessRequest request{argv, {}, /*errorsApart=*/true};
  request.input = script;
  const auto out = platform::process::RunProcess(request, 30s);
  if (!out) throw LabError("ip -batch failed: " + out.Status().Message() + "\n" + script);
  if (out.value().exitCode != 0)
    throw LabError("ip -batch failed: " + Describe(out.value()) + out.value().errors + "\n" +
                   script);
}

std::string NetLab::UnavailableReason() {
  if (geteuid() != 0)
    return "needs root: the network test lab creates network namespaces (run the tests as root, as "
           "CI does)";
  if (!ProgramOnPath("ip"))
    return "needs iproute2 ('ip' is not on PATH; scripts/install-deps installs it)";
  if (access("/proc/self/ns/net", F_OK) != 0) return "this kernel has no network namespaces";
  return {};
}

NetLab::NetLab(LabOptions options) : options_(std::move(options)) {
  const std::string why = UnavailableReason();
  if (!why.empty()) throw LabError(why);
  InstallCleanupHandlers();
  SweepStaleNamespaces();
  SweepStaleWorkFolders();

  const std::string suffix = std::to_string(getpid()) + "-" + std::to_string(rigCounter++);
  pcNamespace_ = std::string(kNamespacePrefix) + "pc-" + suffix;
  deviceNamespace_ = std::string(kNamespacePrefix) + "dev-" + suffix;
  slot_ = RegisterNamespaces(pcNamespace_, deviceNamespace_);
  if (slot_ < 0) throw LabError("too many network labs alive in one process");

  try {
    // Both namespaces by one `ip` process, and each namespace's links below by one more: a test
    // makes its lab in three programs' time, not a dozen.
    IpBatch({}, {"netns add " + pcNamespace_, "netns add " + deviceNamespace_});
    for (const auto& ns : {pcNamespace_, deviceNamespace_}) {
      const std::string path = std::string(kNamespaceFolder) + "/" + ns;
      if (IdentityText(path.c_str()) == MachineNamespace())
        throw LabError("namespace " + ns + " is the machine's own; refusing to use it");
    }
    NoteNamespaceIdentities(slot_);

    std::string workTemplate = WorkFolderPattern();
    if (!mkdtemp(workTemplate.data()))
      throw LabError("cannot create a work folder: " + std::string(std::strerror(errno)));
    workDirectory_ = workTemplate;
    NoteWorkFolder(slot_, workDirectory_);
    for (const auto& [text, systemFile] : {std::pair{&options_.pcHosts, "/etc/hosts"},
                                           std::pair{&options_.pcResolvConf, "/etc/resolv.conf"}}) {
      if (text->empty()) continue;
      const std::string labFile = workDirectory_ + "/pc-" + (std::strrchr(systemFile, '/') + 1);
      std::ofstream(labFile) << *text;
      if (ReadWholeFile(labFile) != *text) throw LabError("cannot write " + labFile);
      pcFiles_.emplace_back(labFile, systemFile);
    }

    std::vector<std::string> pc{"link add " + std::string(pcLink) + " type veth peer name " +
                                deviceLink + " netns " + deviceNamespace_};
    std::vector<std::string> device;
    if (!options_.pcMac.empty())
      pc.push_back("link set " + std::string(pcLink) + " address " + options_.pcMac);
    if (!options_.deviceMac.empty())
      device.push_back("link set " + std::string(deviceLink) + " address " + options_.deviceMac);
    if (!options_.deviceAddress.empty())
      device.push_back("address add " + options_.deviceAddress + " dev " + deviceLink);
    if (!options_.pcAddress.empty())
      pc.push_back("address add " + options_.pcAddress + " dev " + pcLink);
    pc.push_back("link set lo up");
    device.push_back("link set lo up");
    if (options_.deviceLinkUp) device.push_back("link set " + std::string(deviceLink) + " up");
    if (options_.pcLinkUp) pc.push_back("link set " + std::string(pcLink) + " up");
    IpBatch(pcNamespace_, pc);
    IpBatch(deviceNamespace_, device);
    // Carrier comes up a moment later; tests start from a settled, operational link.
    if (options_.pcLinkUp && options_.deviceLinkUp) {
      bool operational = false;
      for (int i = 0; i < 100 && !operational; ++i) {
        operational = IpInPc({"link", "show", "dev", pcLink}).find("state UP") != std::string::npos;
        if (!operational) usleep(50000);
      }
      if (!operational) throw LabError("pc0 did not become operational");
    }
  } catch (...) {
    Teardown();
    throw;
  }
}

NetLab::~NetLab() { Teardown(); }

void NetLab::Teardown() noexcept {
  for (pid_t pid : helpers_) platform::process::StopProcess(pid, 1000ms);
  helpers_.clear();
  if (slot_ >= 0) {
    RemoveRegisteredNamespaces(slot_);
    slot_ = -1;
  }
  if (!workDirectory_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory_, ignored);
    workDirectory_.clear();
  }
}

// The standard output alone: `ip` also complains on its error stream about namespaces that
// other tests remove while it looks their names up, and that must not read as a change here.
static std::string IpIn(const std::string& ns, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"ip", "-n", ns};
  argv.insert(argv.end(), args.begin(), args.end());
  auto out = platform::process::RunProcess({argv, {}, /*errorsApart=*/true}, 30s);
  std::string command;
  for (const auto& a : argv) command += a + " ";
  if (!out) throw LabError(command + "failed: " + out.Status().Message());
  if (out.value().exitCode != 0) {
    out.value().output += out.value().errors;
    throw LabError(command + "failed: " + Describe(out.value()));
  }
  return out.value().output;
}

// `ip -n <namespace> <options> -batch -` for commands that only show: their outputs one after the
// other, from one process.
static std::string IpShowBatch(const std::string& ns, const std::vector<std::string>& options,
                               const std::vector<std::string>& commands) {
  std::vector<std::string> argv{"ip", "-n", ns};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {"-batch", "-"});
  platform::process::ProcessRequest request{argv, {}, /*errorsApart=*/true};
  std::string script;
  for (const auto& command : commands) script += command + "\n";
  request.input = script;
  auto out = platform::process::RunProcess(request, 30s);
  if (!out) throw LabError("ip -batch failed: " + out.Status().Message() + "\n" + script);
  if (out.value().exitCode != 0)
    throw LabError("ip -batch failed: " + Describe(out.value()) + out.value().errors + "\n" +
                   script);
  return out.value().output;
}

// Whether an IPv6 address of the namespace is still tentative (its duplicate address detection
// runs): the namespace's own /proc/net/if_inet6 as a thread that enters the namespace reads it, so
// the wait starts no process. Empty when the thread could not look (the caller asks `ip` then).
static std::optional<bool> AnyTentativeAddress(const std::string& ns) {
  constexpr unsigned kTentative = 0x40;  // IFA_F_TENTATIVE
  std::optional<bool> tentative;
  std::thread([&] {
    const std::string path = std::string(kNamespaceFolder) + "/" + ns;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    const bool entered = setns(fd, CLONE_NEWNET) == 0;
    close(fd);
    // /proc/self names the process's first thread, which stays where it was: this thread's own
    // entries are under /proc/thread-self.
    if (!entered || !SameFile(path.c_str(), "/proc/thread-self/ns/net")) return;
    std::ifstream table("/proc/thread-self/net/if_inet6");
    if (!table) return;
    bool any = false;
    std::string address, index, prefix, scope, flags, link;
    while (table >> address >> index >> prefix >> scope >> flags >> link)
      any = any || (std::stoul(flags, nullptr, 16) & kTentative) != 0;
    tentative = any;
  }).join();
  return tentative;
}

std::string NetLab::PcRoutesAndNeighbours() const {
  for (int i = 0; i < 100; ++i) {
    const std::optional<bool> tentative = AnyTentativeAddress(pcNamespace_);
    if (!(tentative ? *tentative : !IpInPc({"-6", "address", "show", "tentative"}).empty())) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Without a family, `route show table all` lists the IPv4 and the IPv6 tables.
  return IpShowBatch(pcNamespace_, {}, {"route show table all", "neigh show nud permanent"});
}

std::string NetLab::PcLinksAndAddresses() const {
  return IpShowBatch(pcNamespace_, {"-br"}, {"link show"}) +
         IpShowBatch(pcNamespace_, {"-4", "-o"}, {"address show"});
}

std::string NetLab::PcNamespaceFile() const {
  return std::string(kNamespaceFolder) + "/" + pcNamespace_;
}

std::string NetLab::IpInPc(const std::vector<std::string>& args) const {
  return IpIn(pcNamespace_, args);
}

std::string NetLab::IpInDevice(const std::vector<std::string>& args) const {
  return IpIn(deviceNamespace_, args);
}

void NetLab::AddLinkPair(const std::string& pcName, const std::string& deviceName, bool up) const {
  IpInPc({"link", "add", pcName, "type", "veth", "peer", "name", deviceName, "netns",
          deviceNamespace_});
  if (up) {
    IpInDevice({"link", "set", deviceName, "up"});
    IpInPc({"link", "set", pcName, "up"});
  }
}

void NetLab::AddDevice(const std::string& link, const std::string& mac,
                       const std::string& address) {
  if (addedDevices_.empty()) {
    // Each address answers ARP only on its own interface and announces itself from it.
    const auto out = RunInDevice({"sysctl", "-q", "-w", "net.ipv4.conf.all.arp_ignore=1",
                                  "net.ipv4.conf.all.arp_announce=2"},
                                 std::chrono::seconds(30));
    if (out.exitCode != 0)
      throw LabError("sysctl arp_ignore/arp_announce failed: " + Describe(out));
  }
  IpBatch(deviceNamespace_, {"link add link " + std::string(deviceLink) + " name " + link +
                                 " address " + mac + " type macvlan mode bridge",
                             "link set " + link + " up"});
  addedDevices_.push_back(link);
  MoveDeviceAddress(link, address);
}

void NetLab::MoveDeviceAddress(const std::string& link, const std::string& address) {
  IpInDevice({"address", "flush", "dev", link});
  const auto added = std::find(addedDevices_.begin(), addedDevices_.end(), link);
  const std::string table = added == addedDevices_.end()
                                ? std::string()
                                : std::to_string(1001 + (added - addedDevices_.begin()));
  // Replies from an added device's address leave through its own interface (and MAC), not
  // through dev0, which holds a route to the same network.
  if (!table.empty()) {
    while (IpInDevice({"rule", "show", "table", table}).find("lookup") != std::string::npos)
      IpInDevice({"rule", "del", "table", table});
    if (IpInDevice({"route", "show", "table", "all"}).find(" table " + table) != std::string::npos)
      IpInDevice({"route", "del", "default", "table", table});
  }
  if (address.empty()) return;
  std::vector<std::string> commands{"address add " + address + " dev " + link};
  if (!table.empty()) {
    const std::string host = address.substr(0, address.find('/'));
    commands.push_back("rule add from " + host + " table " + table);
    commands.push_back("route add default dev " + link + " src " + host + " table " + table);
  }
  IpBatch(deviceNamespace_, commands);
}

using BoundFiles = std::vector<std::pair<std::string, std::string>>;

// `ip netns exec` runs the program in a mount namespace of its own (a slave of the machine's), so
// the files bound there before the program starts stay with it. Lab files go in as arguments of
// the shell, never into its script.
static platform::process::ProcessRequest ExecIn(const std::string& ns,
                                                const std::vector<std::string>& argv,
                                                const std::vector<std::string>& extraEnvironment,
                                                const BoundFiles& files = {}) {
  platform::process::ProcessRequest request;
  request.argv = {"ip", "netns", "exec", ns};
  if (!files.empty()) {
    std::string script;
    for (std::size_t i = 0; i < files.size(); ++i)
      script += "mount --bind \"$" + std::to_string(i + 1) + "\" " + files[i].second + " && ";
    script += "shift " + std::to_string(files.size()) + " && exec \"$@\"";
    request.argv.insert(request.argv.end(), {"sh", "-c", script, "sh"});
    for (const auto& file : files) request.argv.push_back(file.first);
  }
  request.argv.insert(request.argv.end(), argv.begin(), argv.end());
  request.extraEnvironment = extraEnvironment;
  request.extraEnvironment.push_back("NETLAB_NAMESPACE=" + ns);
  request.extraEnvironment.push_back("NETLAB_MACHINE_NAMESPACE=" + MachineNamespace());
  return request;
}

static ProcessOutput RunIn(const std::string& ns, const std::vector<std::string>& argv,
                           std::chrono::milliseconds timeout, const std::vector<std::string>& env,
                           const BoundFiles& files = {}) {
  const auto out = platform::process::RunProcess(ExecIn(ns, argv, env, files), timeout);
  if (!out)
    throw LabError("cannot run " + (argv.empty() ? std::string("nothing") : argv.front()) + ": " +
                   out.Status().Message());
  return out.value();
}

ProcessOutput NetLab::RunInPc(const std::vector<std::string>& argv,
                              std::chrono::milliseconds timeout,
                              const std::vector<std::string>& extraEnvironment) const {
  return RunIn(pcNamespace_, argv, timeout, extraEnvironment, pcFiles_);
}

ProcessOutput NetLab::RunInDevice(const std::vector<std::string>& argv,
                                  std::chrono::milliseconds timeout,
                                  const std::vector<std::string>& extraEnvironment) const {
  return RunIn(deviceNamespace_, argv, timeout, extraEnvironment);
}

pid_t NetLab::Track(pid_t pid) {
  helpers_.push_back(pid);
  RegisterHelper(slot_, pid);
  return pid;
}

static pid_t StartIn(const std::string& ns, const std::vector<std::string>& argv,
                     const std::vector<std::string>& env, const std::string& logFile,
                     const BoundFiles& files = {}) {
  const auto started = platform::process::StartProcess(ExecIn(ns, argv, env, files), logFile);
  if (!started) throw LabError(started.Status().Message());
  return started.value();
}

pid_t NetLab::StartInPc(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extraEnvironment,
                        const std::string& logFile) {
  return Track(StartIn(pcNamespace_, argv, extraEnvironment, logFile, pcFiles_));
}

pid_t NetLab::StartInDevice(const std::vector<std::string>& argv,
                            const std::vector<std::string>& extraEnvironment,
                            const std::string& logFile) {
  // A device program keeps its temporary folders in the lab's work folder, so that they go with
  // the lab even when the program never gets to remove them (killed with its namespace).
  std::vector<std::string> environment = extraEnvironment;
  const bool ownTemp =
      std::any_of(environment.begin(), environment.end(),
                  [](const std::string& entry) { return entry.starts_with("TMPDIR="); });
  if (!ownTemp) environment.push_back("TMPDIR=" + workDirectory_);
  return Track(StartIn(deviceNamespace_, argv, environment, logFile));
}

void NetLab::Stop(pid_t pid) {
  for (auto it = helpers_.begin(); it != helpers_.end(); ++it) {
    if (*it == pid) {
      platform::process::StopProcess(pid, 1000ms);
      ForgetHelper(slot_, pid);
      helpers_.erase(it);
      return;
    }
  }
}

bool NetLab::RunFunction(const std::string& ns, const std::function<void()>& fn,
                         std::chrono::milliseconds timeout) const {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ResetChildSignals();
    if (!EnterNamespace(ns, ns == pcNamespace_ ? pcFiles_ : NoFiles())) FinishChild(3);
    try {
      fn();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "netlab: exception in namespace %s: %s\n", ns.c_str(), e.what());
      FinishChild(2);
    } catch (...) {
      std::fprintf(stderr, "netlab: unknown exception in namespace %s\n", ns.c_str());
      FinishChild(2);
    }
    FinishChild(::testing::Test::HasFailure() ? 1 : 0);
  }
  const auto waited = platform::process::WaitForProcess(pid, timeout);
  if (!waited) {
    std::fprintf(stderr, "netlab: code in namespace %s did not finish in time\n", ns.c_str());
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return false;
  }
  return waited.value() == 0;
}

bool NetLab::InPc(const std::function<void()>& fn, std::chrono::milliseconds timeout) const {
  return RunFunction(pcNamespace_, fn, timeout);
}

bool NetLab::InDevice(const std::function<void()>& fn, std::chrono::milliseconds timeout) const {
  return RunFunction(deviceNamespace_, fn, timeout);
}

// Starts fn in a child inside the namespace and returns once fn has called its ready
// callback (or throws when the child dies or takes more than five seconds to get ready).
pid_t NetLab::StartFunction(const std::string& ns, const std::function<void()>& fn) {
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) throw LabError("pipe: " + std::string(std::strerror(errno)));
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(ready[0]);
    close(ready[1]);
    throw LabError("fork: " + std::string(std::strerror(errno)));
  }
  if (pid == 0) {
    ResetChildSignals();
    close(ready[0]);
    if (!EnterNamespace(ns, ns == pcNamespace_ ? pcFiles_ : NoFiles())) FinishChild(3);
    SetReadyDescriptor(ready[1]);
    try {
      fn();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "netlab helper: %s\n", e.what());
      FinishChild(2);
    }
    FinishChild(0);
  }
  close(ready[1]);
  Track(pid);
  pollfd p{ready[0], POLLIN, 0};
  char byte = 0;
  const bool isReady = poll(&p, 1, 5000) == 1 && read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  if (!isReady) {
    Stop(pid);
    throw LabError("a helper in namespace " + ns + " did not start");
  }
  return pid;
}

}  // namespace netlab
