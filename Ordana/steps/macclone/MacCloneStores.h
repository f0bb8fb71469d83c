#pragma once
// What the clone family keeps for the whole run: the MAC form, made once when the program is
// built and lent to the MAC page each time the page is built.

#include <memory>
#include <string_view>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/macclone/TfmMAC.h"

struct StepServices;

struct MacCloneStores : FamilyStores {
  static constexpr std::string_view kFamily = "macclone";

  std::unique_ptr<TfmMAC> macForm = std::make_unique<TfmMAC>();
};

// The family's store maker.
std::unique_ptr<FamilyStores> CreateMacCloneStores(StepServices& services);
