#pragma once
// One static route: its network address and mask. Leaving the address with no mask fills in the
// address's class mask. OK stores the route as the network address of the typed address and
// mask (the typed address is kept apart for the check); any other button stores nothing. Shown
// again after a failed check, the page says why and gives back the address as typed.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;

class TS_WAN_SROUTE : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laNote = nullptr;
  CEditIPAddr* edWAN_SROUTE_IP = nullptr;
  CEditIPAddr* edWAN_SROUTE_MASK = nullptr;
  QLabel* laWAN_SROUTE_IP = nullptr;
  QLabel* laWAN_SROUTE_MASK = nullptr;

  // Why the last check failed, for the route and list of the wizard state; the address edit and
  // the route get the typed address back where the route was not typed as a network address.
  QString FailureReason();

 protected:
  void Build(QWidget* inner) override;

 private:
  CEditIPAddr* AddEdit(QWidget* inner, const char* name, int left, bool mask);
  void FillDefaultMask();
  static QString Text(CEditIPAddr* edit);
};
