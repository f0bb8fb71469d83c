/*
 * Converts between codec text and UTF-8 strings, trims and compares ASCII text, parses the data
 * files' integers and Booleans, and reads decoded attributes from XML elements; the parse and
 * attribute helpers throw ConversionError on bad input.
 */
#include "Ordana/device/store/DeviceText.h"

#include "Platform/net/ConsoleText.h"

#include <charconv>

namespace devicetext {

std::string Decode(std::string_view encoded) {
  return DecodeText(QString::fromUtf8(encoded.data(), static_cast<int>(encoded.size())))
      .toStdString();
}

std::string Encode(std::string_view text) {
  return EncodeText(QString::fromUtf8(text.data(), static_cast<int>(text.size()))).toStdString();
}

// Strips blanks, tabs and line ends at both ends: "  ab\r\n" gives "ab", and text made only of
// those gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Folds only ASCII letters, so bytes of other scripts must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool HasControlCharacter(std::string_view text) { return platform::net::HasControlCharacter(text); }

std::optional<std::size_t> WordBreak(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto byte = static_cast<unsigned char>(value[i]);
    // Any byte up to space, or DEL, breaks the word: "ad min" gives 2, and empty text gives
    // nullopt.
    if (byte <= 0x20 || byte == 0x7f) return i;
  }
  return std::nullopt;
}

std::optional<int> TryParseInt(std::string_view text) {
  std::string_view t = text;
  // from_chars takes no plus sign, so one leading plus is removed first: "+7" gives 7.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Trailing text ("12a"), leading blanks, or a value outside int all give nullopt.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

int ParseInt(std::string_view text, std::string_view what) {
  if (auto value = TryParseInt(text)) return *value;
  throw ConversionError("'" + std::string(text) + "' is not a valid integer value for " +
                        std::string(what));
}

bool ParseBool(std::string_view text, std::string_view what) {
  if (EqualNoCase(text, "true")) return true;
  if (EqualNoCase(text, "false")) return false;
  // Any nonzero number is true: "2" gives true, "0" gives false, and "yes" throws.
  if (auto value = TryParseInt(text)) return *value != 0;
  throw ConversionError("'" + std::string(text) + "' is not a valid Boolean value for " +
                        std::string(what));
}

std::optional<std::string> Attribute(const platform::xml::XmlElement& element,
                                     std::string_view name) {
  // Attribute names are held in encoded form, so the plain name is encoded once and compared; the
  // first match's value is decoded.
  const std::string encodedName = Encode(name);
  for (const auto& attribute : element.Attributes())
    if (attribute.name == encodedName) return Decode(attribute.value);
  return std::nullopt;
}

std::string AttributeOrEmpty(const platform::xml::XmlElement& element, std::string_view name) {
  return Attribute(element, name).value_or(std::string());
}

std::string RequiredAttribute(const platform::xml::XmlElement& element, std::string_view name) {
  if (auto value = Attribute(element, name)) return *value;
  throw ConversionError("the attribute " + std::string(name) + " is missing");
}

std::string NamespaceValue(const platform::xml::XmlElement& element) {
  return Decode(element.NamespaceUri());
}

std::string ElementName(const platform::xml::XmlElement& element) {
  return Decode(element.LocalName());
}

}  // namespace devicetext
