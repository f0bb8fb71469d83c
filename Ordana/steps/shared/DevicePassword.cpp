#include "Ordana/steps/shared/DevicePassword.h"

#include <algorithm>

namespace devicepassword {

bool Acceptable(const std::string& password, const std::string& repeat) {
  const auto latinOrDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  return password == repeat && !password.empty() &&
         std::all_of(password.begin(), password.end(), latinOrDigit);
}

}  // namespace devicepassword
