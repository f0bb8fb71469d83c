/*
 * Builds one routing page from CallRouteKeys: two radio buttons, each with a reserve box, set from
 * the plan fields that the member pointers select. A note then names the access prefixes of the
 * plan's own rules. Apply writes the chosen line and that line's reserve box back into the plan.
 * It also clears the title line that Build may have extended.
 */
#include "Ordana/steps/dialplan/CallRoutePage.h"

#include <QCheckBox>
#include <QRadioButton>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TDialRulesList.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

namespace {

constexpr int kLeft = 27, kBoxLeft = 47, kBoxHeight = 45;
const QColor kGrey(102, 102, 102);

}  // namespace

void CallRoutePage::Build(QWidget* inner) {
  TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  const int width = inner->width() - 94;
  AddCaption(inner, keys_.title, 28, kLeft);
  rbCity = AddRadioButton(inner, keys_.cityRadio, 32, kLeft);
  cbCityReserve = AddCheckBox(inner, keys_.cityReserve, 62, kBoxLeft);
  rbInternet = AddRadioButton(inner, keys_.internetRadio, 110, kLeft);
  cbInternetReserve = AddCheckBox(inner, keys_.internetReserve, 140, kBoxLeft);
  for (QRadioButton* radio : {rbCity, rbInternet}) radio->resize(width, radio->height());
  for (QCheckBox* box : {cbCityReserve, cbInternetReserve}) box->resize(width, kBoxHeight);

  // Only 1 selects the Internet; any other stored value shows the city line. Only the chosen
  // line's box gets the reserve flag, and the other stays unchecked.
  const bool internet = plan.*keys_.route == 1;
  (internet ? rbInternet : rbCity)->setChecked(true);
  (internet ? cbInternetReserve : cbCityReserve)->setChecked(plan.*keys_.reserve);
  // Run once before the connections so the boxes' enabled state matches the initial choice; both
  // radios report a switch, so it runs twice then, which only re-reads the states.
  RouteChanged();
  for (QRadioButton* radio : {rbCity, rbInternet})
    QObject::connect(radio, &QRadioButton::toggled, radio, [this] { RouteChanged(); });

  // The city is appended only when the page is set to name it and the code was chosen rather than
  // typed; Apply resets this title line to empty.
  if (keys_.namesCity && !plan.ManualCodes)
    if (IMainView* view = Services().view)
      view->SetTitleLine(TitleLine::StepName, view->TitleLineText(TitleLine::StepName) +
                                                  dialpages::CityTitleLine(plan.City));

  CreateNotePanel(inner, 10, 190, 453, inner->height() - 192, kGrey);
  // The note names the prefixes the chosen plan's own rules dial with.
  TDialRulesList rules;
  rules.LoadRules(DialCodesFileOf(*Services().setup), plan.Country.Name + plan.PlanVariant,
                  plan.City.Name);
  // A load error is only logged; the note is still shown with whatever rules were read.
  if (!rules.LastError().empty()) Services().writeLog(rules.LastError());
  ShowNote(dialpages::RouteNote(Services().languageText(keys_.note), plan.PlanVariant,
                                dialpages::PlanAccessPrefixes(rules.Items())));
}

void CallRoutePage::RouteChanged() {
  cbCityReserve->setEnabled(rbCity->isChecked());
  cbInternetReserve->setEnabled(rbInternet->isChecked());
}

void CallRoutePage::Apply(QObject*, bool&) {
  if (IMainView* view = Services().view) view->SetTitleLine(TitleLine::StepName, QString());
  TVOGSIP& plan = dialpages::PlanOf(*Services().setup);
  const bool internet = rbInternet->isChecked();
  plan.*keys_.route = internet ? 1 : 0;
  // The reserve box of the line not chosen is ignored.
  plan.*keys_.reserve = (internet ? cbInternetReserve : cbCityReserve)->isChecked();
}
