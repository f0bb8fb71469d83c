/*
 * Loads countries, areas and cities from the file given at construction. Each load runs through
 * the template Load, which clears its target list, opens the file anew and runs the fill. A
 * std::exception from either step empties that list, records the message and logs it.
 * ExpandDigitQuery works on whatever Cities holds from the last LoadCities.
 */
#include "Ordana/steps/dialplan/TTelecomList.h"

#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/dialplan/DialCodesFile.h"
#include "Ordana/steps/dialplan/DialExpansion.h"

#include <QString>

using dialcodes::DialCodesFile;

template <class Record, class Fill>
void TTelecomList::Load(RecordList<Record>& list, Fill fill) {
  // Clearing first means an empty or failed read never leaves the previous load behind.
  list.Clear();
  lastError_.clear();
  try {
    const DialCodesFile file(file_);
    fill(file);
  } catch (const std::exception& e) {
    // Discards the records the fill added before it threw.
    list.Clear();
    lastError_ = e.what();
    WriteLog(QString::fromStdString(lastError_));
  }
}

void TTelecomList::LoadCountries() {
  Load(Countries, [this](const DialCodesFile& file) {
    for (const auto& element : file.Countries()) {
      TCountryRec country{file.Attribute(element, "Name"), 0};
      const std::string code = file.Attribute(element, "CountryCode");
      // A bad code throws XmlError naming file and line, so the whole countries list is dropped,
      // not only this country.
      if (!dialplan::ParseDigits(code, country.CountryCode))
        throw platform::xml::XmlError(file_.string() + ":" + std::to_string(element.Line()) +
                                      ": the country code \"" + code + "\" of " + country.Name +
                                      " is not a number");
      Countries.Add(std::move(country));
    }
  });
}

void TTelecomList::LoadAreas(const std::string& country) {
  Load(Areas, [&](const DialCodesFile& file) {
    const auto found = file.Country(country);
    // An unknown country leaves Areas empty with no error.
    if (!found) return;
    for (const auto& element : DialCodesFile::Contained(found, 0))
      Areas.Add(TAreaRec{file.Attribute(element, "Name")});
  });
}

void TTelecomList::LoadCities(const std::string& country, const std::string& area) {
  Load(Cities, [&](const DialCodesFile& file) {
    for (const auto& countryElement : file.Countries()) {
      if (file.Attribute(countryElement, "Name") != country) continue;
      // A country of that name lacking the area does not end the search; the next country of that
      // name is tried.
      for (const auto& areaElement : DialCodesFile::Contained(countryElement, 0)) {
        if (file.Attribute(areaElement, "Name") != area) continue;
        for (const auto& element : DialCodesFile::Contained(areaElement, 0)) {
          TCityRec city{file.Attribute(element, "Name"), file.Attribute(element, "CityCode"), {}};
          // A city's further codes are the elements one level inside it.
          for (const auto& code : DialCodesFile::Contained(element, 0))
            city.Codes.push_back(file.Attribute(code, "Code"));
          Cities.Add(std::move(city));
        }
        // Only the first matching area is read.
        return;
      }
    }
  });
}

std::string TTelecomList::ExpandDigitQuery(const std::string& code,
                                           const std::string& argument) const {
  // DigitQuery takes the argument first and the code second.
  return dialplan::DigitQuery(argument, code, Cities.Items());
}
