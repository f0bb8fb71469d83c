#pragma once
// The third generation's powerline mode page (244). It borrows the run-long form the family
// keeps.

#include <string>

#include "Ordana/shell/TStepPage.h"

class TfmHQL_PW3_SELECT_MODE;

class THQL_PW3_SELECT_MODE : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  // Stores the mode and the edit's text; never vetoes.
  void Apply(QObject* sender, bool& proceed) override;
  TfmHQL_PW3_SELECT_MODE& Form() const;

 protected:
  void Build(QWidget* inner) override;

 private:
  // The password the page opens with: the state's, else the stored one, else a new one, each
  // passed over when it is the default password in any case.
  std::string StartingNmk() const;
};
