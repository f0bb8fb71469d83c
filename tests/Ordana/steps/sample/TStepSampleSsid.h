#pragma once
// The sample page: the Wi-Fi network name and whether to save the settings file. A new page copies
// Build(inner) with the builders (each returns its control) and Apply writing the state back; the
// controls are public so a test reaches them from the step the factory made.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QLineEdit;

class TStepSampleSsid : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edSsid = nullptr;
  QCheckBox* cbSaveFile = nullptr;

 protected:
  void Build(QWidget* inner) override;
};
