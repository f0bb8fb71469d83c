/*
 * Work opens the console, turns 802.1X off and reads the WAN MAC in the model group's dialect,
 * setting CheckMac from what it reads. Only the R-720W also takes the PC adapter's MAC as the
 * clone and records the read MAC as DeviceWanMac.
 */
#include "Ordana/steps/hql/THQL_SA_InternetInit.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/HqlWan.h"

namespace {

constexpr int kAfterReadMs = 500;

}  // namespace

StepResult THQL_SA_InternetInit::Work() {
  KestrumConsole console = OpenConsole(UsualPolicy());
  if (Stopped()) return LoggedStop("before the router's clone MAC was read");
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  TSetup& state = *Services().setup;
  state.Wan8021xLogin.Enabled = false;
  const ModelGroup group = ModelGroupOf(Device().Model);
  const std::optional<std::string> mac = ReadWanMacNow(console, group);
  if (group != ModelGroup::R720W) {
    // A SALVANTO status that shows no clone MAC reads as the factory MAC.
    state.CheckMac = mac.value_or(group == ModelGroup::Salvanto ? hqlwan::kFactoryMac : "");
    return StepResult::Outcome("Next");
  }
  state.CheckMac.clear();
  // Here CheckMac stays empty and CloneMac and DeviceWanMac keep their earlier values.
  if (!mac) return LoggedOutcome("Next", "The router shows no clone MAC");
  state.CloneMac = Device().AdapterMac;
  state.DeviceWanMac = *mac;
  Pause(kAfterReadMs);
  // Twelve zeros read as the factory MAC's "00:00:00:00:00:00".
  state.CheckMac = state.DeviceWanMac;
  return StepResult::Outcome("Next");
}
