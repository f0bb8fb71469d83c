#include "Ordana/steps/line720/T720_SA_WAN_CLONE.h"

#include <algorithm>
#include <cctype>

#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/MacClone.h"

namespace {

constexpr int kCloneMs = 30000;
constexpr int kCloneCharMs = 50;
constexpr int kReloadMs = 5000;
constexpr int kReloadCharMs = 200;
constexpr int kAfterCloneMs = 6000;
constexpr int kAfterFactoryMs = 3000;
constexpr int kAfterReloadMs = 3000;
constexpr const char* kReloadWan = "reload wan";
constexpr const char* kNoClone = "00:00:00:00:00:00";

}  // namespace

void T720_SA_WAN_CLONE::SendSlowly(KestrumConsole& console, const std::string& line, int timeOutMs,
                                   int pauseMs) {
  std::string reply;
  console.SendSlow(line, timeOutMs, reply, pauseMs);
  Services().writeLog(reply);
}

StepResult T720_SA_WAN_CLONE::Work() {
  TSetup& state = *Services().setup;
  if (state.CloneMac.empty()) return StepResult::Outcome("Next");
  // The MAC meets a console line: twelve digits, however separated, or nothing is written.
  if (!macclone::IsMacDigits(state.CloneMac))
    return LoggedOutcome("DeviceNotPresent", "The clone MAC \"" + state.CloneMac +
                                                 "\" is no MAC: nothing was written to the router");
  const std::string mac = macclone::BareMac(state.CloneMac);
  const bool factory = clonemac::IsZeroMac(mac);

  KestrumConsole console = OpenConsole(line720::TwoStagePolicy(ExitCommand()));
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  state.WanMac = state.CloneMac;
  state.DeviceWanMac = kNoClone;
  const std::string clone = ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("wan clone");
  std::string shown;
  console.SendSlow(clone + " ?", kCloneMs, shown, kCloneCharMs);
  Services().writeLog(shown);
  if (shown.find(line720::kCloneLabel) != std::string::npos) {
    Log("1-OK");
    if (const std::optional<std::string> now =
            clonemac::CloneMacValue(shown, line720::kCloneLabel)) {
      if (clonemac::IsZeroMac(*now))
        Log("11-OK");
      else
        state.DeviceWanMac = AsciiLower(macclone::FormatMacColons(*now));
    }
    Log("12-OK");
  }
  if (Stopped()) return LoggedStop("before the clone MAC was written");

  WritingUntilDone(DeviceWrite::Kind::Setup);
  if (factory) {
    Log("1-OK");
    SendSlowly(console, clone + " " + macclone::kFactoryCloneMac, kCloneMs, kCloneCharMs);
    state.CheckMac.clear();
    Pause(kAfterFactoryMs);
  } else if (macclone::SameMac(mac, state.DeviceWanMac)) {
    Log("The router clones " + mac + " already");
    return StepResult::Outcome("Next");
  } else {
    Log("3-OK");
    SendSlowly(console, clone + " " + mac, kCloneMs, kCloneCharMs);
    state.CheckMac = state.CloneMac;
    Pause(kAfterCloneMs);
  }
  SendSlowly(console, kReloadWan, kReloadMs, kReloadCharMs);
  Pause(kAfterReloadMs);
  return StepResult::Outcome("Next");
}
