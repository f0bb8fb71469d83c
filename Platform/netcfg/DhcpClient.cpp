#include "Platform/netcfg/DhcpClient.h"

#include "Platform/netcfg/NetlinkRoute.h"
#include "Platform/process/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <net/if.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform::netcfg {
using platform::process::ProcessRequest;
using platform::process::StartProcess;
using platform::process::StopProcess;
using platform::process::WaitForProcess;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ProcessGone(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  // A zombie waiting for its parent counts as gone.
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// The file's inode and change time, to tell whether it is still the file that was read.
struct FileIdentity {
  ino_t inode = 0;
  struct timespec changed {};
  bool operator==(const FileIdentity& other) const {
    return inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_ino, info.st_ctim};
}

// A udhcpc of the interface in the namespace `ownNamespace`: its command line names udhcpc and
// "-i <name>" (and "-p <pidFile>" when pidFile is given), and it has not ended.
bool IsClientOf(pid_t pid, const std::string& name, std::uint64_t ownNamespace,
                const std::string& pidFile) {
  const std::string process = "/proc/" + std::to_string(pid);
  const std::string commandLine = ReadFile(process + "/cmdline");
  const std::string interfaceArgument = std::string("-i") + '\0' + name + '\0';
  if (commandLine.find("udhcpc") == std::string::npos ||
      commandLine.find(interfaceArgument) == std::string::npos)
    return false;
  if (!pidFile.empty() &&
      commandLine.find(std::string("-p") + '\0' + pidFile + '\0') == std::string::npos)
    return false;
  // A client of another namespace (the pid file may be as old as a namespace that is gone).
  if (NetworkNamespaceId(process + "/ns/net") != ownNamespace) return false;
  return !ProcessGone(pid);
}

// Every process of the machine that is a udhcpc of the interface in this namespace with this
// pid file: the one a pid file does not name yet.
std::optional<pid_t> FindClient(const std::string& name, std::uint64_t ownNamespace,
                                const std::string& pidFile) {
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.empty() || !std::all_of(entry.begin(), entry.end(),
                                      [](unsigned char c) { return c >= '0' && c <= '9'; }))
      continue;
    const auto pid = static_cast<pid_t>(std::strtol(entry.c_str(), nullptr, 10));
    if (pid > 0 && pid != ::getpid() && IsClientOf(pid, name, ownNamespace, pidFile)) return pid;
  }
  return std::nullopt;
}

// Whether the link of that name in this namespace holds the address.
bool InterfaceHolds(const std::string& name, Ipv4Address address) {
  const int index = static_cast<int>(if_nametoindex(name.c_str()));
  if (index == 0) return false;
  NetlinkRoute netlink;
  auto table = netlink.Addresses(index);
  if (!table) return false;
  return std::any_of(table.value().begin(), table.value().end(),
                     [&](const AddressInfo& a) { return a.address == address; });
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               const DhcpStop& stop = {}) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline || (stop && stop())) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A wait that ended unfulfilled: the stop's, or the bound's.
Status Unfulfilled(const DhcpStop& stop, const std::string& what) {
  if (stop && stop()) return Status::Failure(ECANCELED, what + ": stopped");
  return Status::Failure(ETIMEDOUT, what);
}

}  // namespace

std::optional<std::uint64_t> NetworkNamespaceId(const std::string& namespaceFile) {
  struct stat info {};
  if (::stat(namespaceFile.c_str(), &info) != 0) {
    // Kernels before 3.17 have no /proc/thread-self; the process's namespace is the thread's
    // unless the thread entered another one.
    if (namespaceFile != kOwnNetworkNamespace || ::stat("/proc/self/ns/net", &info) != 0)
      return std::nullopt;
  }
  return static_cast<std::uint64_t>(info.st_ino);
}

std::string NamespaceStateDirectory(const std::string& stateDirectory,
                                    const std::string& namespaceFile) {
  const auto id = NetworkNamespaceId(namespaceFile);
  if (!id || stateDirectory.empty()) return {};
  return stateDirectory + "/net-" + std::to_string(*id);
}

// Every folder made on the way is private: the first of the program's folders under /run makes
// their common parent, and the single-instance lock refuses a parent that lets other users in.
Status MakePrivateDirectories(const std::string& path) {
  fs::path made;
  for (const fs::path& part : fs::path(path)) {
    made /= part;
    if (part.empty() || part == made.root_path()) continue;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return Status::Failure(errno, "cannot create " + made.string() + ": " + std::strerror(errno));
  }
  if (::chmod(path.c_str(), 0700) != 0)
    return Status::Failure(errno, "cannot make " + path + " private: " + std::strerror(errno));
  return Status::Ok();
}

bool IsValidInterfaceName(const std::string& name) {
  if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c <= ' ' || c == '/' || c == ':' || c >= 0x7f) return false;
  }
  return true;
}

