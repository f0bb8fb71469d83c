#include "Ordana/steps/gateway/TVOG_SA_WAN_CLONE.h"

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayWanScript.h"

namespace {

constexpr int kCloneMs = 20000;
constexpr int kCloneOnMs = 30000;
constexpr const char* kNoClone = "00:00:00:00:00:00";

}  // namespace

StepResult TVOG_SA_WAN_CLONE::Work() {
  TSetup& state = *Services().setup;
  if (state.CloneMac.empty()) return StepResult::Outcome("Next");
  std::string mac = state.CloneMac;
  std::replace(mac.begin(), mac.end(), '-', ':');
  const bool off = clonemac::IsZeroMac(mac);
  const wan::CommandLookup lookup = Lookup();
  // The MAC's line is made before the gateway is touched: a MAC no line can take writes nothing.
  const std::optional<wan::RenderedPlan> write = BuiltLines(
      [&] {
        return gatewaywan::RenderScript(
            {{"WAN_CLONE", "WAN_CLONE", mac, false}, {"WAN_CLONE", "WAN_CLONE_YES", {}, false}},
            lookup);
      },
      "The clone MAC");
  if (!write) return LoggedOutcome("DeviceNotPresent", "Nothing was written to the gateway");

  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.logConnection = true;
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  state.WanMac = mac;
  state.DeviceWanMac = kNoClone;
  // The replies of the writes are not judged, but a gateway that answers none of the step's
  // lines, or leaves three in a row unanswered, took nothing: no MAC is recorded as cloned.
  int unanswered = 0, sentCount = 0;
  const auto silent = [&](const SentLines& sent) {
    return sent.end == SentLines::End::Unanswered || (sentCount > 0 && unanswered == sentCount);
  };
  const auto notWritten = [this](const std::string& what) {
    return LoggedOutcome("DeviceNotPresent",
                         "The gateway stopped answering: " + what + " was not written");
  };
  const SendPolicy query{.timeOutMs = gatewayconsole::kLineTimeOutMs,
                         .countIgnored = true,
                         .unansweredInARow = &unanswered};
  const SentLines shown = SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_DISP", {}, query);
  ++sentCount;
  if (const std::optional<std::string> cloned = gatewaywan::ReadSpoofMac(shown.lastReply))
    state.DeviceWanMac = *cloned;
  if (Stopped()) return LoggedStop("before the clone MAC was written");

  SendPolicy writing = query;
  writing.onCancel = OnCancel::Finish;
  if (off) {
    writing.timeOutMs = kCloneMs;
    const SentLines sent = SendModelCommand(console, "WAN_CLONE", "WAN_CLONE_NO", {}, writing);
    ++sentCount;
    if (silent(sent)) return notWritten("the switch-off of the clone MAC");
    state.CheckMac.clear();
    return StepResult::Outcome("Next");
  }
  if (macclone::SameMac(mac, state.DeviceWanMac)) {
    Log("The gateway clones " + mac + " already");
    return StepResult::Outcome("Next");
  }
  NoModelCommands(write->missing);
  std::vector<Line> lines;
  for (std::size_t i = 0; i < write->lines.size(); ++i)
    lines.push_back({write->lines[i], LineFailure::Ignore,
                     i + 1 == write->lines.size() ? kCloneOnMs : kCloneMs});
  writing.timeOutMs = 0;
  const SentLines sent = SendLines(console, lines, writing);
  sentCount += static_cast<int>(lines.size());
  if (silent(sent)) return notWritten("the clone MAC " + mac);
  state.CheckMac = mac;
  return StepResult::Outcome("Next");
}
