/*
 * The checks behind the Wi-Fi pages: byte-wise character rules for names and typed keys, and the
 * combined name-and-key verdict returned as a language key. It also maps between the key page's
 * list positions and the record security codes: kItemSecurity turns a position into a code and
 * ItemOfSecurity goes the other way.
 */
#include "Ordana/steps/wifi/WifiRules.h"

#include <array>
#include <string_view>

namespace wifirules {

namespace {

bool IsLatinLetterOrDigit(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Position to code: 0→5, 1→4, 2→1, 3→0, 4→6, the same order every mode's list uses.
constexpr std::array<uint8_t, 5> kItemSecurity{5, 4, 1, 0, 6};

}  // namespace

bool IsPrintableText(const std::string& text, std::size_t min, std::size_t max) {
  if (text.size() < min || text.size() > max) return false;
  for (unsigned char c : text)
    if (c < 33 || c > 126) return false;
  return true;
}

bool IsUplinkName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (unsigned char c : name)
    if (!IsLatinLetterOrDigit(c) &&
        std::string_view(" .[]_-+!@").find(static_cast<char>(c)) == std::string_view::npos)
      return false;
  return true;
}

bool IsSurveyedName(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

bool NameNeedsWarning(const std::string& name) {
  if (name.empty()) return true;
  for (unsigned char c : name)
    if (!IsLatinLetterOrDigit(c) &&
        std::string_view("._-+").find(static_cast<char>(c)) == std::string_view::npos)
      return true;
  return false;
}

bool IsAcceptedKeyPress(char16_t code) {
  return (code >= 33 && code <= 126) || code == 1 || code == 3 || code == 8 || code == 22 ||
         code == 24 || code == 26;
}

std::string CheckUplinkNameAndKey(uint8_t security, const std::string& name, const std::string& key,
                                  const wifikeys::KeyLines& lines, bool surveyedName) {
  const wifikeys::KeyKind kind = wifikeys::KindOfSecurity(security);
  // The key is judged before the name, so a page with both wrong reports the key fault.
  if (!wifikeys::KeyFits(kind, key, lines))
    return kind == wifikeys::KeyKind::Wep ? "ErrorWLAN_KEY_WEP" : "ErrorWLAN_KEY_WPA";
  const bool nameFits = surveyedName ? IsSurveyedName(name) : IsUplinkName(name);
  return nameFits ? "Next" : "ErrorWLAN_NAME";
}

std::vector<SecurityItem> SecurityItems(int wlanMode) {
  switch (wlanMode) {
    case 2:
      return {{"cbWAN_WLAN_ENC4", 5},
              {"cbWAN_WLAN_ENC3", 4},
              {"cbWAN_WLAN_ENC2", 1},
              {"cbWAN_WLAN_ENC1", 0}};
    case 4:
      return {{"cbWLAN_SEC5", 5},
              {"cbWLAN_SEC1", 4},
              {"cbWLAN_SEC2", 1},
              {"cbWLAN_SEC3", 0},
              {"cbWLAN_SEC4", 6}};
    case 0:
    case 1:
    case 3:
      return {{"cbWAN_WLAN_AP_ENC4", 5},
              {"cbWAN_WLAN_AP_ENC3", 4},
              {"cbWAN_WLAN_AP_ENC2", 1},
              {"cbWAN_WLAN_ENC1", 0}};
    default:
      return {};
  }
}

std::optional<uint8_t> SecurityOfItem(int position) {
  if (position < 0 || position >= static_cast<int>(kItemSecurity.size())) return std::nullopt;
  return kItemSecurity[static_cast<std::size_t>(position)];
}

int ItemOfSecurity(uint8_t security) {
  switch (security) {
    case 0:
      return 3;
    case 1:
      return 2;
    case 2:
    case 4:
      // Codes 2 and 4 share a position, so a code 2 record shown and stored through the list comes
      // back as 4; likewise 3 comes back as 5.
      return 1;
    case 3:
    case 5:
      return 0;
    case 6:
      return 4;
    default:
      return -1;
  }
}

}  // namespace wifirules
