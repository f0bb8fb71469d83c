#pragma once
// The rule a new console password of a device meets before it is sent, the same for the routers
// and the SIP adapters: the user types it twice, and the device's console takes only Latin
// letters and digits.

#include <string>

namespace devicepassword {

// Whether every character is one of the letters A-Z, a-z and the digits 0-9 (an empty text's are).
bool LatinLettersAndDigits(const std::string& text);
// Both entries equal, not empty, and only the letters A-Z, a-z and the digits 0-9 (a blank
// entry is no password). The set-ups' rule and the new password page's NEXT.
bool Acceptable(const std::string& password, const std::string& repeat);

}  // namespace devicepassword
