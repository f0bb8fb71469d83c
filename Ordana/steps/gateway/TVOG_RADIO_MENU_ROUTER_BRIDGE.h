#pragma once
// Whether the gateway is to work as a bridge or as a router, each with a note on what it means,
// under a line that names the mode the gateway reported and says the other one restarts it; the
// page starts on the mode the gateway is in and stores the choice when it is left.

#include "Ordana/shell/TStepPage.h"

class QRadioButton;

class TVOG_RADIO_MENU_ROUTER_BRIDGE : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QRadioButton* rbVOG_rbBridge = nullptr;
  QRadioButton* rbVOG_rbRouter = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
