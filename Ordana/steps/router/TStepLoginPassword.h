#pragma once
// The PPP login page: login, password and, when the box is ticked, a confirmation. Every change
// goes straight into the wizard state's channel and WAN logins (the login without the blanks at
// either end). Both password edits are masked unless the user ticks "show". One rule enables NEXT
// whenever the page is built or changed: a password (the page is shown only where the connection
// dials with one), equal to its confirmation while that is asked, and no value the device's line
// cannot carry ("$", a blank or a control character): such a value shows a red note naming the
// field and the character. A password with letters outside the Latin alphabet gets a grey note on
// the keyboard layout and still passes.

#include <QPointer>

#include "Ordana/shell/TStepPage.h"

class PasswordPair;
class QCheckBox;
class QLabel;
class QLineEdit;

class TStepLoginPassword : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void UpdateNextButton() override { PasswordChanged(); }
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  void ReadProviderPvd();
  void LoginChanged();
  void PasswordChanged();
  void ConfirmBoxClick();
  void SetNextEnabled(bool enabled);

  // Whether a typed value can go into a console line as it is.
  static bool ConsoleSafe(const QString& value);
  // The note on a typed value the device's line cannot carry; empty when all pass.
  QString Refusal() const;
  // The one NEXT rule.
  bool NextAllowed() const;

  QPointer<QLineEdit> LoginEdit;
  QLabel* LoginCaption = nullptr;
  // The password, its confirmation (asked while ConfirmBox is ticked) and the show box.
  QPointer<PasswordPair> Password;
  QPointer<QLineEdit> PasswordEdit, ConfirmEdit;  // the pair's edits
  QLabel* MatchLabel = nullptr;                   // the pair's match label
  QPointer<QCheckBox> ConfirmBox, ShowBox;

 protected:
  void Build(QWidget* inner) override;

 private:
  // Shows the note the values call for and enables NEXT by NextAllowed.
  void UpdateNext();
  bool noteReady_ = false;  // the page's note panel is made
};
