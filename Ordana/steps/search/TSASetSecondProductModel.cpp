/*
 * Picks the newest firmware known for the model in state.FirmwareNode as state.TargetFirmware,
 * then always answers "Next".
 */
#include "Ordana/steps/search/TSASetSecondProductModel.h"

#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

std::string TSASetSecondProductModel::Decide(TSetup& state, const DecisionStores& stores) const {
  stores.Models().SelectNewestFirmware(state.FirmwareNode, state.TargetFirmware);
  return "Next";
}
