#pragma once
// What the dial plan family keeps for the whole run: the dial-code list the dial-code pages read
// last and the dial-rule player's form. Made by the family's store maker when the program is
// built; a step of the family reaches it through FamilyStoresOf<DialPlanStores>(). The dial plan
// itself lives in the wizard state (VoipSip).

#include <memory>
#include <string_view>
#include <vector>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/dialplan/TTelecomList.h"
#include "Ordana/steps/dialplan/TfmPlayDialRules.h"

struct StepServices;

struct DialPlanStores : FamilyStores {
  static constexpr std::string_view kFamily = "dialplan";

  // Made anew by the dial-code page each time it is built; none before. The dial plan keeps
  // copies of the records it chose, never pointers into this list.
  std::unique_ptr<TTelecomList> Telecom;
  // The city list of the dial codes the pages loaded last, for the digit query of the rules;
  // empty before a dial-code page was built.
  std::vector<TCityRec> LoadedCities() const;
  // The dial-rule player's form, lent to the player page each time the page is built.
  std::unique_ptr<TfmPlayDialRules> PlayForm = std::make_unique<TfmPlayDialRules>();
};

// The family's store maker, over the wizard state of services: it installs the wizard state's
// maker of the dial plan (TSetup::VoipSipFactory) and, when the state was built before it, makes
// the state's plan through it.
std::unique_ptr<FamilyStores> CreateDialPlanStores(StepServices& services);
