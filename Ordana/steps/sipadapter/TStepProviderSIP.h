#pragma once
// The SIP operator page: the operators of providersip.xml that stand on their own (not a tariff
// under another), with the chosen one's web site, e-mail, phones, logo and, where it has one, a
// link to get the registration data. The site, the e-mail and the link open on a click, only as
// web or mail addresses. The last account comes back from SIP.xml the first time the page is
// built in a run; choosing another operator than the stored one empties that account, choosing
// the stored one again keeps it. NEXT needs an operator chosen.

#include <QString>

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TProviderSIP;

class TStepProviderSIP : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;
  int SelectedListIndex() const override;

  QComboBox* cbProvider = nullptr;  // its placeholder is the hint while nothing is chosen
  QLabel* laWeb = nullptr;
  QLineEdit* edWeb = nullptr;
  QLabel* laEmail = nullptr;
  QLineEdit* edEmail = nullptr;
  QLabel* laPhone = nullptr;
  QLineEdit* edPhone = nullptr;
  QLabel* laRegData = nullptr;  // the link to the registration data

 protected:
  void Build(QWidget* inner) override;

 private:
  // Reads providersip.xml again; a damaged entry ends the list there and the note names the file.
  void LoadOperators();
  void Preselect();
  void OperatorChanged();
  void ShowDetails(const TProviderSIP& chosen);
  const TProviderSIP* ChosenOperator() const;
  QLineEdit* AddDetail(QWidget* inner, QLabel*& caption, const struct AddedText& text, int top,
                       bool link);
  void Open(const QString& target);
  // The note names a providersip.xml that could not be read whole; else it goes.
  void ShowUnreadOrHideNote();

  QString unread_;  // why providersip.xml was not read whole; empty when it was
};
