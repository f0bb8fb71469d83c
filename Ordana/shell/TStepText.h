#pragma once
// The text page: the step's text file in the main window's text area.

#include "Ordana/shell/TStepPage.h"

class TStepText : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;
};
