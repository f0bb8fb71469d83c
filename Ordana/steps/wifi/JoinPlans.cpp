/*
 * Builds the console plans for joining a Wi-Fi network as lists of command lines, each named by
 * section and key, with the values they use filled in beside them under their own names. Building
 * a plan touches nothing. LinkPlan and GatePlan both take the network's name and security lines
 * from AddNetworkLines. WithFactoryClone wraps a command lookup so that the clone command comes
 * back with the factory MAC added.
 */
#include "Ordana/steps/wifi/JoinPlans.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiKeys.h"
#include "Ordana/steps/shared/WifiSummary.h"

namespace joinplans {

namespace {

// The third member of each line is left empty; the values a line needs go into plan.values, keyed
// by name.
void Line(wan::WanPlan& plan, const char* section, const std::string& key) {
  plan.lines.push_back({section, key, {}});
}

}  // namespace

void AddNetworkLines(wan::WanPlan& plan, const TWLAN& network) {
  Line(plan, "WLAN_COM1", "WLAN_ESSID");
  plan.values.Set("SSID", network.Ssid);
  // An empty key means the router has no line for this security, so only the name line goes in,
  // but KEY is still set.
  const std::string security = wifisummary::SecurityLineKey(network.Security, network.Key);
  if (!security.empty()) Line(plan, "WLAN_COM1", security);
  plan.values.Set("KEY", network.Key);
}

void CheckNetworkKey(const TWLAN& network, const wan::CommandLookup& lookup) {
  wifikeys::CheckKey(wifikeys::KindOfSecurity(network.Security), network.Key,
                     wifikeys::JoinKeyLines(lookup));
}

wan::WanPlan LinkPlan(const TSetup& state, const TWLAN& network) {
  wan::WanPlan plan;
  wan::PlanValues& values = plan.values;
  // Lines go into the plan in this order: the operation mode (NUM_OPERATION 1), the band, the
  // network, the clone line, then any static address.
  Line(plan, "WLAN_AP", "PRECOM");
  values.Set("NUM_OPERATION", "1");
  Line(plan, "WLAN_COM1", "WLAN_BAND");
  values.Set("BAND", wifisummary::BandValue(network.Band));
  AddNetworkLines(plan, network);
  Line(plan, "WAN_CLONE", "WAN_CLONE");
  const TWLAN_IP& ip = state.WanIpSettings;
  // For a dynamic WAN address there is no static line, and WAN_IP, WAN_MASK and WAN_GATE stay
  // unset.
  if (ip.Static) {
    Line(plan, "WLAN_COM2", "WLAN_STATIC");
    values.Set("WAN_IP", ip.Ip);
    values.Set("WAN_MASK", ip.Mask);
    values.Set("WAN_GATE", ip.Gate);
  }
  return plan;
}

wan::WanPlan GatePlan(const TWLAN& network) {
  wan::WanPlan plan;
  Line(plan, "WAN_CLONE", "SYS_OPERATION_0");
  AddNetworkLines(plan, network);
  Line(plan, "WLAN_GATE", "CHID");
  plan.values.Set("CHANNEL_ID", std::to_string(network.Channel));
  Line(plan, "WLAN_GATE", "ON");
  return plan;
}

wan::CommandLookup WithFactoryClone(wan::CommandLookup lookup) {
  // The wrapped lookup is moved into the lambda, so the returned lookup owns it. Only a found
  // WAN_CLONE/WAN_CLONE text gets the MAC appended after a blank. A missing command stays nullopt,
  // and every other command passes through unchanged.
  return [lookup = std::move(lookup)](const std::string& section, const std::string& key) {
    std::optional<std::string> text = lookup(section, key);
    if (text && section == "WAN_CLONE" && key == "WAN_CLONE")
      *text += std::string(" ") + wifisummary::kFactoryCloneMac;
    return text;
  };
}

}  // namespace joinplans
