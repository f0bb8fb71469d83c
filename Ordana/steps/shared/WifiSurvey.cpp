#include "Ordana/steps/shared/WifiSurvey.h"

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

// The columns from the MAC on (MAC, channel, band, mode, security, signal) into network; false
// when the signal column is missing (a cut row).
bool ReadColumns(std::string_view row, TWLAN& network) {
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
  if (signal.empty()) return false;
  network.Signal = WholeNumber(signal);
  return true;
}

// Where the MAC column begins: its first two digits stand before the first ":".
std::size_t MacStart(std::string_view row) {
  const std::size_t colon = row.find(':');
  if (colon == std::string_view::npos) return std::string_view::npos;
  return colon >= 2 ? colon - 2 : 0;
}

// The start of a row: its running number and the blanks behind it. False for a line that holds
// no blank (no row) or nothing behind the number.
bool StartsAsRow(std::string_view line) {
  return line.size() <= kLongestSurveyRow && line.find(' ') != std::string_view::npos;
}

// One row of the table; nullopt when the line is no whole row.
std::optional<TWLAN> ParseRow(std::string_view row) {
  if (!StartsAsRow(row)) return std::nullopt;
  // The running number goes.
  row.remove_prefix(row.find(' '));
  SkipBlanks(row);
  if (row.empty()) return std::nullopt;

  const std::size_t macStart = MacStart(row);
  if (macStart == std::string_view::npos) return std::nullopt;
  std::string_view name = row.substr(0, macStart);
  while (!name.empty() && IsBlankOrTab(name.back())) name.remove_suffix(1);
  row.remove_prefix(macStart);

  TWLAN network;
  network.Ssid = std::string(name);
  if (!ReadColumns(row, network)) return std::nullopt;
  return network;
}

// Whether a line ends as a row does: from the MAC on, every column up to the signal. The last
// line of a row whose name holds a line end.
bool EndsAsRow(std::string_view line) {
  if (line.size() > kLongestSurveyRow) return false;
  const std::size_t macStart = MacStart(line);
  TWLAN columns;
  return macStart != std::string_view::npos && ReadColumns(line.substr(macStart), columns);
}

// A byte that ends a line or acts on a terminal: C0 controls, DEL and the C1 controls in their
// UTF-8 form (0xC2 0x80 to 0xC2 0x9F). Tabs count too; between the columns the caller allows them.
bool IsControlAt(std::string_view text, std::size_t i) {
  const auto byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7f) return true;
  return byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9f;
}

bool HoldsControl(std::string_view text, bool tabsAllowed) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (IsControlAt(text, i) && !(tabsAllowed && text[i] == '\t')) return true;
  return false;
}

constexpr std::string_view kLineEnd = "\r\n";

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
  std::string_view table = reply.substr(std::min(reply.size(), header + kHeaderEnd.size() + 2));
  // The underline row with its line end; where it stands below the header, no copy is made.
  std::string rest;
  if (const std::size_t underline = table.find(kUnderline); underline == 0) {
    table.remove_prefix(std::min(table.size(), kUnderlineLength));
  } else if (underline != std::string_view::npos) {
    rest = std::string(table);
    rest.erase(underline, kUnderlineLength);
    table = rest;
  }

  for (std::size_t end = table.find(kLineEnd); end != std::string_view::npos;
       end = table.find(kLineEnd)) {
    const std::string_view line = table.substr(0, end);
    table.remove_prefix(end + kLineEnd.size());
    if (const std::optional<TWLAN> network = ParseRow(line)) {
      // A name with a control byte is no network to offer: the row goes, the table goes on.
      if (HoldsControl(network->Ssid, false) || HoldsControl(line, true)) continue;
      if (adHoc == AdHoc::LeaveOut && network->Mode == 1) continue;
      networks.push_back(*network);
      continue;
    }
    // A row whose name holds a line end: its first line starts as a row, a later one within a
    // row's length ends as one. The lines between belong to the name, and the row goes.
    if (!StartsAsRow(line)) break;
    std::size_t length = line.size();
    bool joined = false;
    for (std::size_t next = table.find(kLineEnd);
         next != std::string_view::npos && length + kLineEnd.size() + next <= kLongestSurveyRow;
         next = table.find(kLineEnd)) {
      const std::string_view piece = table.substr(0, next);
      table.remove_prefix(next + kLineEnd.size());
      length += kLineEnd.size() + piece.size();
      if (EndsAsRow(piece)) {
        joined = true;
        break;
      }
    }
    if (!joined) break;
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

std::vector<std::string> QuotedNames(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find('"'); open != std::string_view::npos;) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    if (close > open + 1) names.emplace_back(text.substr(open + 1, close - open - 1));
    open = text.find('"', close + 1);
  }
  return names;
}

std::vector<const TWLAN*> ExpectedNetworks(const std::vector<TWLAN>& networks,
                                           const std::string& expectedNames) {
  std::vector<const TWLAN*> matched;
  const std::vector<std::string> names = QuotedNames(expectedNames);
  if (names.empty()) return matched;
  // Whole names only: a name from the air may hold quotes and commas of its own.
  const std::unordered_set<std::string> expected(names.begin(), names.end());
  for (const TWLAN* network : SurveyView(networks))
    if (expected.contains(network->Ssid)) matched.push_back(network);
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
