#pragma once
// What the two dial-code pages share: the country list, the list of the country's plan variants
// with its caption (shown only where the country has several), and the dial plan and the code
// database they edit.

#include "Ordana/shell/TStepPage.h"

class QComboBox;
class QLabel;
class TTelecomList;
class TVOGSIP;
struct TCountryRec;

class DialCodesPage : public TStepPage {
 public:
  using TStepPage::TStepPage;
  bool HasApply() const override { return true; }

  QComboBox* cbVOGSIP_COUNTRY = nullptr;
  QComboBox* cbVOGSIP_CODE = nullptr;
  QLabel* laVOGSIP_CODE = nullptr;

 protected:
  TVOGSIP& Plan() const;
  TTelecomList& Telecom() const;
  // Lists the plan variants of country (none without one); choosing one writes it to the plan.
  void ListPlanVariants(const TCountryRec* country);
  // Makes the variant list take its choice into the plan (once, as the page is built).
  void TakeVariantChoices();
};
