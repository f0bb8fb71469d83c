#pragma once
// MAC texts of the clone steps and of the steps that find a device by its MAC. The device, the
// PC's adapter list and the user write a MAC in several ways ("00-1a-2b-3c-4d-5e",
// "00:1A:2B:3C:4D:5E", "001A2B3C4D5E"); the steps compare and store them by their twelve digits.

#include <string>
#include <string_view>

namespace macclone {

// The clone MAC that takes the router back to its factory MAC.
inline constexpr const char* kFactoryCloneMac = "000000000000";

// The text without its "-" and ":" separators.
std::string BareMac(std::string_view mac);
// Whether the text is twelve hexadecimal digits once its separators are gone.
bool IsMacDigits(std::string_view mac);
// Whether two MAC texts name the same MAC: equal without separators, ignoring case.
bool SameMac(std::string_view a, std::string_view b);
// "00-1a-2b-3c-4d-5e": the six pairs of the twelve digits in lower case joined by "-"; empty when
// the text is not twelve digits.
std::string FormatMacDashes(std::string_view mac);
// "00:1A:2b:3C:4D:5E": the six pairs as written joined by ":"; empty when the text is not twelve
// digits.
std::string FormatMacColons(std::string_view mac);

// What keeps a MAC typed for the WAN port (the contract's) from being a device's own address; the
// MAC page and the clone step judge it alike. kNotHex: a character other than a hexadecimal digit
// (the separators "-" and ":" apart where separators are taken); kGroup: a first octet that is odd,
// a group (multicast) address, the broadcast address among them, judged once the octet's two digits
// are there; kZero: twelve zeros, no address at all. kNone: none of these (fewer than twelve digits
// is still being typed).
enum class OwnMacFault { kNone, kNotHex, kGroup, kZero };
OwnMacFault OwnMacFaultOf(std::string_view mac, bool separators = true);

}  // namespace macclone
