#pragma once
// The main menu page: the menu page that adds the note of supported devices.

#include "Ordana/steps/shell/TStepMenu.h"

class TStepMenuMain : public TStepMenu {
 public:
  using TStepMenu::TStepMenu;

 protected:
  void Build(QWidget* inner) override;
};
