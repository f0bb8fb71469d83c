#pragma once
// Small text helpers shared by the device-layer stores: codec values as UTF-8, the numbers and
// Booleans of the data files, ASCII case folding.

#include "Ordana/engine/TXML.h"

#include <optional>
#include <string>
#include <string_view>

namespace devicetext {

// The decoded UTF-8 text of a codec value; throws ConversionError.
std::string Decode(std::string_view encoded);
std::string Encode(std::string_view text);

std::string Trim(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
bool HasControlCharacter(std::string_view text);
// The index of the first character of a value that no console line can carry as one word (a
// blank or a control character: the line splits at the one, ends at the other); nullopt when it
// can. The rule of the account values (login, password) of every family's line.
std::optional<std::size_t> WordBreak(std::string_view value);

// Decimal integer with optional sign; throws ConversionError naming `what`.
int ParseInt(std::string_view text, std::string_view what);
// "True"/"False" in any case, or a decimal number (0 false); throws ConversionError.
bool ParseBool(std::string_view text, std::string_view what);
std::optional<int> TryParseInt(std::string_view text);

// The decoded attribute `name` (given in plain form) of an element, or nullopt.
std::optional<std::string> Attribute(const platform::xml::XmlElement& element,
                                     std::string_view name);
// The same, empty when missing.
std::string AttributeOrEmpty(const platform::xml::XmlElement& element, std::string_view name);
// The same; a missing attribute is a ConversionError.
std::string RequiredAttribute(const platform::xml::XmlElement& element, std::string_view name);
// The decoded namespace value.
std::string NamespaceValue(const platform::xml::XmlElement& element);
// The decoded element name.
std::string ElementName(const platform::xml::XmlElement& element);

}  // namespace devicetext
