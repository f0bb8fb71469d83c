#pragma once
// What the powerline family keeps for the whole run: the HomePlug AV key file. Made by the family's
// store maker when the program is built; a step of the family reaches them through
// FamilyStoresOf<PowerlineStores>().

#include <memory>
#include <string_view>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/powerline/TXMLPW.h"

struct StepServices;
class TSetup;

struct PowerlineStores : FamilyStores {
  static constexpr std::string_view kFamily = "powerline";

  explicit PowerlineStores(TSetup& state) : XmlPw(state) {}

  TXMLPW XmlPw;
};

// The family's store maker, over the wizard state of services.
std::unique_ptr<FamilyStores> CreatePowerlineStores(StepServices& services);
