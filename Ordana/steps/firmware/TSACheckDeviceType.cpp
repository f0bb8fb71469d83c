/*
 * Maps the current device's model record to the name of a scenario branch, which becomes the
 * step's outcome. Branch checks a model's own branch first, then its link types and interface
 * counts. Decide then puts in the bridge, HQL or second-generation branch, through AddedOutcome or
 * HasTransition, and logs a model that fits none.
 */
#include "Ordana/steps/firmware/TSACheckDeviceType.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/TSetup.h"

#include <stdexcept>
#include <string_view>

namespace {

bool SecondGeneration(const TDevice& device) {
  return ModelDialectOf(device.ModelName).secondGenerationPowerline;
}

}  // namespace

std::string TSACheckDeviceType::Branch(const TDevice& device) {
  // A model with a branch of its own, by the whole, case-sensitive model name.
  if (const std::string_view own = ModelDialectOf(device.ModelName).deviceBranch; !own.empty())
    return std::string(own);
  if (device.LINK_TYPE_ADSL) {
    // Powerline is tested before Wi-Fi: an ADSL model with one powerline port and no Wi-Fi still
    // gets ADSL_WLAN_PW.
    if (device.NUM_PW > 0) return "ADSL_WLAN_PW";
    return device.NUM_WIFI > 0 ? "ADSL_WLAN" : "ADSL";
  }
  if (device.NUM_VOIP > 0) return "VOIP";
  if (device.LINK_TYPE_WAN) return "WAN_WLAN";
  // This line is reached only without ADSL, telephony or WAN; a powerline model with Wi-Fi here
  // gets no branch.
  if (device.NUM_PW > 0 && device.NUM_WIFI == 0) return std::string(kBridgeBranch);
  return {};
}

std::string TSACheckDeviceType::Decide(TSetup& state, const DecisionStores&) const {
  // Both flags are cleared on every decision, even one that then throws.
  state.WlanScanOn = false;
  state.WifiUplinkMode = false;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  const TDevice device = state.CurrentDevice->Device;
  std::string branch = Branch(device);
  // The powerline bridge's branch is the wizard's own: a scenario without it ends here as
  // before.
  if (branch == kBridgeBranch)
    branch = AddedOutcome(branch, "", "the model " + device.ModelName + " is a powerline bridge");
  else if (ModelDialectOf(device.ModelName).hqlBranch && HasTransition(kHqlBranch))
    branch = kHqlBranch;
  else if (branch == "ADSL_WLAN_PW" && SecondGeneration(device))
    branch =
        AddedOutcome(kSecondGenerationBranch, branch,
                     "the model " + device.ModelName + " has a second-generation powerline part");
  else if (branch.empty())
    Services().writeLog("The model " + device.ModelName + " fits no device branch");
  return branch;
}
