#pragma once
// Where the gateway is: country, area and city from the dial-code database, and the country's
// plan variant where it has several; or a tick for typing the city code by hand. The page reads
// the database anew each time it is built. A database that cannot be read leaves the lists
// empty, says which file it is, and NEXT stays off.

#include "Ordana/steps/dialplan/DialCodesPage.h"

class QCheckBox;
class QComboBox;

class TVOG_SIP_DIAL_CODES : public DialCodesPage {
 public:
  using DialCodesPage::DialCodesPage;
  void Apply(QObject* sender, bool& proceed) override;
  // On while the codes are typed by hand, or a country, area and city are chosen.
  void UpdateNextButton() override;

  QComboBox* cbVOGSIP_AREA = nullptr;
  QComboBox* cbVOGSIP_CITY = nullptr;
  QCheckBox* cbVOGSIP_MANUAL = nullptr;

 protected:
  void Build(QWidget* inner) override;

 private:
  void CountryChosen();
  void AreaChosen();
  bool readable_ = false;
};
