#pragma once
// The MAC page: the MAC of the provider's contract typed into the run-long MAC form, lent to the
// page. NEXT is enabled only while the six edits hold a whole MAC; whatever button leaves the
// page, the typed MAC becomes the MAC to clone (source 1).

#include <QString>

#include "Ordana/shell/TStepPage.h"

class TfmMAC;

class TS_WAN_MAC : public TStepPage {
 public:
  using TStepPage::TStepPage;

  void UpdateNextButton() override;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  // The six edits joined with ":".
  QString JoinedMac() const;
  // Whether the text is six pairs of hexadecimal digits joined by ":".
  static bool IsMacText(const QString& text);

 protected:
  void Build(QWidget* inner) override;

 private:
  TfmMAC& Form() const;
};
