/*
 * Shows the dial-rule player. Build hides the provider logo, creates a VoIP plan when the state
 * has none, lends the store's shared player form to the page, and shows it with the plan.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_PlayDialRules.h"

#include <QLabel>

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/TfmPlayDialRules.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"

// The form lives in the family store rather than in the page, so it outlasts each build.
TfmPlayDialRules& TVOG_SIP_PlayDialRules::Form() const {
  return *FamilyStoresOf<DialPlanStores>().PlayForm;
}

void TVOG_SIP_PlayDialRules::Build(QWidget*) {
  if (QLabel* logo = Host().ProviderLogo()) logo->hide();
  TSetup& state = *Services().setup;
  if (!state.VoipSip) state.VoipSip = MakeVoipPlan();
  TfmPlayDialRules& form = Form();
  BorrowForm(form);
  form.Log = Services().writeLog;
  form.FormShow(*state.VoipSip);
}
