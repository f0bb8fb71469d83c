#pragma once
// The fraction of its own fixed waits a component server sleeps, from its settings file:
//
//   [Timing]
//   TimeScale=0.01
//
// The end-to-end tests run the wizard on a scaled clock and hand its component servers the same
// fraction, so that the servers' pauses and listening windows shrink with the wizard's own waits.
// Without the file or the key, or with a value that is not a number above 0 and at most 1, the
// factor is 1 and every wait is as long as written. Time-outs that wait for a device's answer are
// not the servers' own waits and take no factor.

#include <cstdint>
#include <filesystem>

namespace platform::win {

class TimeScale {
 public:
  static constexpr const char* kSection = "Timing";
  static constexpr const char* kKey = "TimeScale";
  // The shortest a listening window becomes: a loaded machine may take that long to deliver an
  // answer already on its way.
  static constexpr std::uint32_t kShortestWindowMs = 200;

  TimeScale() = default;
  // A factor outside (0, 1] gives 1.
  explicit TimeScale(double factor);
  // Reads [Timing] TimeScale of the file; 1 when it is missing, unreadable or not a valid factor.
  static TimeScale Load(const std::filesystem::path& settingsFile);

  double Factor() const { return factor_; }
  bool Shortened() const { return factor_ < 1; }

  // A pause of `ms` on this scale: 0 stays 0, any other lasts at least 1 ms.
  std::uint32_t Pause(std::uint32_t ms) const;
  // A window that listens for answers: shortened like a pause, but not below kShortestWindowMs
  // (nor above `ms`).
  std::uint32_t Window(std::uint32_t ms) const;

 private:
  double factor_ = 1;
};

}  // namespace platform::win
