#include "Ordana/steps/hql/THQL_SA_WAN_CLONE.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"
#include "Ordana/steps/shared/MacClone.h"
#include "Ordana/steps/shared/ScriptLines.h"

namespace {

constexpr int kWriteMs = 20000;
constexpr int kSecondConnectMs = 500;

}  // namespace

StepResult THQL_SA_WAN_CLONE::Work() {
  TSetup& state = *Services().setup;
  // The set-up after it names the router's own routes again: only their page's NEXT leads to the
  // set-up past this step.
  state.RouterRoutesShown.clear();
  if (state.CloneMac.empty()) return StepResult::Outcome("Next");
  const bool salvanto = IsSalvantoFamily(Device().Model);
  const bool factory = macclone::BareMac(state.CloneMac) == macclone::kFactoryCloneMac;
  // The MAC goes onto a console line: anything but a MAC writes nothing.
  const std::string mac = macclone::FormatMacColons(state.CloneMac);
  if (!factory && mac.empty())
    return RefusedBeforeWrite("DeviceNotPresent",
                              "The clone MAC is no MAC: nothing was written to the router");

  KestrumConsole console = OpenConsole(salvanto ? UsualPolicy(1, kSecondConnectMs) : UsualPolicy());
  if (Stopped()) return LoggedStop("before the clone MAC was written");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  state.WanMac = state.CloneMac;
  // Every router but the SALVANTO line shows its WAN MAC on the MAC display, the R-720W too.
  const ModelGroup dialect = salvanto ? ModelGroup::Salvanto : ModelGroup::Ordinary;
  state.DeviceWanMac = ReadWanMacNow(console, dialect).value_or(hqlwan::kFactoryMac);
  if (Stopped()) return LoggedStop("before the clone MAC was written");
  if (!factory && macclone::SameMac(state.WanMac, state.DeviceWanMac)) {
    Log("The router clones " + mac + " already");
    return StepResult::Outcome("Next");
  }
  const wan::RenderedPlan lines =
      wan::RenderScript({hqlwan::CloneLine(salvanto, factory ? "" : mac)}, Lookup());
  NoModelCommands(lines.missing);
  SendLines(console, lines.lines, {.timeOutMs = kWriteMs, .onCancel = OnCancel::Finish});
  state.CheckMac = factory ? std::string() : state.WanMac;
  return StepResult::Outcome("Next");
}
