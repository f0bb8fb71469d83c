/*
 * Looks a geographic location id up in a fixed table of four ids and returns its country name, or
 * an empty QString for any other id.
 */
#include "Ordana/steps/shared/LocationCountry.h"

namespace locationcountry {

namespace {

struct Location {
  int geoId;
  const char* country;
};
constexpr Location kLocations[] = {
    {29, "Беларусь"}, {137, "Казахстан"}, {203, "Россия"}, {241, "Украина"}};

}  // namespace

QString CountryOfLocation(int geoId) {
  for (const Location& location : kLocations)
    if (location.geoId == geoId) return QString::fromUtf8(location.country);
  return QString();
}

}  // namespace locationcountry
