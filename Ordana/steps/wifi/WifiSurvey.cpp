#include "Ordana/steps/wifi/WifiSurvey.h"

#include <charconv>
#include <optional>
#include <unordered_set>
#include <utility>

#include "Ordana/engine/TextCase.h"

namespace wifi {

namespace {

constexpr std::string_view kHeaderEnd = "Signal";
constexpr std::string_view kUnderline = "=========";
// The underline row with its line end.
constexpr std::size_t kUnderlineLength = 46;
constexpr std::string_view kAdHoc = "Ad hoc";

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
}

// The column up to the next blank; the column and the blanks and tabs behind it leave the row.
std::string_view NextColumn(std::string_view& row) {
  const std::size_t end = std::min(row.find(' '), row.size());
  const std::string_view column = row.substr(0, end);
  row.remove_prefix(end);
  SkipBlanks(row);
  return column;
}

int32_t WholeNumber(std::string_view text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// One row of the table; nullopt where the table ends.
std::optional<TWLAN> ParseRow(std::string_view row) {
  if (row.size() > kLongestSurveyRow) return std::nullopt;
  // The running number goes; a row that is nothing more is the end of the table.
  const std::size_t blank = row.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  row.remove_prefix(blank);
  SkipBlanks(row);
  if (row.empty()) return std::nullopt;

  // The name ends where the MAC begins: its first two digits stand before the first ":".
  const std::size_t colon = row.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::size_t macStart = colon >= 2 ? colon - 2 : 0;
  std::string_view name = row.substr(0, macStart);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  row.remove_prefix(macStart);

  TWLAN network;
  network.Ssid = std::string(name);
  network.Mac = std::string(NextColumn(row));
  network.Channel = WholeNumber(NextColumn(row));
  network.Band = TWLAN::BandFromText(std::string(NextColumn(row)));
  if (row.starts_with(kAdHoc)) {
    network.Mode = 1;
    row.remove_prefix(kAdHoc.size());
    SkipBlanks(row);
  } else {
    network.Mode = NextColumn(row).starts_with("AP") ? 0 : 2;
  }
  network.Security = SecurityFromWord(std::string(NextColumn(row)));
  const std::string_view signal = NextColumn(row);
  if (signal.empty()) return std::nullopt;
  network.Signal = WholeNumber(signal);
  return network;
}

}  // namespace

uint8_t SecurityFromWord(const std::string& word) {
  if (word.find("WPA-PSK") != std::string::npos) return 4;
  const std::string upper = AsciiUpper(word);
  // "wpa-psk" is none of the words the device writes in capitals: it is not taken for WPA-PSK.
  if (upper.find("WPA-PSK") != std::string::npos) return 6;
  return TWLAN::SecurityFromText(upper);
}

std::vector<TWLAN> ParseSurveyTable(std::string_view reply, AdHoc adHoc) {
  std::vector<TWLAN> networks;
  const std::size_t header = reply.find(kHeaderEnd);
  if (header == std::string_view::npos) return networks;
  // The header row and its line end.
  std::string rest(reply.substr(std::min(reply.size(), header + kHeaderEnd.size() + 2)));
  if (const std::size_t underline = rest.find(kUnderline); underline != std::string::npos)
    rest.erase(underline, kUnderlineLength);

  std::string_view table(rest);
  for (std::size_t end = table.find("\r\n"); end != std::string_view::npos;
       end = table.find("\r\n")) {
    const std::optional<TWLAN> network = ParseRow(table.substr(0, end));
    if (!network) break;
    table.remove_prefix(end + 2);
    if (adHoc == AdHoc::LeaveOut && network->Mode == 1) continue;
    networks.push_back(*network);
  }
  return networks;
}

std::vector<const TWLAN*> SurveyView(const std::vector<TWLAN>& networks) {
  std::vector<const TWLAN*> view;
  view.reserve(networks.size());
  for (const TWLAN& network : networks) view.push_back(&network);
  // An exchange sort, not a stable one: which of two equal levels comes first decides which
  // entry of a repeated name stays.
  for (std::size_t i = 0; i < view.size(); ++i)
    for (std::size_t j = i + 1; j < view.size(); ++j)
      if (view[j]->Signal > view[i]->Signal) std::swap(view[i], view[j]);

  // Names fold ASCII letters only: two different names never become one.
  std::vector<const TWLAN*> unique;
  std::unordered_set<std::string> seen;
  for (const TWLAN* network : view)
    if (seen.insert(AsciiUpper(network->Ssid)).second) unique.push_back(network);
  return unique;
}

std::vector<const TWLAN*> ExpectedNetworks(const std::vector<TWLAN>& networks,
                                           const std::string& expectedNames) {
  std::vector<const TWLAN*> matched;
  if (expectedNames.empty()) return matched;
  for (const TWLAN* network : SurveyView(networks))
    if (expectedNames.find('"' + network->Ssid + '"') != std::string::npos)
      matched.push_back(network);
  return matched;
}

std::string ChoiceItem(const TWLAN& network) {
  return network.Ssid + " (Уровень сигнала: " + std::to_string(network.Signal) + "%)";
}

std::string ChoiceText(const std::vector<const TWLAN*>& networks) {
  std::string text;
  for (const TWLAN* network : networks) text += ChoiceItem(*network) + ",";
  return text;
}

}  // namespace wifi
