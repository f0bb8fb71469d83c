/*
 * Pings two test names from the PC in turn until one answers, the tries run out or the bound ends.
 * TestNames takes both names from the Wi-Fi uplink's portal host or from the reachability targets.
 */
#include "Ordana/steps/wancheck/TSA_WAN_CHECK_INTERNET.h"

#include "Ordana/device/report/Reachability.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kBoundMs = 120000;
constexpr int kWaitMs = 20000;
constexpr int kTries = 5;

}  // namespace

std::vector<std::string> TSA_WAN_CHECK_INTERNET::TestNames(const TSetup& state) {
  if (state.WifiUplinkMode) {
    // The portal is given as an address to open; the ping needs its host.
    const std::string host = internetcheck::UrlHost(state.WifiPortal);
    return {host, host};
  }
  const ReachabilityTargets targets = ReachabilityTargets::FromSetup(state);
  return {targets.QueryHost, targets.HomeSite};
}

StepResult TSA_WAN_CHECK_INTERNET::Work() {
  TriesLeft = kTries;
  const std::vector<std::string> names = TestNames(*Services().setup);
  const internetcheck::TimeBound bound(*Services().waits, kBoundMs);
  std::size_t next = 0;
  // Five 20 s waits take 100 s of the 120 s bound, so only slow pings let the bound end the loop
  // before the tries do.
  while (TriesLeft > 0 && bound.Open()) {
    if (!Pause(kWaitMs)) {
      Services().writeLog("Step " + Name + ": stopped, the Internet check ends");
      return StepResult::None();
    }
    const std::string& name = names[next];
    Services().writeLog("Ping: " + name);
    // An empty host still uses up a try.
    if (name.empty())
      Services().writeLog("Step " + Name + ": the portal address names no host");
    else if (PingHostName(name))
      return StepResult::Outcome("Yes");
    --TriesLeft;
    // The index goes 0, 1, 0, 1, 0: with five tries, the first name gets three pings and the
    // second gets two.
    next = 1 - next;
  }
  return StepResult::Outcome("No");
}
