#pragma once
// The PPP login page: login, password and, when the box is ticked, a confirmation. Every change
// goes straight into the wizard state's channel and WAN logins. The password is masked unless
// the user ticks "show"; a login or password that could change a console command ("$" or a
// control character) is refused on the page.

#include <QPointer>

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TStepLoginPassword : public TStepPage {
 public:
  using TStepPage::TStepPage;
  void Execute() override;
  void UpdateNextButton() override { PasswordChanged(); }
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;

  void ReadProviderPvd();
  void LoginChanged();
  void PasswordChanged();
  void ConfirmBoxClick();
  void ShowBoxClick();
  void SetNextEnabled(bool enabled);

  // Whether a typed value can go into a console line as it is.
  static bool ConsoleSafe(const QString& value);

  QPointer<QLineEdit> LoginEdit, PasswordEdit, ConfirmEdit;
  QLabel* ConfirmCaption = nullptr;
  QLabel* MatchLabel = nullptr;
  QPointer<QCheckBox> ConfirmBox, ShowBox;
  QLabel* LoginCaption = nullptr;
  QLabel* PasswordCaption = nullptr;
  QWidget* PageArea = nullptr;

 private:
  void ApplyEchoMode();
};
