#pragma once
// The powerline adapter page of routers with a HomePlug AV part: whether the network is
// protected, the adapters the first reading found (or a note that none were), and the choice
// between a set-up by the wizard and one with the adapters' ENCRYPT buttons, stored when the
// page is left. Its switch-off asks first: every adapter loses its link at once.

#include "Ordana/shell/TStepPage.h"

class QLabel;
class QRadioButton;
class QTableWidget;

class THQL_PW_S_MAC_LIST : public TStepPage {
 public:
  THQL_PW_S_MAC_LIST(StepServices& services, int32_t stepId);
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laStatus = nullptr;
  QLabel* laExplanation = nullptr;
  QTableWidget* sgMAC_LIST = nullptr;  // none when no adapter was found
  QRadioButton* rbWizard = nullptr;
  QRadioButton* rbEncrypt = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
