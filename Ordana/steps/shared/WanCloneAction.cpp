/*
 * Carries out the shared order of a WAN clone step, while each subclass supplies its console
 * dialect through the virtual hooks. Work stops early when no clone MAC is chosen or none of the
 * step's lines can take it. Otherwise it opens the session, reads what the device clones now, and
 * lets CloneWriteFor decide between the factory MAC, nothing, or the chosen MAC. TSetup's WanMac,
 * DeviceWanMac and CheckMac are updated along the way for later steps to read.
 */
#include "Ordana/steps/shared/WanCloneAction.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/MacClone.h"

namespace macclone {

CloneWrite CloneWriteFor(const std::string& chosen, std::string_view deviceMac) {
  // The zero check comes first, so a chosen zero MAC writes the factory MAC even when the device
  // already shows kNoClone.
  if (clonemac::IsZeroMac(chosen)) return CloneWrite::Factory;
  return SameMac(chosen, deviceMac) ? CloneWrite::Nothing : CloneWrite::Mac;
}

}  // namespace macclone

StepResult WanCloneAction::Work() {
  TSetup& state = *Services().setup;
  if (state.CloneMac.empty()) return StepResult::Outcome("Next");
  const std::optional<CloneTarget> target = Aim(state.CloneMac);
  if (!target) return RefusedBeforeWrite("DeviceNotPresent", "The clone MAC is not written");

  KestrumConsole console = OpenCloneConsole();
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  // WanMac takes the chosen MAC before anything is written. If the device shows no clone,
  // DeviceWanMac stays kNoClone.
  state.WanMac = target->kept;
  state.DeviceWanMac = kNoClone;
  if (const std::optional<std::string> now = ReadCloned(console)) state.DeviceWanMac = *now;
  if (Stopped()) return LoggedStop("before the clone MAC was written");

  const macclone::CloneWrite write = macclone::CloneWriteFor(target->line, state.DeviceWanMac);
  if (write == macclone::CloneWrite::Nothing)
    return LoggedOutcome("Next", "The " + DeviceWord() + " clones " + target->line + " already");
  const bool factory = write == macclone::CloneWrite::Factory;
  if (!WriteClone(console, *target, factory)) return StepResult::Outcome("DeviceNotPresent");
  // After a factory write, CheckMac is left empty.
  state.CheckMac = factory ? std::string() : target->kept;
  return StepResult::Outcome("Next");
}
