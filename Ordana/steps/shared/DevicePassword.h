#pragma once
// The rule a new console password of a device meets before it is sent, the same for the routers
// and the SIP adapters: the user types it twice, and the device's console takes only Latin
// letters and digits.

#include <string>

namespace devicepassword {

// Both entries equal, not empty, and only the letters A-Z, a-z and the digits 0-9 (a blank
// entry is no password).
bool Acceptable(const std::string& password, const std::string& repeat);

}  // namespace devicepassword
