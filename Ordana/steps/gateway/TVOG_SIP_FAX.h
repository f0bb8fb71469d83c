#pragma once
// Will faxes go over the gateway: the answer keeps the SIP set-up from using STUN, which faxes do
// not pass through.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;

class TVOG_SIP_FAX : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QCheckBox* cbFAX = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
