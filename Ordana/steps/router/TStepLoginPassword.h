#pragma once
// The PPP login page: login, password and, when the box is ticked, a confirmation. Every change
// goes straight into the wizard state's channel and WAN logins. Both password edits are masked
// unless the user ticks "show"; a login or password that could change a console command ("$" or a
// control character) is refused on the page.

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

  QPointer<QLineEdit> LoginEdit;
  QLabel* LoginCaption = nullptr;
  // The password, its confirmation (asked while ConfirmBox is ticked) and the show box.
  QPointer<PasswordPair> Password;
  QPointer<QLineEdit> PasswordEdit, ConfirmEdit;  // the pair's edits
  QLabel* MatchLabel = nullptr;                   // the pair's match label
  QPointer<QCheckBox> ConfirmBox, ShowBox;

 protected:
  void Build(QWidget* inner) override;
};
