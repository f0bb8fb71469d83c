#include "SystemChecks.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <regex>

KernelVersion ParseKernelRelease(const std::string& release) {
  static const std::regex pattern(R"(^(\d+)\.(\d+))");
  std::smatch m;
  KernelVersion v;
  if (std::regex_search(release, m, pattern)) {
    try {
      v.major = std::stoi(m[1].str());
      v.minor = std::stoi(m[2].str());
    } catch (const std::exception&) {
      v = {};
    }
  }
  return v;
}

KernelVersion GetKernelVersion() {
  utsname info{};
  if (uname(&info) != 0) return {};
  return ParseKernelRelease(info.release);
}

bool KernelSupported(const KernelVersion& version) { return version.major >= 5; }

bool IsAdminFrom(unsigned effectiveUid, const std::string& capEffHex) {
  if (effectiveUid == 0) return true;
  uint64_t caps = 0;
  try {
    caps = std::stoull(capEffHex, nullptr, 16);
  } catch (const std::exception&) {
    return false;
  }
  constexpr uint64_t kNetAdmin = uint64_t{1} << 12;
  constexpr uint64_t kNetRaw = uint64_t{1} << 13;
  return (caps & kNetAdmin) && (caps & kNetRaw);
}

bool IsAdmin() {
  std::ifstream status("/proc/self/status");
  std::string line, capEff;
  while (std::getline(status, line))
    if (line.rfind("CapEff:", 0) == 0) capEff = line.substr(7);
  const auto start = capEff.find_first_not_of(" \t");
  capEff = start == std::string::npos ? std::string() : capEff.substr(start);
  return IsAdminFrom(geteuid(), capEff);
}
