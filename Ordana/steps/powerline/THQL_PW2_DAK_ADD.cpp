/*
 * The add page's step, which hands a run-long form from the powerline stores to the page. Build
 * sets the form's hooks anew each time, shows it with the last typed key, and Apply joins the
 * typed parts into DakEntry for the registration step.
 */
#include "Ordana/steps/powerline/THQL_PW2_DAK_ADD.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"
#include "Ordana/steps/powerline/TfmHQL_PW2_DAK_ADD.h"

TfmHQL_PW2_DAK_ADD& THQL_PW2_DAK_ADD::Form() const {
  return *FamilyStoresOf<PowerlineStores>().KeyForm;
}

void THQL_PW2_DAK_ADD::Build(QWidget*) {
  TfmHQL_PW2_DAK_ADD& form = Form();
  BorrowForm(form);
  StepServices* services = &Services();
  // The hooks are set on every build because the form is shared; the services pointer is used
  // because it outlives the page.
  form.hooks = {
      .enableNext = [this](bool enabled) { EnableNextButton(enabled); },
      .text = [services](const AddedText& text) { return services->addedText(text); },
      .registered = [services] { return powerline::RegisteredKeys(*services->setup); },
      .programDir = Host().ProgramDir(),
  };
  form.FormShow(services->setup->DakEntry);
}

void THQL_PW2_DAK_ADD::UpdateNextButton() { Form().CheckKey(); }

// The proceed flag is left untouched.
void THQL_PW2_DAK_ADD::Apply(QObject*, bool&) { Services().setup->DakEntry = Form().JoinedKey(); }
