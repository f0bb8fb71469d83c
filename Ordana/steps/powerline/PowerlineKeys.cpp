#include "Ordana/steps/powerline/PowerlineKeys.h"

#include <algorithm>

namespace powerlinekeys {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBridgeKeyCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-'; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

}  // namespace

bool IsValidDak(std::string_view dak) {
  return dak.size() >= kDakLength && std::all_of(dak.begin(), dak.end(), IsBridgeKeyCharacter);
}

bool IsValidBridgeNmk(std::string_view nmk) {
  return std::all_of(nmk.begin(), nmk.end(), IsBridgeKeyCharacter);
}

BridgeCheck CheckBridgeKeys(std::string_view nmk, const std::vector<std::string>& daks) {
  if (!IsValidBridgeNmk(nmk)) return kBadNmk;
  for (const std::string& dak : daks)
    if (!IsValidDak(dak)) return kBadDak;
  return kKeysValid;
}

std::string JoinDak(const std::vector<std::string>& groups) {
  std::string key;
  for (std::size_t i = 0; i < groups.size(); ++i) key += (i == 0 ? "" : "-") + groups[i];
  return key;
}

std::string SentDak(std::string_view dak) {
  std::string sent(dak);
  std::transform(sent.begin(), sent.end(), sent.begin(), AsciiUpper);
  return sent;
}

std::string CleanNmk(std::string_view typed) {
  std::string clean;
  for (const char c : typed)
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || kNmkMarks.find(c) != std::string_view::npos)
      clean += c;
  return clean;
}

std::string CleanDakGroup(std::string_view typed) {
  std::string clean;
  for (const char c : typed)
    if (IsAsciiLetter(c)) clean += AsciiUpper(c);
  return clean;
}

bool SecondGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk, bool securedMode) {
  if (securedMode && nmk == defaultNmk) return false;
  return nmk.size() >= kNmkMinLength && nmk.size() <= kNmkMaxLength;
}

bool SecondGenerationDakOk(const std::vector<std::string>& groups,
                           const std::vector<std::string>& registered) {
  std::size_t typed = 0;
  for (const std::string& group : groups) typed += group.size();
  if (groups.size() != kDakGroups || typed != kDakGroups * kDakGroupLength) return false;
  return std::find(registered.begin(), registered.end(), JoinDak(groups)) == registered.end();
}

bool ThirdGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk) {
  if (SameIgnoringCase(nmk, defaultNmk)) return false;
  return nmk.size() >= kNmkMinLength && nmk.size() <= kNmkMaxLength;
}

std::string SecondGenerationNmkProblem(std::string_view nmk, std::string_view defaultNmk,
                                       bool secured) {
  if (CleanNmk(nmk) != nmk) return "it holds a character the dialog does not take";
  if (secured && nmk == defaultNmk) return "it is the default password of an open network";
  if (!SecondGenerationNmkOk(nmk, defaultNmk, secured))
    return "it is not " + std::to_string(kNmkMinLength) + " to " + std::to_string(kNmkMaxLength) +
           " characters long";
  return {};
}

std::string SecondGenerationKeyProblem(std::string_view dak) {
  if (dak.size() != kDakLength)
    return "it is not " + std::to_string(kDakLength) + " characters long";
  for (std::size_t i = 0; i < dak.size(); ++i) {
    const bool dash = (i + 1) % (kDakGroupLength + 1) == 0;
    if (dash ? dak[i] != '-' : !IsAsciiLetter(dak[i]))
      return "it is not four groups of four letters joined with \"-\"";
  }
  return {};
}

bool SendableWord(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace powerlinekeys
