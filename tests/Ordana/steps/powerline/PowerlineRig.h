#pragma once
// The one model rig of the router powerline tests: the sample VRX718S EE's simulated console
// over the real Kestrum.so, with the wizard's registry and log, and what its tests read back.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Ordana/steps/OwnModelRig.h"

inline constexpr const char* kModel = "VRX718S EE";
inline const std::vector<std::string> kMac55 = {"00:11:22:33:44:55"};
inline const std::vector<std::string> kTwo = {"00:11:22:33:44:55", "00:11:22:33:44:66"};

struct PowerlineRig : OwnModelRig {
  explicit PowerlineRig(devsim::DeviceProfile profile = ModelProfile(kModel))
      : OwnModelRig(SampleModel{kModel}, std::move(profile),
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

// The sample profile with one of its variables set otherwise.
inline devsim::DeviceProfile WithVariable(const std::string& name, const std::string& value) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& variable : profile.variables)
    if (variable.name == name) variable.value = value;
  return profile;
}

inline devsim::DeviceProfile WithPlc(const std::string& value) {
  return WithVariable("plc", value);
}

inline bool WaitedInOrder(const std::vector<int>& waits, const std::vector<int>& expected) {
  auto at = waits.begin();
  for (const int wait : expected) {
    at = std::find(at, waits.end(), wait);
    if (at == waits.end()) return false;
    ++at;
  }
  return true;
}
