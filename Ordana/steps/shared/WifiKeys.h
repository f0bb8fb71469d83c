#pragma once
// The one rule for a Wi-Fi key, shared by every page that takes one and every step that checks or
// writes one, so that a page refuses exactly what its set-up would and the device gets the key as
// it was typed, never cut or stripped.
//
// A WPA key is a passphrase of 8 to 63 printable ASCII characters or a raw key of 64 hexadecimal
// digits. A WEP key is 5 or 13 characters (64- or 128-bit), or 10 or 26 hexadecimal digits, as
// far as the model's lines take them. A blank is printable, but a console line carries it only
// where the key ends its line (the device then takes the rest of the line as the key), and never
// at either end of the key, where the console would drop it.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct StepServices;

namespace wifikeys {

// What the key lines of a set-up take.
struct KeyLines {
  // Every key line of the set-up ends with its key: a blank between the key's characters reaches
  // the device within it.
  bool blank = false;
  // The WEP keys: 64-bit (5 characters) and 128-bit (13 characters), and the same as 10 and 26
  // hexadecimal digits (wepHex).
  bool wep64 = false;
  bool wep128 = true;
  bool wepHex = false;
  bool operator==(const KeyLines&) const = default;
};

// The model's command text of (section, key); nullopt when the model has none.
using CommandLookup =
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>;

// The key lines of the device's own Wi-Fi set-up: section "WLAN", keys "WPA2", "WPA" and "WEP"
// (one WEP line: 13 characters) where the model has "WPA2" there; else the lines of a network it
// makes or joins (JoinKeyLines), which the R-720W line writes its own network with.
KeyLines OwnKeyLines(const CommandLookup& lookup);
// The key lines of a network the router makes or joins: section "WLAN_COM1", keys
// "WLAN_SEC_WPA2", "WLAN_SEC_WPA", "WLAN_SEC_WEP64" and "WLAN_SEC_WEP128". A model with no line
// ending in its key carries no blank; one with no WEP line of either size takes 13 characters.
KeyLines JoinKeyLines(const CommandLookup& lookup);

// What kind of key a security asks for.
enum class KeyKind { None, Wpa, Wep };
// The kind for the security code of a network record (0 none, 1 WEP, 2 WPA, 3 WPA2, 4 WPA-PSK,
// 5 WPA2-PSK, 6 other: none, its key goes nowhere).
KeyKind KindOfSecurity(uint8_t security);
// The kind for the device's own security mode (0 WPA2, 1 WPA, 2 WEP, 3 open, 4 off).
KeyKind KindOfOwnMode(int mode);

// Exactly `digits` hexadecimal digits.
bool IsHexKey(std::string_view key, std::size_t digits);
bool WpaKeyFits(std::string_view key, const KeyLines& lines);
bool WepKeyFits(std::string_view key, const KeyLines& lines);
// Whether key fits the kind (a kind without a key takes anything: nothing of it goes out).
bool KeyFits(KeyKind kind, std::string_view key, const KeyLines& lines);
// A WEP key for the 64-bit line: 5 characters or 10 digits (any other length goes to the 128-bit
// line).
bool IsWep64Key(std::string_view key);
// Whether a key being typed holds a character it can never hold, whatever follows: one outside
// printable ASCII, a blank where the lines carry none, or a blank first.
bool HoldsRefusedCharacter(std::string_view key, const KeyLines& lines);

// The page's note for a key of the kind the rule refuses: what the key may be (empty for None).
QString KeyNote(const StepServices& services, KeyKind kind, const KeyLines& lines);

// Throws CommandValueError (naming the kind, never the key) unless KeyFits: the check where a key
// meets its console line.
void CheckKey(KeyKind kind, std::string_view key, const KeyLines& lines);

}  // namespace wifikeys
