/*
 * Holds the format rules for powerline network passwords (NMK) and adapter keys (DAK) of the
 * second- and third-generation dialogs, plus two plain text checks. The Ok and Refusal functions
 * give a yes or no, or a kind of refusal. The Problem functions turn these into a reason string,
 * empty when the value may be sent, which is what the steps and ModeNmkRule use. Where keys are
 * compared, case is ignored for ASCII letters only.
 */
#include "Ordana/steps/powerline/PowerlineKeys.h"

#include <algorithm>

#include "Ordana/steps/powerline/DakLists.h"

namespace powerlinekeys {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBridgeKeyCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-'; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only ASCII letters are compared without case; every other byte must match exactly, and texts of
// different lengths never match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

}  // namespace

// Needs at least kDakLength characters, each a letter, a digit or a dash; there is no upper bound
// here, unlike the exact length in SecondGenerationKeyProblem.
bool IsValidDak(std::string_view dak) {
  return dak.size() >= kDakLength && std::all_of(dak.begin(), dak.end(), IsBridgeKeyCharacter);
}

bool IsValidBridgeNmk(std::string_view nmk) {
  // The routers' generations take 8 to 64 characters (an empty password would go out as
  // "plc setnmk  <key>" and "plc confignmk ").
  return nmk.size() >= kNmkMinLength && nmk.size() <= kNmkMaxLength &&
         std::all_of(nmk.begin(), nmk.end(), IsBridgeKeyCharacter);
}

// Checks in order: first the default password (ignoring case, and skipped when no default is
// known), then the password's form, then each key. The first check that fails decides the result.
BridgeCheck CheckBridgeKeys(std::string_view nmk, const std::vector<std::string>& daks,
                            std::string_view defaultNmk) {
  if (!defaultNmk.empty() && SameIgnoringCase(nmk, defaultNmk)) return kDefaultNmk;
  if (!IsValidBridgeNmk(nmk)) return kBadNmk;
  for (const std::string& dak : daks)
    if (!IsValidDak(dak)) return kBadDak;
  return kKeysValid;
}

// Joins the groups with dashes: {"abcd","efgh"} gives "abcd-efgh", and no groups give an empty
// string.
std::string JoinDak(const std::vector<std::string>& groups) {
  std::string key;
  for (std::size_t i = 0; i < groups.size(); ++i) key += (i == 0 ? "" : "-") + groups[i];
  return key;
}

// Upper-cases ASCII letters only, so a key typed in either case is sent and compared the same way.
std::string SentDak(std::string_view dak) {
  std::string sent(dak);
  std::transform(sent.begin(), sent.end(), sent.begin(), AsciiUpper);
  return sent;
}

// Drops every character that is not an ASCII letter, a digit or one of kNmkMarks; callers compare
// the result with the input to detect a character that is not allowed.
std::string CleanNmk(std::string_view typed) {
  std::string clean;
  for (const char c : typed)
    if (IsAsciiLetter(c) || IsAsciiDigit(c) || kNmkMarks.find(c) != std::string_view::npos)
      clean += c;
  return clean;
}

bool IsDakLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// In the secured mode the default password is refused only on an exact, case-sensitive match; the
// third generation compares without case.
bool SecondGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk, bool securedMode) {
  if (securedMode && nmk == defaultNmk) return false;
  return nmk.size() >= kNmkMinLength && nmk.size() <= kNmkMaxLength;
}

// Needs exactly kDakGroups groups whose lengths add up to kDakGroups * kDakGroupLength; only the
// group count and the total length are checked here.
bool SecondGenerationDakOk(const std::vector<std::string>& groups,
                           const std::vector<std::string>& registered) {
  std::size_t typed = 0;
  for (const std::string& group : groups) typed += group.size();
  if (groups.size() != kDakGroups || typed != kDakGroups * kDakGroupLength) return false;
  // Registered the way the key step refuses one: as its line sends it, in either case.
  return !powerline::HoldsKey(registered, JoinDak(groups));
}

bool ThirdGenerationNmkOk(std::string_view nmk, std::string_view defaultNmk) {
  if (SameIgnoringCase(nmk, defaultNmk)) return false;
  return nmk.size() >= kNmkMinLength && nmk.size() <= kNmkMaxLength;
}

// The order decides which refusal is shown: a bad character comes before the default password,
// which comes before a bad length. kNmkTaken is the value meaning the password passes.
NmkRefusal ThirdGenerationNmkRefusal(std::string_view nmk, std::string_view defaultNmk) {
  if (CleanNmk(nmk) != nmk) return NmkRefusal::kCharacter;
  if (SameIgnoringCase(nmk, defaultNmk)) return NmkRefusal::kDefault;
  if (!ThirdGenerationNmkOk(nmk, defaultNmk)) return NmkRefusal::kLength;
  return NmkRefusal::kNmkTaken;
}

std::string SecondGenerationNmkProblem(std::string_view nmk, std::string_view defaultNmk,
                                       bool secured) {
  // The character check comes first, so a value with both a stray sign and a wrong length is
  // reported for the sign.
  if (CleanNmk(nmk) != nmk) return "it holds a character the dialog does not take";
  if (secured && nmk == defaultNmk) return "it is the default password of an open network";
  if (!SecondGenerationNmkOk(nmk, defaultNmk, secured))
    return "it is not " + std::to_string(kNmkMinLength) + " to " + std::to_string(kNmkMaxLength) +
           " characters long";
  return {};
}

// Outside the secured mode every password passes here; inside it, each kind of refusal is folded
// into one message.
std::string ThirdGenerationNmkProblem(std::string_view nmk, std::string_view defaultNmk,
                                      bool secured) {
  if (secured && ThirdGenerationNmkRefusal(nmk, defaultNmk) != NmkRefusal::kNmkTaken)
    return "the network password rule refuses it";
  return {};
}

// Walks exactly kDakLength characters, expecting a dash wherever i + 1 is a multiple of
// kDakGroupLength + 1 and a letter everywhere else. For a 19-character key of four-letter groups,
// positions 4, 9 and 14 must be dashes.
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

// True when no byte is at or below the blank and none is DEL; bytes above 0x7f pass, unlike in
// KeyLineProblem.
bool SendableWord(std::string_view text) {
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// Validates UTF-8. Each lead byte sets the sequence length and its payload bits, and each
// continuation byte must have the form 10xxxxxx and adds six more bits. Example: C3 A9 gives (0x03
// << 6) | 0x29 = 0xE9, which is at least 0x80, so it passes.
bool StorableText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF are no text.
    const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace powerlinekeys
