#pragma once
// The manual editor's channel page: name, encapsulation, service name, channel type,
// multiplexing and the ATM address (VPI/VCI) of the current channel. Typing is filtered and
// checked as it goes; going on (NEXT) refuses a VPI or VCI that is empty, no number or out of
// range, since the command builders need numbers, a PPPoE channel's service name with a control
// character, which the device set-up refuses by the same rule, and a page without a current
// channel. Any other button leaves the page, storing what is typed except an unusable VPI, VCI or
// service name.

#include <QRect>

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;
class QLineEdit;

class TStepMRegim : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  QLabel *laNAME_SERVICE = nullptr, *laENCAPSULATION = nullptr, *laMULTIPLEXING = nullptr,
         *laPVC_TYPE = nullptr, *laVPI = nullptr, *laVCI = nullptr, *laPVC_NAME_LANG = nullptr;
  QLineEdit* edSERVICE_NAME = nullptr;
  QComboBox *cbENCAPSULATION = nullptr, *cbMULTIPLEX = nullptr, *cbPVC_TYPE = nullptr;
  QLineEdit *edVPI = nullptr, *edVCI = nullptr, *edPVC_NAME = nullptr;

 private:
  void UpdateServiceName();
  void VpiEdited();
  void VciEdited();
  // The red note at place with the language text key.
  void ShowNoteAt(const QRect& place, const QString& key);
  // The same with the text itself.
  void ShowTextAt(const QRect& place, const QString& text);
  QRect KeyNotePlace() const;
  QRect BelowVciPlace() const;

  QRect notePlace_;

 protected:
  void Build(QWidget* inner) override;
};
