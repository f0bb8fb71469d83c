#pragma once
// The pages of the powerline network dialog: the dialog itself (228), which leaves for the key
// page through its hidden transition "_AddDAK" and checks the keys against the adapters found
// before NEXT, and the key page (230), which hands the typed key to its registration. Each
// borrows its run-long form from the family's stores; the key page assumes nothing about the
// page that led to it.

#include "Ordana/shell/TStepPage.h"

class QString;
class TfmHQL_PW2_DAK_ADD;
class TfmHQL_PW2_MAIN_FORM;
struct StepServices;

namespace powerline {

// Asks the user through the wizard's message box (the box captioned by the device); true for the
// button captioned ok. Where no message box is wired the answer is the cancel.
bool AskUser(StepServices& services, const QString& message, const QString& ok,
             const QString& cancel, int width, int height);

}  // namespace powerline

class THQL_PW2_MAIN_FORM : public TStepPage {
 public:
  using TStepPage::TStepPage;

  bool HasApply() const override { return true; }
  // Mode and password into the wizard state; NEXT is held while registered adapters are missing
  // and asks first while adapters without a key are present (not in the off mode).
  void Apply(QObject* sender, bool& proceed) override;
  void UpdateNextButton() override;
  // The Add button: mode and password kept, an empty key, on to the key page.
  void AddKeyClick();
  TfmHQL_PW2_MAIN_FORM& Form() const;

 protected:
  void Build(QWidget* inner) override;

 private:
  void ReadForm();
  // Refresh: the router's adapter listing read again over its console.
  void ReadAdapters();
};

class THQL_PW2_DAK_ADD : public TStepPage {
 public:
  using TStepPage::TStepPage;

  bool HasApply() const override { return true; }
  // The typed key becomes the key to register.
  void Apply(QObject* sender, bool& proceed) override;
  void UpdateNextButton() override;
  TfmHQL_PW2_DAK_ADD& Form() const;

 protected:
  void Build(QWidget* inner) override;
};
