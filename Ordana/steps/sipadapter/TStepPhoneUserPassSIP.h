#pragma once
// The SIP number page: the number, the login and the password of the account the operator gave.
// The number is held to the operator's number rule as the set-up will send it (for SIPNET its
// blanks and dashes go): NEXT waits for one the rule takes, and a red note says what a number
// holds while the typed one holds anything else. For SIPNET the captions name its own terms.

#include <string>

#include "Ordana/steps/sipadapter/SipAccountPage.h"

class TStepPhoneUserPassSIP : public SipAccountPage {
 public:
  using SipAccountPage::SipAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edPhone = nullptr;
  QLabel* laPhone = nullptr;

 protected:
  void Build(QWidget* inner) override;
  // The number as the set-up will send it passes the operator's number rule.
  bool PageRuleHolds() const override;
  // The red note on a number the operator's rule refuses.
  QString OwnWarning() const override;

 private:
  void PhoneChanged();
  // The number the set-up would send for what the page holds.
  std::string SentPhone() const;
};
