#pragma once
// What the powerline family keeps for the whole run: the HomePlug AV key file, the lists of
// the port-forwarding steps and the third generation's two forms, made when a page first asks. Made
// by the family's store maker when the program is built; a step of the family reaches them through
// FamilyStoresOf<PowerlineStores>().

#include <memory>
#include <string_view>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/powerline/THostList.h"
#include "Ordana/steps/powerline/TRulesList.h"
#include "Ordana/steps/powerline/TServicesList.h"
#include "Ordana/steps/powerline/TXMLPW.h"

struct StepServices;
class TSetup;
class TfmHQL_PW3_DAK_LIST;
class TfmHQL_PW3_SELECT_MODE;

struct PowerlineStores : FamilyStores {
  static constexpr std::string_view kFamily = "powerline";

  explicit PowerlineStores(TSetup& state);
  ~PowerlineStores() override;

  // The forms lent to the third generation's pages; made at the first page that asks.
  TfmHQL_PW3_SELECT_MODE& SelectModeForm();
  TfmHQL_PW3_DAK_LIST& DakListForm();

  TXMLPW XmlPw;
  THostList HostList;
  TRulesList RulesList;
  TServicesList ServicesList;
  std::unique_ptr<TfmHQL_PW3_SELECT_MODE> selectModeForm;
  std::unique_ptr<TfmHQL_PW3_DAK_LIST> dakListForm;
};

// The family's store maker, over the wizard state of services.
std::unique_ptr<FamilyStores> CreatePowerlineStores(StepServices& services);
