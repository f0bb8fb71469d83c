/*
 * Holds a factor in (0, 1] read from the settings file and applies it to pauses and listening
 * windows; Window builds on Pause.
 */
#include "Platform/win/TimeScale.h"

#include "Platform/win/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace platform::win {

// The range test also turns NaN and infinity, which from_chars can yield, into 1.
TimeScale::TimeScale(double factor) : factor_(factor > 0 && factor <= 1 ? factor : 1) {}

TimeScale TimeScale::Load(const std::filesystem::path& settingsFile) {
  try {
    const std::string text = IniFile(settingsFile).ReadString(kSection, kKey, "");
    double factor = 1;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, factor);
    // from_chars skips no leading spaces and must consume the whole text, so " 0.5" or "0.5s" fall
    // back to 1.
    if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) return TimeScale();
    return TimeScale(factor);
  } catch (const std::exception&) {
    return TimeScale();  // an unreadable file leaves every wait as written
  }
}

std::uint32_t TimeScale::Pause(std::uint32_t ms) const {
  if (ms == 0 || !Shortened()) return ms;
  // For example, 1000 ms at 0.01 gives 10; 30 ms gives round(0.3) = 0, which is raised to 1.
  const double scaled = std::round(static_cast<double>(ms) * factor_);
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(scaled));
}

std::uint32_t TimeScale::Window(std::uint32_t ms) const {
  if (!Shortened()) return ms;
  // For example, at 0.01, 1000 ms gives max(200, 10) = 200, and 100 ms gives min(100, 200) = 100.
  return std::min(ms, std::max(kShortestWindowMs, Pause(ms)));
}

}  // namespace platform::win
