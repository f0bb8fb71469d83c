#pragma once
// What a port-forwarding value must be before it meets a console line, and the port texts of
// the dialects. Qt-free; the rule editor and the service writer check names by the same rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace portforwarding {

// The longest application name a device keeps: its NAT server listing shows 20 characters.
inline constexpr std::size_t kMaxServiceNameLength = 32;

// Why an application name may not be written, or empty when it may: it must not be empty, at
// most kMaxServiceNameLength long, and every character (in lower case) "-", "_", a letter a-z or
// a digit (no blank).
std::string ServiceNameProblem(std::string_view name);
// A name a console line can carry for an application named name on firstPort: each character
// other than a-z, A-Z, 0-9, "-" and "_" (a UTF-8 sequence counting once) becomes "_", cut to
// kMaxServiceNameLength; one that keeps no letter or digit becomes "app" and the port.
std::string WritableServiceName(std::string_view name, int32_t firstPort);
// A dotted IPv4 address, as inet_pton reads it.
bool IsDottedQuad(const std::string& text);
// Six pairs of hexadecimal digits separated by ":" or "-".
bool IsMacAddress(std::string_view text);
// The MAC address with its separators removed.
std::string MacWithoutSeparators(std::string_view mac);

// A range as one port when both are equal, else both joined by joiner.
std::string PortsText(int32_t firstPort, int32_t lastPort, std::string_view joiner);
// An application as the rule page and the result page both show it: its ports ("-" between a
// range's two) and its name in parentheses, the name as kept, whatever it holds.
std::string ServiceText(int32_t firstPort, int32_t lastPort, std::string_view name);

// Why a port range may not be written, or empty when it may: both ports 1 to 65535, the first not
// above the last. The rule editor holds a range typed by hand to it, and the rule writers too.
std::string PortRangeProblem(int32_t firstPort, int32_t lastPort);

// A port number of the text (digits only, 1 to 65535), else none. A bare "0" reads as 0 where
// zeroAllowed (the default entries of a NAT server set).
bool ParsePort(std::string_view text, int32_t& port, bool zeroAllowed = false);
// One port, or two joined by joiner; the second is the first when there is one port.
bool ParsePortRange(std::string_view text, char joiner, int32_t& firstPort, int32_t& lastPort);

}  // namespace portforwarding
