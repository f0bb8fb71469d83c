#pragma once
// The countries the wizard knows the user's location by: the country of a Windows geographic
// location id (GeoID), named as the provider and dial-code databases name it. The provider page
// and the dial-code pages start from it.

#include <QString>

namespace locationcountry {

// Belarus, Kazakhstan, Russia or Ukraine; empty for any other location.
QString CountryOfLocation(int geoId);

}  // namespace locationcountry