std::string FormatLease(const DhcpLease& lease) {
  std::string dns;
  for (Ipv4Address d : lease.dnsServers) dns += (dns.empty() ? "" : " ") + d.ToString();
  return "ip=" + lease.address.ToString() + "\nmask=" + lease.mask.ToString() +
         "\nrouter=" + lease.router.ToString() + "\nserverid=" + lease.server.ToString() +
         "\ndns=" + dns + "\nlease=" + std::to_string(lease.leaseSeconds) + "\n";
}

std::optional<DhcpLease> ParseLease(const std::string& text) {
  DhcpLease lease;
  bool haveAddress = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 1);
    if (name == "dns") {
      std::istringstream items(value);
      for (std::string item; items >> item;) {
        const auto a = Ipv4Address::Parse(item);
        if (!a) return std::nullopt;
        lease.dnsServers.push_back(*a);
      }
    } else if (name == "lease") {
      lease.leaseSeconds = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
    } else {
      const auto a = Ipv4Address::Parse(value);
      if (!a) return std::nullopt;
      if (name == "ip") {
        lease.address = *a;
        haveAddress = true;
      } else if (name == "mask") {
        lease.mask = *a;
      } else if (name == "router") {
        lease.router = *a;
      } else if (name == "serverid") {
        lease.server = *a;
      }
    }
  }
  if (!haveAddress) return std::nullopt;
  return lease;
}

DhcpClient::DhcpClient(DhcpClientSettings settings) : settings_(std::move(settings)) {}

std::string DhcpClient::EventProgram() const {
  if (!settings_.eventProgram.empty()) return settings_.eventProgram;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "netcfg-dhcp-event").string();
}

std::string DhcpClient::NamespaceDirectory() const {
  return NamespaceStateDirectory(settings_.stateDirectory);
}

std::string DhcpClient::PidFile(const std::string& name) const {
  return NamespaceDirectory() + "/udhcpc-" + name + ".pid";
}

std::string DhcpClient::LeaseFile(const std::string& name) const {
  return NamespaceDirectory() + "/" + name + ".lease";
}

void DhcpClient::Log(const std::string& line) const {
  if (settings_.log) settings_.log(line);
}

Status DhcpClient::PrepareStateDirectory() const {
  const std::string own = NamespaceDirectory();
  if (own.empty())
    return Status::Failure(ENOENT, "cannot tell this network namespace: /proc is not readable");
  if (auto s = MakePrivateDirectories(settings_.stateDirectory); !s) return s;
  return MakePrivateDirectories(own);
}

std::optional<pid_t> DhcpClient::RunningClient(const std::string& name) const {
  if (!IsValidInterfaceName(name)) return std::nullopt;
  const auto ownNamespace = NetworkNamespaceId();
  const std::string own = NamespaceDirectory();
  if (!ownNamespace || own.empty()) return std::nullopt;
  const std::string pidFile = PidFile(name);
  const std::string pidText = ReadFile(pidFile);
  const pid_t pid = static_cast<pid_t>(std::strtol(pidText.c_str(), nullptr, 10));
  // Only a udhcpc of this interface in this namespace counts; the pid may belong to another
  // program by now, or the file to a namespace that is gone and whose number came back.
  if (pid > 0 && IsClientOf(pid, name, *ownNamespace, {})) return pid;
  // No pid file and no lease: no client of ours, and no reason to look through every process.
  if (pidText.empty() && access(LeaseFile(name).c_str(), F_OK) != 0) return std::nullopt;
  return FindClient(name, *ownNamespace, pidFile);
}

std::optional<DhcpLease> DhcpClient::Lease(const std::string& name) const {
  if (!IsValidInterfaceName(name) || NamespaceDirectory().empty()) return std::nullopt;
  const std::string text = ReadFile(LeaseFile(name));
  if (text.empty()) return std::nullopt;
  if (!RunningClient(name)) {
    RemoveStaleState(name, text);
    return std::nullopt;
  }
  // A running client's files are its own: while its address is missing (a renewal that moves
  // to another address, a release under way, a user's change) the lease does not count, and
  // the client writes or removes the file itself.
  auto lease = ParseLease(text);
  if (!lease || !InterfaceHolds(name, lease->address)) return std::nullopt;
  return lease;
}

