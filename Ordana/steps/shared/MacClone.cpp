/*
 * Normalises MAC texts by dropping "-" and ":" and works on the digits that remain: checks,
 * case-blind comparison, re-pairing with a separator, and the faults that bar a typed address.
 */
#include "Ordana/steps/shared/MacClone.h"

#include <algorithm>
#include <cctype>

namespace macclone {

namespace {

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Empty unless the text is twelve hex digits; a separator goes before each even index after 0, so
// "001A2B3C4D5E" gets five separators, and a null letterCase keeps each digit's case.
std::string Paired(std::string_view mac, char separator, int (*letterCase)(int)) {
  if (!IsMacDigits(mac)) return {};
  const std::string digits = BareMac(mac);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 2 == 0) text += separator;
    text += letterCase ? static_cast<char>(letterCase(static_cast<unsigned char>(digits[i])))
                       : digits[i];
  }
  return text;
}

}  // namespace

OwnMacFault OwnMacFaultOf(std::string_view mac, bool separators) {
  const std::string digits = separators ? BareMac(mac) : std::string(mac);
  if (!std::all_of(digits.begin(), digits.end(), IsHexDigit)) return OwnMacFault::kNotHex;
  // Only the first two digits are read, already known to be hex: "01" is 1, odd, a group address;
  // with one digit typed this is not judged yet.
  if (digits.size() >= 2 && (std::stoi(digits.substr(0, 2), nullptr, 16) & 1) != 0)
    return OwnMacFault::kGroup;
  if (digits.size() == 12 && digits.find_first_not_of('0') == std::string::npos)
    return OwnMacFault::kZero;
  return OwnMacFault::kNone;
}

std::string BareMac(std::string_view mac) {
  std::string digits;
  for (char c : mac)
    if (c != '-' && c != ':') digits += c;
  return digits;
}

bool IsMacDigits(std::string_view mac) {
  const std::string digits = BareMac(mac);
  return digits.size() == 12 && std::all_of(digits.begin(), digits.end(), IsHexDigit);
}

bool SameMac(std::string_view a, std::string_view b) {
  const std::string left = BareMac(a), right = BareMac(b);
  // The four-iterator equal also compares lengths, so "00-1A" and "001a" match but a shorter text
  // never matches a longer one.
  return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string FormatMacDashes(std::string_view mac) { return Paired(mac, '-', std::tolower); }

std::string FormatMacColons(std::string_view mac) { return Paired(mac, ':', nullptr); }

}  // namespace macclone
