#pragma once
// What the powerline family keeps for the whole run: the HomePlug AV key file, the forms of the
// powerline network dialog (lent to its pages each time they are built) and the third
// generation's two forms, made when a page first asks. Made by the family's store maker when the
// program is built; a step of the family reaches them through
// FamilyStoresOf<PowerlineStores>().

#include <memory>
#include <string_view>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/steps/powerline/TXMLPW.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_MAIN_FORM.h"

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
  std::unique_ptr<TfmHQL_PW2_MAIN_FORM> NetworkForm = std::make_unique<TfmHQL_PW2_MAIN_FORM>();
  std::unique_ptr<TfmHQL_PW2_DAK_ADD> KeyForm = std::make_unique<TfmHQL_PW2_DAK_ADD>();
  std::unique_ptr<TfmHQL_PW3_SELECT_MODE> selectModeForm;
  std::unique_ptr<TfmHQL_PW3_DAK_LIST> dakListForm;
};

// The family's store maker, over the wizard state of services.
std::unique_ptr<FamilyStores> CreatePowerlineStores(StepServices& services);
