#include "Ordana/steps/wifi/DeviceWifiReplies.h"

#include <algorithm>
#include <charconv>

#include "Ordana/device/store/ReplyLabels.h"

namespace devicewifi {

namespace {

constexpr int kNoRecommendation = 13;
// A WEP key of 40 bits in ASCII; a shorter value after a key label ("Key index = 1") is no key,
// and cut from every later log line it would take words that are none.
constexpr std::size_t kShortestKey = 5;

bool Blank(char c) { return c == ' ' || c == '\t'; }

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// From pos to the end of its line (CR, LF or the end of the text).
std::string RestOfLine(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) return {};
  const std::size_t end = text.find_first_of("\r\n", pos);
  return text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
}

// From pos to the end of its line, as a view.
std::string_view LineAt(const std::string& text, std::size_t pos) {
  const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
  return std::string_view(text).substr(pos, end - pos);
}

std::string DropLeadingBlanks(const std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), Blank);
  return std::string(first, text.end());
}

// A value of blanks only is no value.
std::string Value(std::string text) {
  return std::all_of(text.begin(), text.end(), Blank) ? std::string() : text;
}

// The text after the label and the one character after it, to the end of the line.
std::string AfterLabel(const std::string& reply, const char* label, std::size_t from = 0) {
  const std::size_t pos = reply.find(label, from);
  if (pos == std::string::npos) return {};
  return Value(RestOfLine(reply, pos + std::char_traits<char>::length(label) + 1));
}

// The text after the first "= " of the label's own line, to the end of the line.
std::string AfterEquals(const std::string& reply, const char* label, std::size_t from = 0) {
  const std::size_t pos = reply.find(label, from);
  if (pos == std::string::npos) return {};
  const std::string line = RestOfLine(reply, pos);
  const std::size_t equals = line.find("= ");
  return equals == std::string::npos ? std::string() : Value(line.substr(equals + 2));
}

std::optional<int> Decimal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

// The number at the start of text up to its first blank; the rest after that blank and the
// blanks behind it.
std::optional<int> Number(std::string& text) {
  const auto blank = std::find_if(text.begin(), text.end(), Blank);
  const std::optional<int> number = Decimal(std::string(text.begin(), blank));
  text = DropLeadingBlanks(std::string(blank, text.end()));
  return number;
}

}  // namespace

WifiRead ReadStatusReply(const std::string& reply) {
  WifiRead read;
  read.wirelessOn = !Contains(reply, "Wireless : Off");
  read.radioOn = !Contains(reply, "Radio") || Contains(reply, "Radio    : On");
  if (!read.wirelessOn) return read;
  read.name = Value(DropLeadingBlanks(AfterLabel(reply, "SSID :")));
  if (Contains(reply, "Security: Open")) read.mode = kOpen;
  if (Contains(reply, "Security: Shared")) read.mode = kWep;
  if (Contains(reply, "Security: WPA-PSK")) read.mode = kWpa;
  if (Contains(reply, "Security: WPA2-PSK")) read.mode = kWpa2;
  if (read.mode == kWpa2 || read.mode == kWpa) read.key = AfterLabel(reply, "ASCII key :");
  if (read.mode == kWep) read.key = AfterLabel(reply, "1 ASCII :");
  return read;
}

bool WcfgWirelessOn(const std::string& reply) { return Contains(reply, "Wireless Scanning"); }

std::string WcfgSsid(const std::string& reply) {
  const std::size_t pos = reply.find("SSID01");
  if (pos == std::string::npos) return {};
  const std::string rest = DropLeadingBlanks(RestOfLine(reply, pos + 7));
  return rest.substr(0, rest.find_first_of(" \t"));
}

WifiRead WcfgSecurity(const std::string& reply) {
  WifiRead read;
  if (Contains(reply, "Security Mode             = none")) read.mode = kOpen;
  if (Contains(reply, "= wpapsk")) read.mode = kWpa;
  if (Contains(reply, "= wpa2psk")) read.mode = kWpa2;
  if (read.mode == kWpa2 || read.mode == kWpa) read.key = AfterEquals(reply, "Pre-shared key");
  if (Contains(reply, "= wep")) {
    read.mode = kWep;
    read.key = AfterEquals(reply, "Key1                      =");
  }
  return read;
}

std::vector<std::string> KeysShown(const std::string& reply) {
  std::vector<std::string> keys;
  for (std::string& value : SecretValues(reply))
    if (value.size() >= kShortestKey) keys.push_back(std::move(value));
  return keys;
}

int RecommendedChannel(const std::string& reply) {
  const std::size_t pos = reply.find("Recommend Channel");
  if (pos == std::string::npos) return kNoRecommendation;
  std::string text = RestOfLine(reply, pos + 19);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return Decimal(text).value_or(kNoRecommendation);
}

bool IsUsableRecommendation(int channel) { return channel >= 1 && channel <= 11; }

std::optional<std::vector<TWLAN>> ParseSurvey(const std::string& reply) {
  const std::size_t rule = reply.find("------------------");
  if (rule == std::string::npos) return std::nullopt;
  const std::size_t headEnd = reply.find('\n', rule);
  std::vector<TWLAN> networks;
  if (headEnd == std::string::npos) return networks;
  int number = 1;
  // One pass over the lines below the rule; a line without "%" is no row.
  for (std::size_t pos = headEnd + 1; pos < reply.size();) {
    const std::size_t next = reply.find('\n', pos);
    const std::string_view line = LineAt(reply, pos);
    pos = next == std::string::npos ? reply.size() : next + 1;
    const std::size_t percent = line.find('%');
    if (percent == std::string_view::npos) continue;
    const std::size_t start = percent > 13 ? percent - 13 : 0;
    std::string window = DropLeadingBlanks(std::string(line.substr(start, percent - start)));
    TWLAN network;
    network.Number = number;
    network.Ssid = std::to_string(number);
    network.Mac = "00:00:00:00:00:00";
    network.Channel = Number(window).value_or(kNoRecommendation);
    network.Signal = Number(window).value_or(0);
    networks.push_back(std::move(network));
    ++number;
  }
  return networks;
}

}  // namespace devicewifi
