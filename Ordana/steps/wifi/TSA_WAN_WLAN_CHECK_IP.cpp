#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Platform/net/Ipv4Address.h"

bool TSA_WAN_WLAN_CHECK_IP::IsHostAddress(const std::string& text) {
  const auto address = platform::net::Ipv4Address::Parse(text);
  return address && (*address)[3] != 0;
}

std::string TSA_WAN_WLAN_CHECK_IP::Check(const TWLAN_IP& wan) {
  if (!wan.Static) return "OK";
  const auto emptyOrAddress = [](const std::string& text) {
    return text.empty() || IsHostAddress(text);
  };
  if (!wan.Complete()) return "Error";
  if (!wan.DnsAuto && (!IsHostAddress(wan.Dns1) || !emptyOrAddress(wan.Dns2))) return "Error";
  if (!IsHostAddress(wan.Ip) || !IsHostAddress(wan.Gate)) return "Error";
  if (!emptyOrAddress(wan.Dns3)) return "Error";
  if (!IsValidNetmask(wan.Mask)) return "Error";
  // The set-up's own rule: the address a host of its network, the gateway inside it.
  if (wan::StaticWanRefused(wan.Ip, wan.Mask, wan.Gate)) return "Error";
  return "OK";
}

std::string TSA_WAN_WLAN_CHECK_IP::Decide(TSetup& state, const DecisionStores&) const {
  const std::string outcome = Check(state.WanIpSettings);
  state.WanIpValid = outcome != "OK";
  return outcome;
}
