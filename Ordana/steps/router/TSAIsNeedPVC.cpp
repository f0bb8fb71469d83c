/*
 * Clears the port-mapping and static-route flags, then scans every channel. A channel asking for a
 * static route on a model that allows one fills the route fields, and a later such channel
 * overwrites them. The non-routed channels tell whether IPTV or VoIP is carried. With two or more
 * groups and enough ports, the groups are built and port mapping is marked as used.
 */
#include "Ordana/steps/router/TSAIsNeedPVC.h"

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

std::string TSAIsNeedPVC::Decide(TSetup& state, const DecisionStores& stores) const {
  TXMLProvider& providers = stores.Providers();
  state.PortMappingUsed = false;
  state.StaticRouteNeeded = false;
  const TDevice model = state.CurrentDevice ? state.CurrentDevice->Device : TDevice();
  bool iptv = false, voip = false;
  for (const auto& channel : providers.ChannelList) {
    if (channel->FLAG_STATIC_ROUTE_P && model.FLAG_STATIC_ROUTE_D) {
      state.StaticRouteNeeded = true;
      state.RouteSubnetIp = channel->STATIC_ROUTE_SUBNET_IP;
      state.RouteName = channel->PVC_NAME;
      state.RouteSubnetBits = channel->STATIC_ROUTE_SUBNET_BITS;
    }
    // Routed channels are skipped only for the service test, which comes after the route check.
    if (diag::IsRoutedChannel(*channel)) continue;
    iptv = iptv || channel->PVC_TYPE == 1 || channel->PVC_TYPE == 2;
    voip = voip || channel->PVC_TYPE == 3;
  }
  if (providers.CountGroups() < 2) return "no";
  const int lan = model.NUM_LAN, usb = model.NUM_USB, powerline = model.NUM_PW;
  // For example, one LAN and one USB port with IPTV only: the first test lacks VoIP, the second
  // holds, and the result is "iptv".
  const char* outcome = (lan > 1 || powerline > 0) && iptv && voip ? "iptv_voip"
                        : (lan > 1 || usb > 0) && iptv             ? "iptv"
                        : (lan > 0 || usb > 0) && voip             ? "voip"
                                                                   : "no";
  if (std::string(outcome) != "no") {
    providers.BuildGroups(state.ManualMode);
    state.PortMappingUsed = true;
  }
  return outcome;
}
