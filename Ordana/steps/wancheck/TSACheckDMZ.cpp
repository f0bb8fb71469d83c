/*
 * Picks Next or Skip for the DMZ page. A missing current device counts as a model without a DMZ.
 * Skipping clears state.Dmz, so an earlier choice to switch the DMZ on is dropped.
 */
#include "Ordana/steps/wancheck/TSACheckDMZ.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

std::string TSACheckDMZ::Decide(TSetup& state, const DecisionStores& stores) const {
  const bool modelHasDmz = state.CurrentDevice && state.CurrentDevice->Device.DMZ;
  const bool fewChannels = stores.Providers().ChannelList.size() < 2;
  if (modelHasDmz && (fewChannels || state.StaticRouteNeeded)) return "Next";
  state.Dmz = false;
  return "Skip";
}
