#pragma once
// Where the gateway is: country, area and city from the dial-code database, and the country's
// plan variant where it has several; or a tick for typing the city code by hand. The page reads
// the database anew each time it is built. A database that cannot be read leaves the lists
// empty, says which file it is, and NEXT stays off.

#include "Ordana/shell/TStepPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TTelecomList;
class TVOGSIP;

class TVOG_SIP_DIAL_CODES : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }
  void Apply(QObject* sender, bool& proceed) override;
  // On while the codes are typed by hand, or a country, area and city are chosen.
  void UpdateNextButton() override;

  QComboBox* cbVOGSIP_COUNTRY = nullptr;
  QComboBox* cbVOGSIP_AREA = nullptr;
  QComboBox* cbVOGSIP_CITY = nullptr;
  QComboBox* cbVOGSIP_CODE = nullptr;
  QLabel* laVOGSIP_CODE = nullptr;
  QCheckBox* cbVOGSIP_MANUAL = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void CountryChosen();
  void AreaChosen();
  TVOGSIP& Plan() const;
  TTelecomList& Telecom() const;
  bool readable_ = false;
};
