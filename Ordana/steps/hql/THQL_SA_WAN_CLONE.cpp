#include "Ordana/steps/hql/THQL_SA_WAN_CLONE.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/ScriptLines.h"

namespace {

constexpr int kReadMs = 10000;
constexpr int kWriteMs = 20000;
constexpr int kSecondConnectMs = 500;

}  // namespace

StepResult THQL_SA_WAN_CLONE::Work() {
  TSetup& state = *Services().setup;
  if (state.CloneMac.empty()) return StepResult::Outcome("Next");
  const bool salvanto = IsSalvantoFamily(Device().Model);
  const bool factory = macclone::BareMac(state.CloneMac) == macclone::kFactoryCloneMac;
  // The MAC goes onto a console line: anything but a MAC writes nothing.
  const std::string mac = macclone::FormatMacColons(state.CloneMac);
  if (!factory && mac.empty())
    return LoggedOutcome("DeviceNotPresent",
                         "The clone MAC is no MAC: nothing was written to the router");

  KestrumConsole console = OpenConsole(salvanto ? UsualPolicy(1, kSecondConnectMs) : UsualPolicy());
  if (Stopped()) return LoggedStop("before the clone MAC was written");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  state.WanMac = state.CloneMac;
  state.DeviceWanMac = hqlwan::kFactoryMac;
  if (salvanto) {
    const std::string marker = ModelCommand("WAN_CLONE", "REPLY_CLONE").value_or("");
    const SentLines shown =
        SendModelCommand(console, "WAN_CLONE", "STATUS", {}, {.timeOutMs = kReadMs});
    if (const auto now = hqlwan::ReadCloneSlv(shown.lastReply, marker)) state.DeviceWanMac = *now;
  } else {
    const SentLines shown = SendModelCommand(console, "MAC", "DISP", {}, {.timeOutMs = kReadMs});
    if (const auto now = hqlwan::ReadMacDisp(shown.lastReply)) state.DeviceWanMac = *now;
  }
  if (Stopped()) return LoggedStop("before the clone MAC was written");

  const SendPolicy write{.timeOutMs = kWriteMs, .onCancel = OnCancel::Finish};
  const auto send = [&](wan::ScriptLine line) {
    const wan::RenderedPlan lines = wan::RenderScript({std::move(line)}, Lookup());
    NoModelCommands(lines.missing);
    SendLines(console, lines.lines, write);
  };
  if (factory) {
    send(salvanto ? wan::ScriptLine{"WAN_CLONE", "CLONE", "default"}
                  : wan::ScriptLine{"MAC", "DEFAULT"});
    state.CheckMac.clear();
    return StepResult::Outcome("Next");
  }
  if (macclone::SameMac(state.WanMac, state.DeviceWanMac)) {
    Log("The router clones " + mac + " already");
    return StepResult::Outcome("Next");
  }
  send(salvanto ? wan::ScriptLine{"WAN_CLONE", "CLONE", mac}
                : wan::ScriptLine{"MAC", "SPOOF", mac});
  state.CheckMac = state.WanMac;
  return StepResult::Outcome("Next");
}
