/*
 * Decides which Wi-Fi keys a model's console lines can carry, and checks keys against that.
 * JoinKeyLines and OwnKeyLines read the model's command texts through a CommandLookup into a
 * KeyLines. WpaKeyFits, WepKeyFits and HoldsRefusedCharacter then consult that KeyLines. KeyFits
 * picks its test by the KeyKind that KindOfSecurity or KindOfOwnMode derives, and KeyNote words
 * the same limits for a page.
 */
#include "Ordana/steps/shared/WifiKeys.h"

#include <array>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/StepServices.h"

namespace wifikeys {

namespace {

constexpr std::size_t kWpaMin = 8, kWpaMax = 63, kWpaHexDigits = 64;
constexpr std::size_t kWep64Characters = 5, kWep128Characters = 13;
constexpr std::size_t kWep64Digits = 10, kWep128Digits = 26;

// Printable here stops short of the blank (32), so a blank passes only through the checks that ask
// KeyLines::blank.
bool IsPrintable(unsigned char c) { return c >= 33 && c <= 126; }

// Every character printable, a blank only between two others and only where the lines carry it.
bool CharactersFit(std::string_view key, const KeyLines& lines) {
  // An empty key fails here, and a blank at either end fails even where the lines carry blanks.
  if (key.empty() || key.front() == ' ' || key.back() == ' ') return false;
  for (unsigned char c : key)
    if (!IsPrintable(c) && !(c == ' ' && lines.blank)) return false;
  return true;
}

// The console line of a command that holds the placeholder: the command's text split at "$".
std::optional<std::string_view> LineHolding(std::string_view text, std::string_view placeholder) {
  std::size_t start = 0;
  // The loop runs up to start == size, so a text ending in '$' still yields its empty last line;
  // for "a$b <KEY>$c" it returns "b <KEY>".
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('$', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    if (line.find(placeholder) != std::string_view::npos) return line;
    start = end + 1;
  }
  return std::nullopt;
}

// Whether the key's placeholder ends the console line it stands on (blanks after it aside).
bool KeyEndsItsLine(const std::string& text) {
  // The first placeholder found in the text decides, and within its line the last occurrence
  // counts: "key <KEY> x" gives false, "key <KEY>  " gives true.
  for (std::string_view placeholder : {"<KEY>", "<WLAN_KEY>"}) {
    const std::optional<std::string_view> line = LineHolding(text, placeholder);
    if (!line) continue;
    std::string_view rest = line->substr(line->rfind(placeholder) + placeholder.size());
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return rest.empty();
  }
  return false;
}

// Whether every key line the model has ends with its key; false where it has none.
bool BlankCarried(const CommandLookup& lookup, const char* section,
                  std::initializer_list<const char*> keys) {
  // A missing or empty line is skipped, and one line not ending with its key denies blanks to all
  // of them; any stays false without a single line, so a model with no key lines carries no blank.
  bool any = false;
  for (const char* key : keys) {
    const std::optional<std::string> text = lookup(section, key);
    if (!text || text->empty()) continue;
    if (!KeyEndsItsLine(*text)) return false;
    any = true;
  }
  return any;
}

bool Has(const CommandLookup& lookup, const char* section, const char* key) {
  const std::optional<std::string> text = lookup(section, key);
  return text && !text->empty();
}

}  // namespace

KeyLines JoinKeyLines(const CommandLookup& lookup) {
  // With only WLAN_SEC_WEP64 present this gives wep64 true, wep128 false and wepHex true; with
  // neither, wep128 alone and no hex form.
  const bool wep64 = Has(lookup, "WLAN_COM1", "WLAN_SEC_WEP64");
  const bool wep128 = Has(lookup, "WLAN_COM1", "WLAN_SEC_WEP128");
  // Without a WEP line of either size the key keeps the plain rule: 13 characters.
  return {
      .blank = BlankCarried(lookup, "WLAN_COM1",
                            {"WLAN_SEC_WPA2", "WLAN_SEC_WPA", "WLAN_SEC_WEP64", "WLAN_SEC_WEP128"}),
      .wep64 = wep64,
      .wep128 = wep128 || !wep64,
      .wepHex = wep64 || wep128};
}

KeyLines OwnKeyLines(const CommandLookup& lookup) {
  // A model with "WPA2" in "WLAN" gets the single 13-character WEP size and no hex form.
  if (!Has(lookup, "WLAN", "WPA2")) return JoinKeyLines(lookup);
  return {.blank = BlankCarried(lookup, "WLAN", {"WPA2", "WPA", "WEP"}),
          .wep64 = false,
          .wep128 = true,
          .wepHex = false};
}

KeyKind KindOfSecurity(uint8_t security) {
  switch (security) {
    case 1:
      return KeyKind::Wep;
    case 2:
    case 3:
    case 4:
    case 5:
      return KeyKind::Wpa;
    default:
      return KeyKind::None;
  }
}

KeyKind KindOfOwnMode(int mode) {
  if (mode == 0 || mode == 1) return KeyKind::Wpa;
  return mode == 2 ? KeyKind::Wep : KeyKind::None;
}

bool IsHexKey(std::string_view key, std::size_t digits) {
  if (key.size() != digits) return false;
  for (unsigned char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool WpaKeyFits(std::string_view key, const KeyLines& lines) {
  // A 64-digit hexadecimal key passes before the length test, which would refuse it at 63; 64
  // characters that are not all hex fail both tests.
  if (IsHexKey(key, kWpaHexDigits)) return true;
  return key.size() >= kWpaMin && key.size() <= kWpaMax && CharactersFit(key, lines);
}

bool WepKeyFits(std::string_view key, const KeyLines& lines) {
  // For each size, the key fits by its exact character count under the character rule, or by its
  // digit count where wepHex holds. With the defaults (wep128 only, no hex), "abcde" and 26 hex
  // digits fail, while 13 characters pass.
  const auto fits = [&](std::size_t characters, std::size_t digits) {
    return (key.size() == characters && CharactersFit(key, lines)) ||
           (lines.wepHex && IsHexKey(key, digits));
  };
  return (lines.wep64 && fits(kWep64Characters, kWep64Digits)) ||
         (lines.wep128 && fits(kWep128Characters, kWep128Digits));
}

bool KeyFits(KeyKind kind, std::string_view key, const KeyLines& lines) {
  switch (kind) {
    case KeyKind::Wpa:
      return WpaKeyFits(key, lines);
    case KeyKind::Wep:
      return WepKeyFits(key, lines);
    case KeyKind::None:
      break;
  }
  return true;
}

bool IsWep64Key(std::string_view key) {
  // Only the length decides, so any 10 characters count as 64-bit.
  return key.size() == kWep64Characters || key.size() == kWep64Digits;
}

bool HoldsRefusedCharacter(std::string_view key, const KeyLines& lines) {
  // A blank first is refused at once, but a blank last is not, since more characters may still
  // follow; an empty key holds nothing refused.
  if (!key.empty() && key.front() == ' ') return true;
  for (unsigned char c : key)
    if (!IsPrintable(c) && !(c == ' ' && lines.blank)) return true;
  return false;
}

QString KeyNote(const StepServices& services, KeyKind kind, const KeyLines& lines) {
  // One line of the page's note: the lengths, the characters and the digits, no more.
  if (kind == KeyKind::Wpa)
    return services.addedText(addedtexts::kWlanKeyRefusedWpa)
        .arg(services.addedText(lines.blank ? addedtexts::kWlanKeyCharactersBlank
                                            : addedtexts::kWlanKeyCharacters));
  if (kind != KeyKind::Wep) return {};
  // Both sizes give the "or" text with both numbers, and a single size gives its number alone. For
  // example, wep64 with wep128 gives the or-text with 5 and 13, and with 10 and 26 for the hex
  // part.
  const auto lengths = [&](std::size_t of64, std::size_t of128) {
    if (lines.wep64 && lines.wep128)
      return services.addedText(addedtexts::kWlanKeyLengthsOr).arg(of64).arg(of128);
    return QString::number(lines.wep64 ? of64 : of128);
  };
  // Without wepHex the hex part stays empty, so the WEP note names character lengths only.
  const QString hex =
      lines.wepHex
          ? services.addedText(addedtexts::kWlanKeyWepHex).arg(lengths(kWep64Digits, kWep128Digits))
          : QString();
  return services.addedText(addedtexts::kWlanKeyRefusedWep)
      .arg(lengths(kWep64Characters, kWep128Characters), hex);
}

void CheckKey(KeyKind kind, std::string_view key, const KeyLines& lines) {
  if (KeyFits(kind, key, lines)) return;
  throw CommandValueError(kind == KeyKind::Wep
                              ? "the WEP key fits no WEP line of the model"
                              : "the WPA key is neither 8 to 63 characters the line takes nor "
                                "64 hexadecimal digits");
}

}  // namespace wifikeys
