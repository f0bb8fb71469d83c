#pragma once
// What the dial-code and call routing pages and their decisions share: the dial plan of the
// wizard state, the default place by the user's location, the list order, the checks of typed
// codes and the texts built from the plan. Pure functions, apart from the two that fill a page's
// combo boxes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Ordana/steps/dialplan/DialRecords.h"

class QComboBox;
class QLabel;
struct StepServices;
class TSetup;
class TTelecomList;
class TVOGSIP;

namespace dialpages {

// The dial plan of the wizard state; throws naming it when the VoIP family has not made it.
TVOGSIP& PlanOf(TSetup& state);

// The gateway's console question for the dialling type of its city line, and the type its reply
// reports: 0 auto, 1 pulse, 2 tone; current when the reply reports none of them.
inline constexpr const char* kDialTypeQuery = "voi  co pstn getT";
uint8_t DialTypeOfReply(std::string_view reply, uint8_t current);

// The country, area and city the lists start on.
struct Place {
  QString country, area, city;
};
// By the user's location (a Windows GeoID); "---" for a location the database does not cover.
Place PlaceOfLocation(int geoId);
// The place the lists start on for the user's location: its own, else Russia's (a location the
// database does not cover, or none known), never merely the list's first country.
Place PresetPlace(int geoId);
// Makes list anew over the program folder's DialCodes.xml and reads its countries. A file that
// cannot be read is named to the user (the lists stay empty); false then.
bool ReadDialCodes(std::unique_ptr<TTelecomList>& list, const StepServices& services);

// The user's location: the wizard state's when it names one, else the PC's (GetGeoNation).
int UserLocation(const StepServices& services);
// By a country picked in the list: Belarus, Kazakhstan and Ukraine their own, any other Russia's.
Place PlaceOfCountry(const QString& country);

// Sorts names as the lists show them: Russian collation.
void SortNames(QStringList& names);
// The indexes of names in that order (equal names in their own order).
std::vector<qsizetype> SortedOrder(const QStringList& names);
// The variant of a plan name: the text after its first "_" (the whole name without one).
std::string VariantOf(const std::string& plan);

// Fills box with the plan variants of the country (the plans' names as the file gives them),
// sorted. With fewer than two the box and its caption are hidden and the plan has no variant;
// otherwise the second of the sorted names is chosen and becomes the plan's variant.
void ListPlanVariants(QComboBox& box, QLabel* caption, const std::vector<std::string>& plans,
                      TVOGSIP& plan);
// The variant chosen in box becomes the plan's.
void TakePlanVariant(const QComboBox& box, TVOGSIP& plan);

// A typed code for a console line: blanks and dashes left out, then digits only (no sign, no
// other base, no number too large). result: 0 good, 1 empty, 2 not digits only.
struct TypedCode {
  std::string code;
  int32_t result = 0;
};
TypedCode CheckTypedCode(std::string_view typed);

// Whether a typed city code, without its blanks, is longer than the country's codes run: five
// digits for Russia and Kazakhstan, four for any other country.
bool CityCodeTooLong(const QString& country, const QString& typed);

// The typed access codes, cleaned as CheckTypedCode does (the fields keep the cleaned text);
// the first fault: 1 long-distance code empty, 2 long-distance code wrong, 3 international code
// empty, 4 international code wrong; 0 when both are good.
int32_t CheckAccessCodes(std::string& longDistance, std::string& international);
// The note of the access-code page for a check result; empty for none.
QString AccessCodeNote(int32_t check);
// The note of the manual city-code page for a check result; empty for none.
QString CityCodeNote(int32_t check);
// The note shown while a typed city code is too long.
inline const char* const kCityCodeTooLong = "Телефонный код населённого пункта задан неверно!";

// The prefixes a plan's long-distance rules start with (a "<...>" mark left out): the first
// fixed-length one's for long distance, the first open-ended one's for international; empty
// where the plan has none.
struct AccessPrefixes {
  std::string longDistance, international;
};
AccessPrefixes PlanAccessPrefixes(const std::vector<TRuleRec>& rules);
// A routing page's note: its first "[D1]" becomes the long-distance prefix, then its first
// "[D2]" the international one, its part after the long-distance prefix's first digits set off
// with "-" ("8-10"). The prefixes are the plan's rules' where they have them; else a variant
// made of digits names the long-distance one and "0" follows it, and without either "8" and
// "8-10" stand. A variant's name that is no prefix ("Сокращённый") is never put in.
QString RouteNote(QString text, const std::string& planVariant,
                  const AccessPrefixes& prefixes = {});
// The step title's second line naming the chosen city: its name up to its first "(" (the blank
// before it left out), its code and its further codes.
QString CityTitleLine(const TCityRec& city);

}  // namespace dialpages
