/*
 * Builds the dial plan family's store. The plan maker is installed first, so a state made earlier
 * gets its plan through it.
 */
#include "Ordana/steps/dialplan/DialPlanStores.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

std::vector<TCityRec> DialPlanStores::LoadedCities() const {
  // Empty until a dial-code page has made Telecom.
  if (!Telecom) return {};
  return Telecom->Cities.Items();
}

std::unique_ptr<FamilyStores> CreateDialPlanStores(StepServices& services) {
  TSetup& state = *services.setup;
  TSetup::VoipSipFactory = MakeVoipPlan;
  if (!state.VoipSip) state.VoipSip = TSetup::VoipSipFactory();
  return std::make_unique<DialPlanStores>();
}
