#pragma once
// The text page: the step's text file in the main window's text area.

#include "Ordana/shell/TStepPage.h"

class TStepText : public TStepPage {
 public:
  using TStepPage::TStepPage;

 protected:
  // Shown in the host's text area, not on page panels.
  bool UsesPagePanels() const override { return false; }
  void Build(QWidget* inner) override;
};
