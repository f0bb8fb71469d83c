#include "tools/devsim/DhcpServer.h"

#include "Platform/process/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace devsim {

namespace {

namespace process = platform::process;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// How long udhcpd may take to listen once started.
constexpr std::chrono::seconds kListenTimeout{15};

// udhcpd is ready when its socket on port 67 shows in the namespace's UDP table.
bool Listening() { return ReadAll("/proc/net/udp").find(":0043 ") != std::string::npos; }

}  // namespace

DhcpServer::~DhcpServer() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

void DhcpServer::Start(const LinkAddress& device) {
  Stop();
  if (const std::string why = WhyNoMove(); !why.empty())
    throw std::runtime_error("no DHCP server: " + why);
  if (folder_.empty()) {
    std::string folder = (std::filesystem::temp_directory_path() / "devsim-dhcp-XXXXXX").string();
    if (!::mkdtemp(folder.data())) throw std::runtime_error("no folder for the DHCP server");
    folder_ = folder;
  }
  const std::string first = HostOfNetwork(device, side_.poolFirst);
  const std::string last = HostOfNetwork(device, side_.poolLast);
  const std::string config = folder_ + "/udhcpd.conf";
  const std::string leases = folder_ + "/udhcpd.leases";
  {
    std::ofstream out(config);
    out << "interface " << device.link << "\n"
        << "start " << first << "\n"
        << "end " << last << "\n"
        << "max_leases " << (side_.poolLast - side_.poolFirst + 1) << "\n"
        << "lease_file " << leases << "\n"
        << "pidfile " << folder_ << "/udhcpd.pid\n"
        << "option subnet " << MaskText(device.prefix) << "\n"
        << "option router " << device.address << "\n"
        << "option dns " << device.address << "\n"
        << "option lease " << side_.leaseSeconds << "\n";
    if (!out.flush()) throw std::runtime_error("cannot write " + config);
  }
  // Leases of the old network mean nothing on the new one.
  std::ofstream{leases, std::ios::trunc};
  const std::string log = folder_ + "/udhcpd.log";
  const auto started = process::StartProcess(
      {.argv = {"busybox", "udhcpd", "-f", "-a", std::to_string(side_.arpCheckMs), config},
       .extraEnvironment = {}},
      log);
  if (!started) throw std::runtime_error("udhcpd: " + started.Status().Message());
  pid_ = started.value();
  // Measured on the system clock, not in tries: on a loaded machine udhcpd may take seconds to
  // listen, and a device without its DHCP server after a move leaves the PC without a lease.
  const auto deadline = std::chrono::steady_clock::now() + kListenTimeout;
  while (!Listening() && std::chrono::steady_clock::now() < deadline) {
    if (process::WaitForProcess(pid_, std::chrono::milliseconds(0))) {
      pid_ = -1;
      throw std::runtime_error("udhcpd ended: " + ReadAll(log));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!Listening()) {
    Stop();
    throw std::runtime_error("udhcpd does not listen: " + ReadAll(log));
  }
  pool_ = first + " - " + last;
}

void DhcpServer::Stop() {
  if (pid_ > 0) process::StopProcess(pid_, std::chrono::milliseconds(1000));
  pid_ = -1;
  pool_.clear();
}

}  // namespace devsim
