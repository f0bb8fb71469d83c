#include "Ordana/steps/shared/WanText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "Ordana/steps/shared/MacClone.h"
#include "Platform/net/Ipv4Address.h"

namespace wan {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    if (pos > start) fields.push_back(line.substr(start, pos - start));
  }
  return fields;
}

}  // namespace

std::optional<std::string> ParseDefaultGate(const std::string& table) {
  // One pass: of each line holding "UG", the fields of its first kRouteLineMax characters.
  std::optional<std::string> gate;
  for (std::size_t start = 0; start < table.size();) {
    const std::size_t end = std::min(table.find_first_of("\r\n", start), table.size());
    const std::string_view line = std::string_view(table).substr(start, end - start);
    start = end + 1;
    if (line.find("UG") == std::string_view::npos) continue;
    const std::vector<std::string> fields = Fields(std::string(line.substr(0, kRouteLineMax)));
    if (fields.size() < 3) continue;
    if (fields[0].find("0.0.0.0") != std::string::npos &&
        fields[2].find("0.0.0.0") != std::string::npos && IsPlainIpv4(fields[1]))
      gate = fields[1];
  }
  return gate;
}

bool IsPlainIpv4(const std::string& text) {
  if (text.find("0.0.0.0") != std::string::npos) return false;
  return std::count(text.begin(), text.end(), '.') == 3;
}

bool IsDottedAddress(const std::string& text) {
  int parts = 0;
  std::size_t start = 0;
  for (std::size_t dot = text.find('.'); dot != std::string::npos;
       start = dot + 1, dot = text.find('.', start)) {
    const char* first = text.data() + start;
    const char* last = text.data() + dot;
    if (first != last && *first == '+') ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last) return false;
    ++parts;
  }
  return parts == 3;
}

int CountOccurrences(const std::string& text, const std::string& what) {
  if (what.empty()) return 0;
  int count = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos;
       pos = text.find(what, pos + what.size()))
    ++count;
  return count;
}

RouteLine LastRouteLine(const std::string& reply) {
  const std::size_t cr = reply.rfind('\r');
  if (cr == std::string::npos) return {};
  const std::size_t feed = cr == 0 ? std::string::npos : reply.rfind('\n', cr - 1);
  const std::size_t start = feed == std::string::npos ? 0 : feed + 1;
  const std::vector<std::string> fields = Fields(reply.substr(start, cr - start));
  RouteLine line;
  if (!fields.empty()) line.destination = fields[0];
  if (fields.size() > 1) line.gateway = fields[1];
  return line;
}

bool IsGatewayAddress(const std::string& text) {
  const auto address = platform::net::Ipv4Address::Parse(text);
  return address && address->HostOrder() != 0;
}

std::optional<std::string> GatewayAddress(const std::string& text) {
  if (!IsPlainIpv4(text) || !IsGatewayAddress(text)) return std::nullopt;
  return text;
}

bool ListsRoutes(const std::string& routeList, const std::string& lanName,
                 const std::string& wanName) {
  return CountOccurrences(routeList, lanName) + CountOccurrences(routeList, wanName) >
         kListedRoutesAbove;
}

namespace {

// What one row of a route list is: a row of the list's form or not, and the static route of the
// device's own it names, if any.
struct RouteRow {
  bool listed = false;
  std::optional<TDeviceRoute> route;
};

// A line that starts with a number, as a row of a route list does (its destination), but that
// the reader does not take: a row in a form it does not know. The clear that follows the reading
// may remove it, so it is named with the routes.
bool LooksLikeARow(const std::vector<std::string>& fields) {
  return !fields.empty() && std::isdigit(static_cast<unsigned char>(fields[0].front())) != 0;
}

// Each row of a route table (its first kRouteLineMax characters) split into fields and read by
// `row`: the routes it reads, in the table's order, with each row it cannot read as a route of
// its own text and no gateway, and whether any row had the list's form.
template <class RowOf>
ListedRoutes RoutesOfRows(const std::string& routeTable, RowOf row) {
  ListedRoutes listed;
  std::size_t start = 0;
  while (start < routeTable.size()) {
    const std::size_t end = std::min(routeTable.find_first_of("\r\n", start), routeTable.size());
    const std::vector<std::string> fields =
        Fields(routeTable.substr(start, std::min(end - start, kRouteLineMax)));
    start = end + 1;
    RouteRow read = row(fields);
    listed.read = listed.read || read.listed;
    if (read.route) listed.routes.push_back(std::move(*read.route));
    if (!read.listed && LooksLikeARow(fields)) {
      std::string text;
      for (const std::string& field : fields) text += (text.empty() ? "" : " ") + field;
      listed.routes.push_back(TDeviceRoute{text, {}});
    }
  }
  return listed;
}

bool IsAddress(const std::string& text) {
  return platform::net::Ipv4Address::Parse(text).has_value();
}

}  // namespace

ListedRoutes StaticRoutesListed(const std::string& routeTable) {
  return RoutesOfRows(routeTable, [](const std::vector<std::string>& fields) -> RouteRow {
    if (fields.size() < 4) return {};
    const std::string& destination = fields[0];
    const std::string& gate = fields[1];
    const std::string& mask = fields[2];
    if (!IsAddress(destination) || !IsAddress(gate) || !IsAddress(mask)) return {};
    if (!IsGatewayAddress(destination) || !IsGatewayAddress(gate) ||
        fields[3].find('G') == std::string::npos)
      return {.listed = true};
    return {.listed = true, .route = TDeviceRoute{destination + "/" + mask, gate}};
  });
}

ListedRoutes PrefixRoutesListed(const std::string& routeTable) {
  using platform::net::Ipv4Address;
  return RoutesOfRows(routeTable, [](const std::vector<std::string>& fields) -> RouteRow {
    if (fields.size() < 5) return {};
    const std::optional<Ipv4Address> destination = Ipv4Address::Parse(fields[0]);
    const std::optional<Ipv4Address> gate = Ipv4Address::Parse(fields[4]);
    unsigned bits = 0;
    const std::string& length = fields[2];
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bits);
    if ((!destination && fields[0] != "default") || !gate || error != std::errc() ||
        end != length.data() + length.size() || bits > 32)
      return {};
    if (!destination || bits == 0 || !IsGatewayAddress(fields[0]) || !IsGatewayAddress(fields[4]))
      return {.listed = true};
    const Ipv4Address mask = Ipv4Address::MaskFromPrefix(bits);
    // A network of the device's own: its gateway is the device's address inside it.
    if ((gate->HostOrder() & mask.HostOrder()) == (destination->HostOrder() & mask.HostOrder()))
      return {.listed = true};
    return {.listed = true, .route = TDeviceRoute{fields[0] + "/" + mask.ToString(), fields[4]}};
  });
}

std::optional<std::string> ReadResultMac(const std::string& reply) {
  constexpr std::string_view kMacLabel = "MAC = ";
  constexpr std::string_view kFactoryDefault = "SpoofMAC type = Factory default";
  if (const std::size_t at = reply.find(kMacLabel); at != std::string::npos) {
    const std::size_t from = at + kMacLabel.size();
    const std::size_t end = reply.find_first_of("\r\n", from);
    std::string mac = reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
    const std::size_t first = mac.find_first_not_of(" \t");
    const std::size_t last = mac.find_last_not_of(" \t");
    mac = first == std::string::npos ? std::string() : mac.substr(first, last - first + 1);
    if (!macclone::IsMacDigits(mac)) return std::nullopt;
    return mac;
  }
  if (reply.find(kFactoryDefault) != std::string::npos) return std::string();
  return std::nullopt;
}

}  // namespace wan
