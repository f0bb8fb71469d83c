#pragma once
// The dial-code database as the dial-code pages walk it: the countries, the areas of one country
// and the cities of one area, each a list with its own cursor, read anew from DialCodes.xml for
// every load. A load clears its list first; a missing or malformed file leaves the list empty
// and LastError naming the file (also logged). The dial plan copies the records it chooses, so
// a new list may replace this one at any time.

#include "Ordana/steps/dialplan/DialRecords.h"

#include <filesystem>
#include <string>

class TTelecomList {
 public:
  explicit TTelecomList(std::filesystem::path file) : file_(std::move(file)) {}

  RecordList<TCountryRec> Countries;
  RecordList<TAreaRec> Areas;
  RecordList<TCityRec> Cities;
  RecordList<std::string> Carriers;  // long-distance carriers: the file names none

  // Every country, in file order. A CountryCode that is not a number refuses the file.
  void LoadCountries();
  // The areas of the first country of that name.
  void LoadAreas(const std::string& country);
  // The cities, with their further codes, of the first area of that name in a country of that
  // name.
  void LoadCities(const std::string& country, const std::string& area);
  // The "query" macro against the cities loaded last (see dialplan::DigitQuery).
  std::string ExpandDigitQuery(const std::string& code, const std::string& argument) const;

  // Why the last load failed; empty after a good one.
  const std::string& LastError() const { return lastError_; }
  const std::filesystem::path& FileName() const { return file_; }

 private:
  template <class Record, class Fill>
  void Load(RecordList<Record>& list, Fill fill);

  std::filesystem::path file_;
  std::string lastError_;
};
