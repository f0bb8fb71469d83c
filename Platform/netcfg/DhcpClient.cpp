#include "Platform/netcfg/DhcpClient.h"

#include "Platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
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

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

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

std::string DhcpClient::PidFile(const std::string& name) const {
  return settings_.stateDirectory + "/udhcpc-" + name + ".pid";
}

std::string DhcpClient::LeaseFile(const std::string& name) const {
  return settings_.stateDirectory + "/" + name + ".lease";
}

// Every folder made on the way is private: the first of the program's folders under /run makes
// their common parent, and the single-instance lock refuses a parent that lets other users in.
Status DhcpClient::PrepareStateDirectory() const {
  fs::path made;
  for (const fs::path& part : fs::path(settings_.stateDirectory)) {
    made /= part;
    if (part.empty() || part == made.root_path()) continue;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
      return Status::Failure(errno, "cannot create " + made.string() + ": " + std::strerror(errno));
  }
  chmod(settings_.stateDirectory.c_str(), 0700);
  return Status::Ok();
}

std::optional<pid_t> DhcpClient::RunningClient(const std::string& name) const {
  if (!IsValidInterfaceName(name)) return std::nullopt;
  const pid_t pid = static_cast<pid_t>(std::strtol(ReadFile(PidFile(name)).c_str(), nullptr, 10));
  if (pid <= 0 || ProcessGone(pid)) return std::nullopt;
  // Only a udhcpc of this interface counts; the pid may belong to another program by now.
  const std::string commandLine = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
  const std::string interfaceArgument = std::string("-i") + '\0' + name + '\0';
  if (commandLine.find("udhcpc") == std::string::npos ||
      commandLine.find(interfaceArgument) == std::string::npos)
    return std::nullopt;
  return pid;
}

std::optional<DhcpLease> DhcpClient::Lease(const std::string& name) const {
  if (!IsValidInterfaceName(name)) return std::nullopt;
  return ParseLease(ReadFile(LeaseFile(name)));
}

Status DhcpClient::Start(const std::string& name) {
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
  auto started = StartProcess(request, settings_.stateDirectory + "/udhcpc-" + name + ".log");
  if (!started) return started.Status();
  // udhcpc goes on in the background once it has a lease, or after its discover attempts;
  // the process we started then ends.
  const auto limit =
      std::chrono::seconds(settings_.discoverAttempts * settings_.discoverInterval + 10);
  auto ended = WaitForProcess(started.value(), limit);
  if (!ended) {
    StopProcess(started.value());
    return Status::Failure(ETIMEDOUT, "udhcpc on " + name + " did not settle");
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
  return Status::Ok();
}

Status DhcpClient::release(const std::string& name) {
  const auto pid = RunningClient(name);
  if (!pid) return Status::Failure(ESRCH, "no DHCP client runs on " + name);
  kill(*pid, SIGUSR2);
  if (!WaitUntil([&] { return !Lease(name); }, 5s))
    return Status::Failure(ETIMEDOUT, "the DHCP client on " + name + " did not release its lease");
  return Status::Ok();
}

Status DhcpClient::Renew(const std::string& name) {
  const auto pid = RunningClient(name);
  if (!pid) return Start(name);
  kill(*pid, SIGUSR1);
  const auto limit =
      std::chrono::seconds(settings_.discoverAttempts * settings_.discoverInterval + 2);
  if (!WaitUntil([&] { return Lease(name).has_value(); }, limit))
    return Status::Failure(ETIMEDOUT, "no lease on " + name + " after the renewal");
  return Status::Ok();
}

}  // namespace platform::netcfg
