/*
 * Page for the third generation's registered key list. Build lends it the family's run-long form
 * and wires the form's callbacks: Add empties the key entry and leaves by "_Add", a delete
 * rewrites the keys and the registry from the records, and questions go to a Да/Нет dialog. The
 * destructor clears those callbacks and the form's list pointer.
 */
#include "Ordana/steps/powerline/THQL_PW3_DAK_LIST.h"

#include <exception>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/DakLists.h"
#include "Ordana/steps/powerline/PowerlineStores.h"
#include "Ordana/steps/powerline/TfmHQL_PW3_DAK_LIST.h"
#include "Ordana/steps/powerline/UserQuestion.h"

TfmHQL_PW3_DAK_LIST& THQL_PW3_DAK_LIST::Form() const {
  return FamilyStoresOf<PowerlineStores>().DakListForm();
}

THQL_PW3_DAK_LIST::~THQL_PW3_DAK_LIST() {
  // The form outlives the page: nothing of it may reach the page once it is gone.
  auto* stores =
      dynamic_cast<PowerlineStores*>(Services().familyStores.Find(PowerlineStores::kFamily));
  // With no stores or no form there is nothing to unhook.
  if (!stores || !stores->dakListForm) return;
  TfmHQL_PW3_DAK_LIST& form = *stores->dakListForm;
  form.AddClick = nullptr;
  form.Deleted = nullptr;
  form.Ask = nullptr;
  // The form then keeps no pointer into the state's DakList.
  form.Fill(nullptr);
}

void THQL_PW3_DAK_LIST::Build(QWidget*) {
  TSetup& state = *Services().setup;
  TfmHQL_PW3_DAK_LIST& form = Form();
  BorrowForm(form);
  form.LoadPicture(QString::fromStdString(state.ProgramFile("images/Attention.bmp")));
  form.AddClick = [this] { AddClick(); };
  form.Deleted = [this] { StoreRecords(); };
  // The services outlive the page; a later page that borrows the form sets its own.
  StepServices* services = &Services();
  // The lambda captures only the services pointer, not this, and returns the dialog's answer to
  // the form.
  form.Ask = [services](const QString& question) {
    return powerline::AskUser(*services, question, QStringLiteral("Да"), QStringLiteral("Нет"), 400,
                              130);
  };
  // The form reads the state's DakList through this pointer until the destructor clears it.
  form.Fill(&state.DakList);
}

void THQL_PW3_DAK_LIST::StoreRecords() {
  TSetup& state = *Services().setup;
  // The state's keys are brought in line with the records first, so the registry gets the list as
  // it stands after the delete.
  powerline::KeysFromRecords(state);
  // A failure to store is only logged, and the delete stays in the form.
  try {
    RegWritePowerlineDakRecords(state.DakList, Required(Services().registry, "registry"));
  } catch (const std::exception& e) {
    Services().writeLog(std::string("The powerline key list cannot be stored: ") + e.what());
  }
}

void THQL_PW3_DAK_LIST::AddClick() {
  Services().setup->DakEntry.clear();
  RunTransitionLater("_Add");
}

// Apply stores nothing and never vetoes, because the list is already stored on each delete.
void THQL_PW3_DAK_LIST::Apply(QObject*, bool&) {}
