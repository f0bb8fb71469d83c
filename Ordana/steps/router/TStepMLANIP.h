#pragma once
// The manual editor's LAN page: the device's own address and mask, kept with the first channel.
// NEXT with numbers that make no address (one left empty, one out of its range) stays on the page
// with a note that names them.

#include "Ordana/shell/TStepPage.h"

class CEditIPAddr;
class QLabel;

class TStepMLANIP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel *laLAN_IP = nullptr, *laLAN_MASK = nullptr;
  CEditIPAddr *edLAN_IP = nullptr, *edLAN_MASK = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
