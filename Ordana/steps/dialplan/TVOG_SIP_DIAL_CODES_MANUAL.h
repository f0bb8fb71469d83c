#pragma once
// The city code typed by hand, with the country (and its plan variant) from the list. A code
// that is a listed city's code of that country turns the entry into the choice of that city.
// Shown after a failed check, the page says what was wrong. Shown before the dial-code page,
// it reads the database itself.

#include "Ordana/steps/dialplan/DialCodesPage.h"

class QLineEdit;

class TVOG_SIP_DIAL_CODES_MANUAL : public DialCodesPage {
 public:
  using DialCodesPage::DialCodesPage;
  void Apply(QObject* sender, bool& proceed) override;
  // On while a country is chosen.
  void UpdateNextButton() override;

  QLineEdit* edCITY_CODE = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void CountryChosen();
  void CodeTyped();
  const TCountryRec* ChosenCountry() const;
};
