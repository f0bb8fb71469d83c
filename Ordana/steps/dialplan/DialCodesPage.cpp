/*
 * Gives the dial-code pages the plan from the setup and the telecom list from the family stores.
 * It fills the variant combo for a country and hooks the combo so each activation writes the
 * chosen variant into the plan.
 */
#include "Ordana/steps/dialplan/DialCodesPage.h"

#include <QComboBox>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

TVOGSIP& DialCodesPage::Plan() const { return dialpages::PlanOf(*Services().setup); }

TTelecomList& DialCodesPage::Telecom() const { return *FamilyStoresOf<DialPlanStores>().Telecom; }

void DialCodesPage::ListPlanVariants(const TCountryRec* country) {
  TVOGSIP& plan = Plan();
  std::vector<std::string> plans;
  // A null country leaves the list empty, so the combo is filled with no variants.
  if (country) plans = plan.Rules.ListPlanVariants(Telecom().FileName(), country->Name);
  dialpages::ListPlanVariants(*cbVOGSIP_CODE, laVOGSIP_CODE, plans, plan);
}

void DialCodesPage::TakeVariantChoices() {
  QObject::connect(cbVOGSIP_CODE, &QComboBox::activated, cbVOGSIP_CODE,
                   [this] { dialpages::TakePlanVariant(*cbVOGSIP_CODE, Plan()); });
}
