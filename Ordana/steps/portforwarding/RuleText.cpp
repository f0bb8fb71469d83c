/*
 * Checks and builds the text forms of port-forwarding values: application names, IPv4 and MAC
 * addresses, and port numbers and ranges. The checks return an empty string when a value passes
 * and a reason when it does not. The parsers write their outputs only on success.
 * WritableServiceName gives a name that meets ServiceNameProblem's character and length rules, so
 * even a name that fails the check can still be written.
 */
#include "Ordana/steps/portforwarding/RuleText.h"

#include <cctype>

#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

namespace portforwarding {

std::string ServiceNameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxServiceNameLength)
    return "the name is longer than " + std::to_string(kMaxServiceNameLength) + " characters";
  for (const char c : name) {
    // The unsigned char cast keeps tolower defined for bytes above 127. Lowering lets A-Z pass as
    // a-z, while any byte outside ASCII fails.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool allowed =
        (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || c == '-' || c == '_';
    if (!allowed) return "the name holds a character other than a-z, 0-9, \"-\" and \"_\"";
  }
  return {};
}

std::string WritableServiceName(std::string_view name, int32_t firstPort) {
  std::string written;
  bool alphanumeric = false;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(name[at]);
    // Example: "Café" ends in the two bytes C3 A9. C3 becomes "_", and A9 follows a byte above
    // 0x7F, so it is skipped, giving "Caf_".
    if (c >= 0x80 && c < 0xC0 && at > 0 && static_cast<unsigned char>(name[at - 1]) >= 0x80)
      continue;  // the rest of a UTF-8 sequence already replaced
    const bool letterOrDigit = std::isalnum(c) != 0 && c < 0x80;
    alphanumeric = alphanumeric || letterOrDigit;
    written += letterOrDigit || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  // Example: "---" holds only allowed characters but no letter or digit, so on port 8080 it
  // becomes "app8080". An empty name does too.
  if (!alphanumeric) written = "app" + std::to_string(firstPort);
  // The cut comes after the fallback, so the result is never empty and never over the limit.
  if (written.size() > kMaxServiceNameLength) written.resize(kMaxServiceNameLength);
  return written;
}

bool IsDottedQuad(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

bool IsMacAddress(std::string_view text) { return platform::net::ParseMac(text).has_value(); }

std::string MacWithoutSeparators(std::string_view mac) {
  std::string plain;
  for (const char c : mac)
    if (c != ':' && c != '-') plain += c;
  return plain;
}

std::string PortsText(int32_t firstPort, int32_t lastPort, std::string_view joiner) {
  // Example: 80 and 80 give "80"; 80 and 90 joined by "-" give "80-90".
  if (firstPort == lastPort) return std::to_string(firstPort);
  return std::to_string(firstPort) + std::string(joiner) + std::to_string(lastPort);
}

std::string ServiceText(int32_t firstPort, int32_t lastPort, std::string_view name) {
  return PortsText(firstPort, lastPort, "-") + " (" + std::string(name) + ")";
}

std::string PortRangeProblem(int32_t firstPort, int32_t lastPort) {
  const auto port = [](int32_t n) { return n >= 1 && n <= 65535; };
  if (!port(firstPort) || !port(lastPort)) return "a port is no number from 1 to 65535";
  if (lastPort < firstPort) return "the first port is above the last";
  return {};
}

bool ParsePort(std::string_view text, int32_t& port, bool zeroAllowed) {
  // At most five digits keep value below 100000, so the sum cannot overflow. Leading zeros are
  // accepted ("00080" reads as 80), but signs and blanks are not.
  if (text.empty() || text.size() > 5) return false;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // port is left untouched on every failure.
  if (value > 65535 || (value == 0 && !zeroAllowed)) return false;
  port = value;
  return true;
}

bool ParsePortRange(std::string_view text, char joiner, int32_t& firstPort, int32_t& lastPort) {
  // Splits at the first joiner: in "80-90-100" the second part is "90-100", which fails. The order
  // of the two ports is not checked here; PortRangeProblem does that.
  const std::size_t at = text.find(joiner);
  int32_t first = 0;
  int32_t last = 0;
  if (at == std::string_view::npos) {
    if (!ParsePort(text, first)) return false;
    last = first;
  } else if (!ParsePort(text.substr(0, at), first) || !ParsePort(text.substr(at + 1), last)) {
    return false;
  }
  firstPort = first;
  lastPort = last;
  return true;
}

}  // namespace portforwarding
