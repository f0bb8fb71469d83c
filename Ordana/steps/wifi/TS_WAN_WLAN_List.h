#pragma once
// The networks the router surveyed, as a grid of name, security, signal and (for a network of
// the device's own) channel: strongest first, each name once. The names come from the air and
// show as plain text. Leaving the page takes the chosen row as the network to join.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QTableWidget;

class TS_WAN_WLAN_List : public TStepPage {
 public:
  using TStepPage::TStepPage;

  QTableWidget* sgWLAN_LIST = nullptr;
  QCheckBox* cbWAN_WLAN_AP_NEW = nullptr;

  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

 protected:
  void Build(QWidget* inner) override;
  // Whether the user may ask for a new network instead.
  virtual bool OffersNewNetwork() const { return false; }

 private:
  void FillGrid();
};