// The lease file read as `leaseText` and the pid file, left by a client that no longer runs.
// Each goes only while it is still the file judged stale: a client started meanwhile writes
// new ones (a new lease file by renaming, a pid file that names another process).
void DhcpClient::RemoveStaleState(const std::string& name, const std::string& leaseText) const {
  const std::string leaseFile = LeaseFile(name);
  const std::string pidFile = PidFile(name);
  const auto lease = IdentityOf(leaseFile);
  const std::string pidText = ReadFile(pidFile);
  if (RunningClient(name)) return;
  bool removed = false;
  if (lease && ReadFile(leaseFile) == leaseText && IdentityOf(leaseFile) == lease)
    removed = ::unlink(leaseFile.c_str()) == 0 || removed;
  if (!pidText.empty() && ReadFile(pidFile) == pidText)
    removed = ::unlink(pidFile.c_str()) == 0 || removed;
  if (!removed) return;
  const auto parsed = ParseLease(leaseText);
  Log("DHCP state of " + name +
      (parsed ? " (lease of " + parsed->address.ToString() + ")" : std::string()) +
      " left by a client that no longer runs: removed (" + NamespaceDirectory() + ")");
}

Status DhcpClient::Start(const std::string& name, const DhcpStop& stop) {
  if (!IsValidInterfaceName(name)) return Status::Failure(EINVAL, "not an interface name: " + name);
  if (RunningClient(name)) return Status::Ok();
  if (auto s = PrepareStateDirectory(); !s) return s;
  const std::string program = EventProgram();
  if (access(program.c_str(), X_OK) != 0)
    return Status::Failure(ENOENT, "the DHCP event program is missing: " + program);
  std::error_code ignored;
  fs::remove(LeaseFile(name), ignored);
  fs::remove(PidFile(name), ignored);

  ProcessRequest request;
  request.argv = settings_.clientCommand;
  request.argv.insert(request.argv.end(), {"-i", name, "-p", PidFile(name), "-s", program, "-b",
                                           "-t", std::to_string(settings_.discoverAttempts), "-T",
                                           std::to_string(settings_.discoverInterval)});
  request.extraEnvironment = {
      "ROUTELYNX_NETCFG_STATE=" + settings_.stateDirectory,
      "ROUTELYNX_NETCFG_RESOLVER=" + settings_.resolverFile,
      std::string("ROUTELYNX_NETCFG_RESOLVED=") + (settings_.resolvedLink ? "1" : "")};
  auto started = StartProcess(request, NamespaceDirectory() + "/udhcpc-" + name + ".log");
  if (!started) return started.Status();
  // udhcpc goes on in the background once it has a lease, or after its discover attempts;
  // the process we started then ends.
  const auto limit =
      std::chrono::seconds(settings_.discoverAttempts * settings_.discoverInterval + 10);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto ended = WaitForProcess(started.value(), 0ms);
  while (!ended && std::chrono::steady_clock::now() < deadline && !(stop && stop()))
    ended = WaitForProcess(started.value(), 50ms);
  if (!ended) {
    StopProcess(started.value());
    return Unfulfilled(stop, "udhcpc on " + name + " did not settle");
  }
  if (ended.value() != 0)
    return Status::Failure(
        EIO, "udhcpc on " + name + " failed with exit code " + std::to_string(ended.value()));
  // The background client rewrites the pid file a moment after the first process ended.
  if (!WaitUntil([&] { return RunningClient(name).has_value(); }, 3s))
    return Status::Failure(ESRCH, "udhcpc on " + name + " did not stay");
  return Status::Ok();
}

Status DhcpClient::Stop(const std::string& name) {
  const auto pid = RunningClient(name);
  if (!pid) return Status::Ok();
  kill(*pid, SIGTERM);
  if (!WaitUntil([&] { return ProcessGone(*pid); }, 3s)) {
    kill(*pid, SIGKILL);
    WaitUntil([&] { return ProcessGone(*pid); }, 2s);
  }
  std::error_code ignored;
  fs::remove(PidFile(name), ignored);
  fs::remove(LeaseFile(name), ignored);
  return Status::Ok();
}

Status DhcpClient::release(const std::string& name, const DhcpStop& stop) {
  const auto pid = RunningClient(name);
  if (!pid) return Status::Failure(ESRCH, "no DHCP client runs on " + name);
  kill(*pid, SIGUSR2);
  // The event program removes the address, then the lease file.
  const std::string leaseFile = LeaseFile(name);
  if (!WaitUntil([&] { return access(leaseFile.c_str(), F_OK) != 0; }, 5s, stop))
    return Unfulfilled(stop, "the DHCP client on " + name + " did not release its lease");
  return Status::Ok();
}

Status DhcpClient::Renew(const std::string& name, const DhcpStop& stop) {
  const auto pid = RunningClient(name);
  if (!pid) return Start(name, stop);
  kill(*pid, SIGUSR1);
  const auto limit =
      std::chrono::seconds(settings_.discoverAttempts * settings_.discoverInterval + 2);
  if (!WaitUntil([&] { return Lease(name).has_value(); }, limit, stop))
    return Unfulfilled(stop, "no lease on " + name + " after the renewal");
  return Status::Ok();
}

}  // namespace platform::netcfg
