#pragma once
// The dial-rule player page: the run-long player form, lent to the page, tries typed numbers
// against the dial plan's rules. Leaving the page changes nothing.

#include "Ordana/shell/TStepPage.h"

class TfmPlayDialRules;

class TVOG_SIP_PlayDialRules : public TStepPage {
 public:
  using TStepPage::TStepPage;

  TfmPlayDialRules& Form() const;

 protected:
  void Build(QWidget* inner) override;
};
