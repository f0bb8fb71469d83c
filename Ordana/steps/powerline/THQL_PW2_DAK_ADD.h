#pragma once
// The key page of the powerline network dialog (230), which hands the typed key to its
// registration. It borrows its run-long form from the family's stores and assumes nothing about
// the page that led to it.

#include "Ordana/shell/TStepPage.h"

class TfmHQL_PW2_DAK_ADD;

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
