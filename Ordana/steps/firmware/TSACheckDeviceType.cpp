#include "Ordana/steps/firmware/TSACheckDeviceType.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace {

// Models with a branch of their own, by the whole, case-sensitive model name.
constexpr std::pair<std::string_view, std::string_view> kNamedModels[] = {
    {"VRX724W EE", "ETHERNET_WLAN"},
    {"VRX960N EE", "ETHERNET_WLAN"},
    {"VRX718S EE", "ETHERNET_WLAN_HPAV"},
    {"R-5301VL-Q1", "ETHERNET_SIP"},
    {"R-5301V-Q1", "ETHERNET_SIP_R-5301V-Q1"},
    {"R-5602HVL-M1A", "ADSL_WLAN_VOIP"},
    {"R-5602VL-M1A", "ADSL_VOIP"},
    {"R-5302HVL-Q1", "ETHERNET_SIP_4PORTS"},
    {"SALVANTO", "VRX9108"},
    {"SALVANTO 4G", "VRX9108"},
    {"SALVANTO LITE", "VRX9108"},
};

// ADSL routers with a powerline part of the second generation, by the whole model name.
constexpr std::string_view kSecondGenerationModels[] = {"R-5312PW"};

bool SecondGeneration(const TDevice& device) {
  for (const std::string_view model : kSecondGenerationModels)
    if (device.ModelName == model) return true;
  return false;
}

}  // namespace

std::string TSACheckDeviceType::Branch(const TDevice& device) {
  for (const auto& [model, branch] : kNamedModels)
    if (device.ModelName == model) return std::string(branch);
  if (device.LINK_TYPE_ADSL) {
    if (device.NUM_PW > 0) return "ADSL_WLAN_PW";
    return device.NUM_WIFI > 0 ? "ADSL_WLAN" : "ADSL";
  }
  if (device.NUM_VOIP > 0) return "VOIP";
  if (device.LINK_TYPE_WAN) return "WAN_WLAN";
  if (device.NUM_PW > 0 && device.NUM_WIFI == 0) return std::string(kBridgeBranch);
  return {};
}

std::string TSACheckDeviceType::Decide(TSetup& state, const DecisionStores&) const {
  state.WlanScanOn = false;
  state.WifiUplinkMode = false;
  if (!state.CurrentDevice) throw std::runtime_error("no current device");
  const TDevice device = state.CurrentDevice->Device;
  std::string branch = Branch(device);
  // The powerline bridge's branch is the wizard's own: a scenario without it ends here as
  // before.
  if (branch == kBridgeBranch)
    branch = AddedOutcome(branch, "", "the model " + device.ModelName + " is a powerline bridge");
  else if (device.ModelName == "VRX960N EE" && HasTransition(kHqlBranch))
    branch = kHqlBranch;
  else if (branch == "ADSL_WLAN_PW" && SecondGeneration(device))
    branch =
        AddedOutcome(kSecondGenerationBranch, branch,
                     "the model " + device.ModelName + " has a second-generation powerline part");
  else if (branch.empty())
    Services().writeLog("The model " + device.ModelName + " fits no device branch");
  return branch;
}
