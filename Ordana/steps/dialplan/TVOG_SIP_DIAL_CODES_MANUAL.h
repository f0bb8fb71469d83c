#pragma once
// The city code typed by hand, with the country (and its plan variant) from the list. A code
// that is a listed city's code of that country turns the entry into the choice of that city.
// Shown after a failed check, the page says what was wrong. Shown before the dial-code page,
// it reads the database itself.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TTelecomList;
struct TCountryRec;
class TVOGSIP;

class TVOG_SIP_DIAL_CODES_MANUAL : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;
  // On while a country is chosen.
  void UpdateNextButton() override;

  QComboBox* cbVOGSIP_COUNTRY = nullptr;
  QComboBox* cbVOGSIP_CODE = nullptr;
  QLabel* laVOGSIP_CODE = nullptr;
  QLineEdit* edCITY_CODE = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void CountryChosen();
  void CodeTyped();
  const TCountryRec* ChosenCountry() const;
  TVOGSIP& Plan() const;
  TTelecomList& Telecom() const;
};
