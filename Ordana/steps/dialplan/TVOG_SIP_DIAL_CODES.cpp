/*
 * Builds the dial-code page, where the user picks country, area and city from the telecom lists or
 * ticks manual entry instead. Build reads the database, creates the four combo boxes and the tick,
 * fills the countries, and then runs CountryChosen, which in turn runs AreaChosen, so each choice
 * refills the lists below it. Each combo item keeps its record's index as item data, so Chosen
 * maps the sorted display back to the record list. Apply copies the chosen records into the plan.
 * UpdateNextButton runs after every change and also depends on readable_, which Build sets.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_DIAL_CODES.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/dialplan/DialPages.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"

namespace {

// Pixel layout. Row i sits at kTop + i*kRow, so the fourth box is at 27+3*48=171 and the tick at
// 27+4*48-10=209.
constexpr int kLeft = 27, kTop = 27, kRow = 48;

// Fills box with the names of records, sorted; each item carries its record's index.
template <class Record>
void FillSorted(QComboBox& box, const RecordList<Record>& records) {
  // Clearing first means that refilling after a new country leaves no stale entries.
  box.clear();
  QStringList names;
  // names is collected in record order, so names[i] is the name of record i.
  for (const Record& record : records.Items()) names << QString::fromStdString(record.Name);
  // The items appear in sorted order but keep their record index as data: records "B","A" give
  // item "A" with data 1, then "B" with data 0.
  for (const qsizetype i : dialpages::SortedOrder(names))
    box.addItem(names[i], static_cast<int>(i));
}

// Selects the first name found in the box; the first item when none is there.
void SelectFirstOf(QComboBox& box, std::initializer_list<QString> names) {
  // Candidates are tried in the order given, and an empty name is skipped even if the box has an
  // item with empty text.
  for (const QString& name : names)
    if (const int at = box.findText(name); at >= 0 && !name.isEmpty()) {
      box.setCurrentIndex(at);
      return;
    }
  // With no candidate found, the first item is selected, or -1 (no selection) when the box is
  // empty.
  box.setCurrentIndex(box.count() > 0 ? 0 : -1);
}

// Returns the record behind the current item through its stored index. It returns null when
// nothing is selected or when the index lies past the record list.
template <class Record>
const Record* Chosen(const QComboBox& box, const RecordList<Record>& records) {
  if (box.currentIndex() < 0) return nullptr;
  const auto index = static_cast<std::size_t>(box.currentData().toInt());
  return index < records.Count() ? &records.Items()[index] : nullptr;
}

}  // namespace

void TVOG_SIP_DIAL_CODES::Build(QWidget* inner) {
  // readable_ stays false when the database cannot be read, and that keeps NEXT off in
  // UpdateNextButton whatever is ticked or chosen.
  readable_ = dialpages::ReadDialCodes(FamilyStoresOf<DialPlanStores>().Telecom, Services());

  // Leaves a 27-pixel margin on each side.
  const int width = inner->width() - 54;
  QComboBox** boxes[] = {&cbVOGSIP_COUNTRY, &cbVOGSIP_AREA, &cbVOGSIP_CITY, &cbVOGSIP_CODE};
  const char* captions[] = {"laVOGSIP_COUNTRY", "laVOGSIP_AREA", "laVOGSIP_CITY", "laVOGSIP_CODE"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new QComboBox;
    // The box name is the caption key with "la" replaced by "cb", so "laVOGSIP_AREA" gives
    // "cbVOGSIP_AREA".
    box->setObjectName("cb" + QString(captions[i]).mid(2));
    QLabel* caption = PlaceInput(inner, box, captions[i], kTop + i * kRow, kLeft, width);
    if (i == 3) laVOGSIP_CODE = caption;
    *boxes[i] = box;
  }
  cbVOGSIP_MANUAL = AddCheckBox(inner, "cbVOGSIP_MANUAL", kTop + 4 * kRow - 10, kLeft);
  cbVOGSIP_MANUAL->resize(350, cbVOGSIP_MANUAL->height());

  const TVOGSIP& plan = Plan();
  FillSorted(*cbVOGSIP_COUNTRY, Telecom().Countries);
  const int geoId = dialpages::UserLocation(Services());
  // The plan's earlier country wins, then the preset for the user's location, then the first
  // country in the list.
  SelectFirstOf(*cbVOGSIP_COUNTRY,
                {QString::fromStdString(plan.Country.Name), dialpages::PresetPlace(geoId).country});
  // Fills and selects area and city and lists the plan variants, before the tick's handler first
  // runs UpdateNextButton.
  CountryChosen();

  cbVOGSIP_MANUAL->setChecked(plan.ManualCodes);
  const auto manualChanged = [this] {
    for (QComboBox* box : {cbVOGSIP_COUNTRY, cbVOGSIP_AREA, cbVOGSIP_CITY, cbVOGSIP_CODE})
      box->setEnabled(!cbVOGSIP_MANUAL->isChecked());
    UpdateNextButton();
  };
  // Run once now so the boxes' enabled state and NEXT match the restored tick before any toggle.
  manualChanged();
  QObject::connect(cbVOGSIP_MANUAL, &QCheckBox::toggled, cbVOGSIP_MANUAL, manualChanged);
  // activated fires only on user choices, so the setCurrentIndex calls made while filling do not
  // re-enter these handlers.
  QObject::connect(cbVOGSIP_COUNTRY, &QComboBox::activated, cbVOGSIP_COUNTRY, [this] {
    CountryChosen();
    UpdateNextButton();
  });
  QObject::connect(cbVOGSIP_AREA, &QComboBox::activated, cbVOGSIP_AREA, [this] {
    AreaChosen();
    UpdateNextButton();
  });
  TakeVariantChoices();
}

// With no country chosen, the area box stays empty and AreaChosen then clears the cities.
void TVOG_SIP_DIAL_CODES::CountryChosen() {
  TTelecomList& telecom = Telecom();
  const TCountryRec* country = Chosen(*cbVOGSIP_COUNTRY, telecom.Countries);
  const QString name = country ? QString::fromStdString(country->Name) : QString();
  // The preset place for this country supplies fallback area and city names when the plan has none
  // in the lists.
  const dialpages::Place place = dialpages::PlaceOfCountry(name);
  cbVOGSIP_AREA->clear();
  if (country) {
    telecom.LoadAreas(country->Name);
    FillSorted(*cbVOGSIP_AREA, telecom.Areas);
  }
  // The plan's saved area is tried first, then the country's preset area.
  SelectFirstOf(*cbVOGSIP_AREA, {QString::fromStdString(Plan().Area.Name), place.area});
  AreaChosen();
  ListPlanVariants(country);
}

// Refills the city box for the current country and area.
void TVOG_SIP_DIAL_CODES::AreaChosen() {
  TTelecomList& telecom = Telecom();
  const TCountryRec* country = Chosen(*cbVOGSIP_COUNTRY, telecom.Countries);
  const TAreaRec* area = Chosen(*cbVOGSIP_AREA, telecom.Areas);
  cbVOGSIP_CITY->clear();
  // An empty city box keeps NEXT off unless the manual tick is on.
  if (!country || !area) return;
  const dialpages::Place place = dialpages::PlaceOfCountry(QString::fromStdString(country->Name));
  telecom.LoadCities(country->Name, area->Name);
  FillSorted(*cbVOGSIP_CITY, telecom.Cities);
  SelectFirstOf(*cbVOGSIP_CITY, {QString::fromStdString(Plan().City.Name), place.city});
}

void TVOG_SIP_DIAL_CODES::UpdateNextButton() {
  IMainView* view = Services().view;
  // Guards calls made before Build has created the widgets, and the case where there is no view.
  if (!view || !cbVOGSIP_MANUAL) return;
  const bool chosen = cbVOGSIP_COUNTRY->currentIndex() >= 0 && cbVOGSIP_AREA->currentIndex() >= 0 &&
                      cbVOGSIP_CITY->currentIndex() >= 0;
  view->SetNextButtonsEnabled(readable_ && (cbVOGSIP_MANUAL->isChecked() || chosen));
}

void TVOG_SIP_DIAL_CODES::Apply(QObject*, bool&) {
  TVOGSIP& plan = Plan();
  plan.ManualCodes = cbVOGSIP_MANUAL->isChecked();
  // With the tick on, the plan's country, area and city are left as they were.
  if (plan.ManualCodes) return;
  TTelecomList& telecom = Telecom();
  // Copies: the next showing of the page replaces the list.
  if (const auto* country = Chosen(*cbVOGSIP_COUNTRY, telecom.Countries)) plan.Country = *country;
  // A box with no valid choice leaves the plan's earlier record in place.
  if (const auto* area = Chosen(*cbVOGSIP_AREA, telecom.Areas)) plan.Area = *area;
  if (const auto* city = Chosen(*cbVOGSIP_CITY, telecom.Cities)) plan.City = *city;
}
