/*
 * Builds the powerline family's stores over the wizard state. The key file is made with the
 * stores, and each of the third generation's two forms is created the first time a page asks for
 * it and is then reused for the rest of the run.
 */
#include "Ordana/steps/powerline/PowerlineStores.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_DAK_LIST.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_SELECT_MODE.h"

PowerlineStores::PowerlineStores(TSetup& state) : XmlPw(state) {}

PowerlineStores::~PowerlineStores() = default;

TfmHQL_PW3_SELECT_MODE& PowerlineStores::SelectModeForm() {
  if (!selectModeForm) selectModeForm = std::make_unique<TfmHQL_PW3_SELECT_MODE>();
  return *selectModeForm;
}

TfmHQL_PW3_DAK_LIST& PowerlineStores::DakListForm() {
  if (!dakListForm) dakListForm = std::make_unique<TfmHQL_PW3_DAK_LIST>();
  return *dakListForm;
}

std::unique_ptr<FamilyStores> CreatePowerlineStores(StepServices& services) {
  // services.setup is dereferenced without a check, so the wizard state must exist before the
  // family's stores are made.
  return std::make_unique<PowerlineStores>(*services.setup);
}
