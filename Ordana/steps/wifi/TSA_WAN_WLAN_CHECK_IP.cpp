/*
 * Decide runs Check, which only asks whether Refusal finds a note, and records the outcome in the
 * state.
 */
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Platform/net/Ipv4Address.h"

bool TSA_WAN_WLAN_CHECK_IP::IsHostAddress(const std::string& text) {
  const auto address = platform::net::Ipv4Address::Parse(text);
  return address && (*address)[3] != 0;
}

const AddedText* TSA_WAN_WLAN_CHECK_IP::Refusal(const TWLAN_IP& wan) {
  // A dynamic address is never refused. For a static one the address rules come first, then each
  // DNS server, where an empty one passes.
  if (!wan.Static) return nullptr;
  if (const AddedText* note = wan::StaticWanPageNote(wan.Ip, wan.Mask, &wan.Gate)) return note;
  for (const std::string* dns : {&wan.Dns1, &wan.Dns2, &wan.Dns3})
    if (!dns->empty() && !platform::net::Ipv4Address::Parse(*dns))
      return &addedtexts::kWanDnsNotAddress;
  return nullptr;
}

std::string TSA_WAN_WLAN_CHECK_IP::Check(const TWLAN_IP& wan) {
  return Refusal(wan) ? "Error" : "OK";
}

std::string TSA_WAN_WLAN_CHECK_IP::Decide(TSetup& state, const DecisionStores&) const {
  const std::string outcome = Check(state.WanIpSettings);
  state.WanIpValid = outcome != "OK";
  return outcome;
}
