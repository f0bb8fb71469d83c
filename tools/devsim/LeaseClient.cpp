/*
 * TakeLease gets a DHCP lease in several steps. It checks WhyNoMove, makes a temporary folder and
 * writes udhcpc's event script into it. It then runs busybox udhcpc in the foreground under a time
 * limit and reads "address subnet" from the file the script wrote. Last, it turns the netmask into
 * a prefix and checks the address with ParseDeviceAddress. The Folder object removes everything
 * when TakeLease returns, on every path.
 */
#include "tools/devsim/LeaseClient.h"

#include "Platform/net/Ipv4Address.h"
#include "Platform/process/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace devsim {

namespace {

using platform::net::Ipv4Address;

// udhcpc's event script: it only reports the lease; the device moves to it on its own.
constexpr const char* kEventScript =
    "#!/bin/sh\n"
    "case \"$1\" in bound|renew) printf '%s %s\\n' \"$ip\" \"$subnet\" > \"$0.lease\" ;; esac\n"
    "exit 0\n";

// A private folder, removed with the object.
class Folder {
 public:
  // mkdtemp replaces the X's in the string itself; when it fails, path_ stays empty, and TakeLease
  // checks for that.
  Folder() {
    std::string name = (std::filesystem::temp_directory_path() / "devsim-lease-XXXXXX").string();
    if (::mkdtemp(name.data())) path_ = name;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::optional<LinkAddress> TakeLease(const DhcpClientSide& side, const std::string& link,
                                     std::string& why) {
  // A non-empty reason from WhyNoMove means the device may not change its address here.
  if (why = WhyNoMove(); !why.empty()) return std::nullopt;
  if (link.empty()) {
    why = "no link to ask for a lease";
    return std::nullopt;
  }
  Folder folder;
  if (folder.Path().empty()) {
    why = "no folder for the DHCP client";
    return std::nullopt;
  }
  // The script writes to "$0.lease", that is this path plus ".lease", which is read below.
  const std::string script = folder.Path() + "/event";
  {
    std::ofstream out(script);
    out << kEventScript;
    if (!out.flush()) {
      why = "cannot write " + script;
      return std::nullopt;
    }
  }
  ::chmod(script.c_str(), 0700);
  // -q: one lease and out; -n: out without one after the tries.
  const auto ran = platform::process::RunProcess(
      {.argv = {"busybox", "udhcpc", "-f", "-q", "-n", "-i", link, "-t", std::to_string(side.tries),
                "-T", std::to_string(side.intervalSeconds), "-s", script},
       .extraEnvironment = {}},
      std::chrono::seconds(side.tries * side.intervalSeconds + 10));
  // A failure reported by RunProcess, before any exit code is looked at. The limit is tries ×
  // interval + 10 s: 3 tries of 5 s give 25 s.
  if (!ran) {
    why = "udhcpc: " + ran.Status().Message();
    return std::nullopt;
  }
  std::ifstream lease(script + ".lease");
  std::string address, subnet;
  // Either a non-zero exit or a lease file that is missing or lacks two words counts as no lease.
  if (ran.value().exitCode != 0 || !(lease >> address >> subnet)) {
    // udhcpc's last word says why ("no lease, failing").
    std::string said = ran.value().output;
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    // Keeps the last line once trailing newlines are trimmed: "...\nno lease, failing\n" gives "no
    // lease, failing".
    said =
        said.substr(said.find_last_of('\n') == std::string::npos ? 0 : said.find_last_of('\n') + 1);
    why = "no DHCP lease on " + link + (said.empty() ? std::string() : " (" + said + ")");
    return std::nullopt;
  }
  const auto mask = Ipv4Address::Parse(subnet);
  const auto prefix = mask ? mask->PrefixOfMask() : std::nullopt;
  const auto taken = ParseDeviceAddress(address, prefix ? static_cast<int>(*prefix) : 24);
  if (!taken) {
    why = "a lease the device cannot take: " + address + " " + subnet;
    return std::nullopt;
  }
  return LinkAddress{link, taken->address, taken->prefix};
}

}  // namespace devsim
