#pragma once
// The operator's login page: the login (which is also the SIP number) and the password, with the
// captions and rules some operators need: a card number and PIN, a login of the form
// user@domain (NEXT waits for it), a login shown without the operator's fixed domain, which is
// added back when the page is left, or a typed SIP domain with the operator's fixed suffix.

#include "Ordana/steps/sipadapter/SipAccountPage.h"

class TS_SIP_USER_LOGIN_2 : public SipAccountPage {
 public:
  using SipAccountPage::SipAccountPage;
  void Apply(QObject* sender, bool& proceed) override;

  QLabel* laDomainAfterLogin = nullptr;  // "laSIP_DOMAIN": the fixed domain after the login
  QLineEdit* edDomain = nullptr;         // the typed domain, for the operator that asks for one
  QLabel* laDomainSuffix = nullptr;      // "laSIP_DOMAIN2"

 protected:
  void Build(QWidget* inner) override;
  bool PageRuleHolds() const override;

 private:
  void AddDomain(QWidget* inner);
};
