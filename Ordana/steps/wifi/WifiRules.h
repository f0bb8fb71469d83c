#pragma once
// The rules for Wi-Fi names and keys, and the security list of the uplink's key page.
//
// A name's content (what reaches the device) takes printable ASCII without the blank, codes 33 to
// 126. The name's key filter also lets the editing keys through (Ctrl+A, Ctrl+C, Backspace,
// Ctrl+V, Ctrl+X, Ctrl+Z) so that editing works, but as content those codes would reach the
// device's console, so the content rules refuse them. The keys follow the shared key rule
// (Ordana/steps/shared/WifiKeys.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/shared/WifiKeys.h"

namespace wifirules {

// Every character is printable ASCII without the blank (33 to 126), and the length is within
// min and max.
bool IsPrintableText(const std::string& text, std::size_t min, std::size_t max);
// A network name of the uplink: 1 to 32 characters, each a Latin letter, a digit, a blank or one
// of ". [ ] _ - + ! @".
bool IsUplinkName(const std::string& name);
// A network name that came from the survey and that the key page keeps as it is: 1 to 32 octets
// (the air's limit; a Cyrillic letter takes two) without a control character. Whatever else it
// holds reaches the console as plain text: the command templates are split into lines before
// values go in, and a control character is the only thing that could start a new command.
bool IsSurveyedName(const std::string& name);
// What the key page warns about while the name is typed: empty, or a character other than a
// Latin letter, a digit or one of ". _ - +". It warns only.
bool NameNeedsWarning(const std::string& name);
// A key press the pages' filters let through: printable without the blank, or an editing key.
bool IsAcceptedKeyPress(char16_t code);

// The outcome of the uplink's name and key check for a record's security code: "Next" or the
// first fault ("ErrorWLAN_NAME", "ErrorWLAN_KEY_WEP", "ErrorWLAN_KEY_WPA"). Every security whose
// key goes to the device (WEP, WPA, WPA2, WPA-PSK, WPA2-PSK) takes the key rule of the lines that
// write it (wifikeys) first; every one takes the name rule, the uplink name rule for a name the
// user typed, the surveyed name rule for a name the page kept from the survey (surveyedName).
std::string CheckUplinkNameAndKey(uint8_t security, const std::string& name, const std::string& key,
                                  const wifikeys::KeyLines& lines, bool surveyedName = false);

// One item of the key page's security list: its language text and the security code it stands
// for.
struct SecurityItem {
  const char* textKey;
  uint8_t security;
};

// The security list of the key page in a Wi-Fi mode (0 new, 1 new with generated values,
// 2 uplink, 3 WAD, 4 added network): four items, five in mode 4, none in any other mode. The
// position of an item means the same in every mode: WPA2-PSK, WPA-PSK, WEP, none, other.
std::vector<SecurityItem> SecurityItems(int wlanMode);
// The security code of a list position; nothing for a position outside the five.
std::optional<uint8_t> SecurityOfItem(int position);
// The list position that shows a record's security code: WPA2 and WPA2-PSK the first, WPA and
// WPA-PSK the second, WEP the third, none the fourth, other the fifth; -1 for an unknown code.
int ItemOfSecurity(uint8_t security);

}  // namespace wifirules
