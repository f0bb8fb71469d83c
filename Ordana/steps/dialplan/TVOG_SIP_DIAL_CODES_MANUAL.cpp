/*
 * Builds the page for typing a city code, with the country taken from the list. Build fills the
 * country box in file order so that each item index equals its record index, presets the country,
 * and restores the typed code and any note from the last check. CodeTyped warns while typing when
 * the code is too long for the chosen country. Apply stores the country and code, then searches
 * the cities of every area of that country for the code; a match becomes the chosen area and city
 * and clears ManualCodes.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES_MANUAL.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/WizardLook.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"

namespace {

// The rows sit at 27, 75 and 123, and the note panel at 27+3*48-10=161.
constexpr int kLeft = 27, kTop = 27, kRow = 48, kWidth = 250;
const QColor kRed(255, 0, 0);

}  // namespace

// Unlike the dial-code page, this box is unsorted, so the current index is the record index.
// Returns null when there is no choice or the index lies past the list.
const TCountryRec* TVOG_SIP_DIAL_CODES_MANUAL::ChosenCountry() const {
  const int at = cbVOGSIP_COUNTRY->currentIndex();
  const auto& countries = Telecom().Countries;
  return at >= 0 && static_cast<std::size_t>(at) < countries.Count() ? &countries.Items()[at]
                                                                     : nullptr;
}

void TVOG_SIP_DIAL_CODES_MANUAL::Build(QWidget* inner) {
  // Shown before the dial-code page, the page reads the database itself.
  auto& telecom = FamilyStoresOf<DialPlanStores>().Telecom;
  // The database is read only when the store holds none, so one read by an earlier page is reused.
  if (!telecom) dialpages::ReadDialCodes(telecom, Services());

  cbVOGSIP_COUNTRY = new QComboBox;
  cbVOGSIP_COUNTRY->setObjectName("cbVOGSIP_COUNTRY");
  PlaceInput(inner, cbVOGSIP_COUNTRY, "laVOGSIP_COUNTRY", kTop, kLeft, kWidth);
  cbVOGSIP_CODE = new QComboBox;
  cbVOGSIP_CODE->setObjectName("cbVOGSIP_CODE");
  laVOGSIP_CODE = PlaceInput(inner, cbVOGSIP_CODE, "laVOGSIP_CODE", kTop + kRow, kLeft, kWidth);
  edCITY_CODE = new QLineEdit;
  edCITY_CODE->setObjectName("edCITY_CODE");
  PlaceInput(inner, edCITY_CODE, "laCITY_CODE", kTop + 2 * kRow, kLeft, kWidth);
  CreateNotePanel(inner, 10, kTop + 3 * kRow - 10, 453, 40, kRed);
  // The panel stays hidden until a check result or a too-long code gives it text.
  HideNote();

  // The file's order, so the index of an item is its record's.
  for (const TCountryRec& country : Telecom().Countries.Items())
    cbVOGSIP_COUNTRY->addItem(QString::fromStdString(country.Name));
  const int geoId = dialpages::UserLocation(Services());
  const int preset = cbVOGSIP_COUNTRY->findText(dialpages::PresetPlace(geoId).country);
  // The preset for the user's location wins, else the first country, else -1 for an empty list.
  // The plan's earlier country is not restored.
  cbVOGSIP_COUNTRY->setCurrentIndex(preset >= 0 ? preset : cbVOGSIP_COUNTRY->count() > 0 ? 0 : -1);
  CountryChosen();

  TVOGSIP& plan = Plan();
  edCITY_CODE->setText(QString::fromStdString(plan.CityCode));
  // An empty note means the last check found no fault.
  if (const QString note = dialpages::CityCodeNote(plan.CityCodeCheck); !note.isEmpty())
    ShowNote(note);

  // A new country re-checks the typed code, because CityCodeTooLong is judged against the country.
  QObject::connect(cbVOGSIP_COUNTRY, &QComboBox::activated, cbVOGSIP_COUNTRY, [this] {
    CountryChosen();
    CodeTyped();
    UpdateNextButton();
  });
  TakeVariantChoices();
  // textEdited fires only for user edits, so the setText above does not trigger the check.
  QObject::connect(edCITY_CODE, &QLineEdit::textEdited, edCITY_CODE, [this] { CodeTyped(); });
}

void TVOG_SIP_DIAL_CODES_MANUAL::CountryChosen() { ListPlanVariants(ChosenCountry()); }

void TVOG_SIP_DIAL_CODES_MANUAL::CodeTyped() {
  if (dialpages::CityCodeTooLong(cbVOGSIP_COUNTRY->currentText(), edCITY_CODE->text()))
    ShowNote(QString::fromUtf8(dialpages::kCityCodeTooLong));
  else
    HideNote();
}

void TVOG_SIP_DIAL_CODES_MANUAL::UpdateNextButton() {
  if (IMainView* view = Services().view; view && cbVOGSIP_COUNTRY)
    view->SetNextButtonsEnabled(ChosenCountry() != nullptr);
}

void TVOG_SIP_DIAL_CODES_MANUAL::Apply(QObject*, bool&) {
  TVOGSIP& plan = Plan();
  // This is set even when no country is chosen.
  plan.CountryFromList = true;
  plan.CityCode = edCITY_CODE->text().toStdString();
  const TCountryRec* country = ChosenCountry();
  // With no country, only the flag and the typed code are stored, and the plan keeps its earlier
  // country and country code.
  if (!country) return;
  plan.Country = *country;
  plan.CountryCode = country->CountryCode;
  // The typed code is the plan's until it proves to be a listed city's: also when an earlier
  // visit found one and the user came back to type another.
  plan.ManualCodes = true;
  TTelecomList& telecom = Telecom();
  telecom.LoadAreas(country->Name);
  // The loop walks its own copy of the areas while LoadCities reloads the city list for each one.
  const std::vector<TAreaRec> areas = telecom.Areas.Items();
  for (const TAreaRec& area : areas) {
    // Each area's cities are loaded in turn. The first match in area order wins, and any later
    // areas are never loaded.
    telecom.LoadCities(country->Name, area.Name);
    for (const TCityRec& city : telecom.Cities.Items())
      if (city.CityCode == plan.CityCode) {
        plan.Area = area;
        plan.City = city;
        plan.ManualCodes = false;
        return;
      }
  }
}
