/*
 * Reads the effective user id, the CapEff mask of /proc/self/status and the kernel release from
 * uname, afresh on each call.
 */
#include "Platform/win/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace platform::win {

unsigned EffectiveUserId() { return ::geteuid(); }

std::string EffectiveCapabilitiesHex() {
  std::ifstream status("/proc/self/status");
  std::string line, capEff;
  while (std::getline(status, line))
    if (line.rfind("CapEff:", 0) == 0) capEff = line.substr(7);
  const auto start = capEff.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : capEff.substr(start);
}

std::string KernelRelease() {
  utsname info{};
  if (::uname(&info) != 0) return {};
  return info.release;
}

}  // namespace platform::win
