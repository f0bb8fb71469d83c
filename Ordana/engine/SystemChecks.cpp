/*
 * Reduces the kernel release text, the effective user id and the effective capability mask,
 * fetched through the platform layer, to two yes/no start-up answers. ParseKernelRelease and
 * IsAdminFrom work only on the values passed in, and the other functions fetch the inputs and
 * forward them.
 */
#include "Ordana/engine/SystemChecks.h"

#include <cstdint>
#include <regex>

#include "Platform/win/SystemInfo.h"

KernelVersion ParseKernelRelease(const std::string& release) {
  static const std::regex pattern(R"(^(\d+)\.(\d+))");
  std::smatch m;
  KernelVersion v;
  if (std::regex_search(release, m, pattern)) {
    try {
      v.major = std::stoi(m[1].str());
      v.minor = std::stoi(m[2].str());
    } catch (const std::exception&) {
      // stoi throws for a digit run too long for int; resetting gives 0.0 instead of keeping a
      // major number without its minor.
      v = {};
    }
  }
  return v;
}

KernelVersion GetKernelVersion() {
  const std::string release = platform::win::KernelRelease();
  // An empty release yields 0.0, which KernelSupported rejects.
  return release.empty() ? KernelVersion{} : ParseKernelRelease(release);
}

bool KernelSupported(const KernelVersion& version) { return version.major >= 5; }

bool IsAdminFrom(unsigned effectiveUid, const std::string& capEffHex) {
  if (effectiveUid == 0) return true;
  uint64_t caps = 0;
  try {
    // CapEff is hex without "0x": for example, "0000000000003000" gives 0x3000, which sets bits 12
    // and 13 and passes. Empty or non-hex text throws, which means not admin.
    caps = std::stoull(capEffHex, nullptr, 16);
  } catch (const std::exception&) {
    return false;
  }
  constexpr uint64_t kNetAdmin = uint64_t{1} << 12;
  constexpr uint64_t kNetRaw = uint64_t{1} << 13;
  return (caps & kNetAdmin) && (caps & kNetRaw);
}

bool IsAdmin() {
  return IsAdminFrom(platform::win::EffectiveUserId(), platform::win::EffectiveCapabilitiesHex());
}
