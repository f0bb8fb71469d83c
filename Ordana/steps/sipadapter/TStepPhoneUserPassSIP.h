#pragma once
// The SIP number page: the number, the login and the password of the account the operator gave.
// For SIPNET the captions name its own terms, a number with anything but digits is warned about
// (the user may still go on), and blanks and dashes leave all three when the page is left.

#include "Ordana/steps/sipadapter/SipAccountPage.h"

class TStepPhoneUserPassSIP : public SipAccountPage {
 public:
  using SipAccountPage::SipAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QLineEdit* edPhone = nullptr;
  QLabel* laPhone = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void PhoneChanged();
};
