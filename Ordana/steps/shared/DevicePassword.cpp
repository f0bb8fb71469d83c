/*
 * Checks a new console password. Acceptable needs the two entries to be equal and non-empty and to
 * pass LatinLettersAndDigits, which tests ASCII ranges byte by byte, so any non-Latin letter
 * fails.
 */
#include "Ordana/steps/shared/DevicePassword.h"

#include <algorithm>

namespace devicepassword {

bool LatinLettersAndDigits(const std::string& text) {
  const auto latinOrDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  return std::all_of(text.begin(), text.end(), latinOrDigit);
}

bool Acceptable(const std::string& password, const std::string& repeat) {
  return password == repeat && !password.empty() && LatinLettersAndDigits(password);
}

}  // namespace devicepassword
