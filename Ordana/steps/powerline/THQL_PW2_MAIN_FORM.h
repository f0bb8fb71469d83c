#pragma once
// The page of the powerline network dialog (228), which leaves for the key page through its
// hidden transition "_AddDAK" and checks the keys against the adapters found before NEXT. It
// borrows its run-long form from the family's stores.

#include "Ordana/shell/TStepPage.h"

class TfmHQL_PW2_MAIN_FORM;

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
