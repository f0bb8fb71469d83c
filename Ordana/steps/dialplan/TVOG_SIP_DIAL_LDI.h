#pragma once
// The long-distance carriers of the dial-code database. The database lists no carriers yet, so the
// grid shows its header over an empty list. No box for typing access codes is offered: the dial
// rules dial with the chosen plan's own prefixes, which the routing pages' notes name, so typed
// codes would go nowhere; leaving the page says no codes were typed.

#include "Ordana/shell/TStepPage.h"

class QTableWidget;

class TVOG_SIP_DIAL_LDI : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QTableWidget* sgTELECOMS = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
