#pragma once
// The one model rig of the router powerline tests: the sample VRX718S EE on its simulated
// console over the real Kestrum.so, with the registry the steps read and write, the step's own
// console lines and the wizard's log.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"

inline constexpr const char* kPowerlineModel = "VRX718S EE";

struct PowerlineRig : OwnModelRig {
  explicit PowerlineRig(devsim::DeviceProfile profile = ModelProfile(kPowerlineModel))
      : OwnModelRig(SampleModel{kPowerlineModel}, std::move(profile),
                    {.kestrum = true, .programLog = true}) {}
  platform::win::Registry& Registry() { return *rig.Services().registry; }
  // The step's own lines up to the exit command; the session's keep-alive left out.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines = LinesUpTo("exit");
    std::erase(lines, std::string("blank command"));
    return lines;
  }
  bool Logged(const std::string& part) const { return LogText().find(part) != std::string::npos; }
};

// The sample profile with a variable set otherwise.
inline devsim::DeviceProfile WithVariable(const std::string& name, const std::string& value) {
  devsim::DeviceProfile profile = ModelProfile(kPowerlineModel);
  for (auto& variable : profile.variables)
    if (variable.name == name) variable.value = value;
  return profile;
}

// Whether the waits asked hold the expected ones in that order (others between them).
inline bool WaitedInOrder(const std::vector<int>& waits, const std::vector<int>& expected) {
  auto at = waits.begin();
  for (const int wait : expected) {
    at = std::find(at, waits.end(), wait);
    if (at == waits.end()) return false;
    ++at;
  }
  return true;
}
