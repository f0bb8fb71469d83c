/*
 * Reads device replies through label texts: fixed version labels set by InitReplyLabels, and
 * per-firmware constants that LoadReplyConstants copies from the CONST and CH_INTERNET_ANSWER
 * sections into a shared map. ParseReplyLine logs each label and value with secrets masked. It
 * then rebuilds Table from the current texts and applies to the TSetup the effect of the first
 * entry whose text equals the label. Both loaders must have run before parsing, or the labels stay
 * empty and nothing matches. MaskSecretValues and SecretValues walk a reply line by line, and both
 * use SecretValueStart to find where a secret value begins.
 */
#include "Ordana/device/store/ReplyLabels.h"

#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/engine/TextCase.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string_view>

// Every text stays empty until InitReplyLabels runs.
ReplyLabelTexts ReplyLabels;

namespace {

// Keys read from the CONST section; ReplyConstantKeys reports them in this order, followed by
// kAnswerKeys.
const char* const kConstKeys[] = {"CCHAP_login_to_remote_failed",
                                  "CIPCP_opened",
                                  "CCall_out_is_not_allowed",
                                  "Cremote_node_is_connecting",
                                  "CNo_iface_is_available",
                                  "CDial_no_answer",
                                  "CINFO_Call_Failed",
                                  "CLCP_stopped",
                                  "CLCP_opend",
                                  "Ccurrent_modem_status",
                                  "Cstate",
                                  "Cnear_end_bit_rate",
                                  "Cfar_end_bit_rate",
                                  "Cnear_end_interleaved_channel_bit_rate",
                                  "Cnear_end_fast_channel_bit_rate",
                                  "Cfar_end_interleaved_channel_bit_rate",
                                  "Cfar_end_fast_channel_bit_rate",
                                  "Cdsl_modem_not_up",
                                  "Cinet",
                                  "CName",
                                  "CIP_address",
                                  "CRecommend_Channel",
                                  "Cdisplay",
                                  "Cnot_available",
                                  "CVPI_VCI",
                                  "CDest",
                                  "Cdefault",
                                  "C32__pns0"};
// Keys read from the CH_INTERNET_ANSWER section.
const char* const kAnswerKeys[] = {"PPTP_1", "PPTP_0", "PPPOE_1", "PPPOE_0",
                                   "DHCP_1", "DHCP_0", "StaticIP"};

// Function-local map shared by ReplyConstant, Masks and LoadReplyConstants; after a load it holds
// an entry for every key of both lists, empty texts included.
std::map<std::string, std::string>& Constants() {
  static std::map<std::string, std::string> constants;
  return constants;
}

using Effect = std::function<void(TSetup&, const std::string&)>;

// Wraps a string member of TSetup so that the matched value is copied into it.
Effect Set(std::string TSetup::*field) {
  return [field](TSetup& s, const std::string& v) { s.*field = v; };
}
// Only ever sets the flag to true; the value is ignored and nothing here resets the flag.
Effect Flag(bool TSetup::*field) {
  return [field](TSetup& s, const std::string&) { s.*field = true; };
}
// For labels that are known but store nothing; matching one still ends the search in
// ParseReplyLine.
const Effect kNothing = [](TSetup&, const std::string&) {};

// Label texts in the order that decides, each with what it does.
std::vector<std::pair<std::string, Effect>> Table() {
  // Reads the constant when the table is built, so each call of Table sees the constants of the
  // last load.
  const auto c = [](const char* key) { return ReplyConstant(key); };
  // The three version labels all land in the device's Firmware; with no current device the value
  // is dropped.
  const Effect firmware = [](TSetup& s, const std::string& v) {
    if (s.CurrentDevice) s.CurrentDevice->Firmware = v;
  };
  // The first entry whose text equals the label wins, so when two constants share a text the
  // earlier entry decides: if "CDest" and "Cdefault" had the same text, the gateway would not be
  // set. "Cdisplay" sets channel 6 whatever the value, and "Cnot_available" clears any gateway set
  // before.
  return {
      {ReplyLabels.RasVersion, firmware},
      {ReplyLabels.OsVersion, firmware},
      {ReplyLabels.FirmwareVersion, firmware},
      {ReplyLabels.BootbaseVersion, Set(&TSetup::BootbaseVersion)},
      {ReplyLabels.RomFileVersion, Set(&TSetup::RomFileVersion)},
      {ReplyLabels.RomFileChecksum, Set(&TSetup::RomFileChecksum)},
      {ReplyLabels.FirmwareChecksum, Set(&TSetup::RasChecksum)},
      {c("CCHAP_login_to_remote_failed"), Flag(&TSetup::ChapLoginFailed)},
      {c("CIPCP_opened"), Flag(&TSetup::IpcpOpened)},
      {c("Ccurrent_modem_status"), Set(&TSetup::ModemStatus)},
      {c("Cstate"), ParseAdslState},
      {c("Cnear_end_bit_rate"), Set(&TSetup::NearRate)},
      {c("Cfar_end_bit_rate"), Set(&TSetup::FarRate)},
      {c("Cnear_end_interleaved_channel_bit_rate"), Set(&TSetup::NearInterleavedRate)},
      {c("Cnear_end_fast_channel_bit_rate"), Set(&TSetup::NearFastRate)},
      {c("Cfar_end_interleaved_channel_bit_rate"), Set(&TSetup::FarInterleavedRate)},
      {c("Cfar_end_fast_channel_bit_rate"), Set(&TSetup::FarFastRate)},
      {c("Cdsl_modem_not_up"), Flag(&TSetup::DslNotUp)},
      {c("CCall_out_is_not_allowed"), Flag(&TSetup::CallOutNotAllowed)},
      {c("Cremote_node_is_connecting"), kNothing},
      {c("CNo_iface_is_available"), kNothing},
      {c("CDial_no_answer"), kNothing},
      {c("CLCP_stopped"), kNothing},
      {c("CLCP_opend"), kNothing},
      {c("CINFO_Call_Failed"), kNothing},
      {c("CIP_address"), kNothing},
      {c("CName"), kNothing},
      {c("CRecommend_Channel"), Set(&TSetup::WlanChannel)},
      {c("Cdisplay"), [](TSetup& s, const std::string&) { s.WlanChannel = "6"; }},
      {c("Cinet"), Set(&TSetup::RouteGate)},
      {c("Cnot_available"), [](TSetup& s, const std::string&) { s.RouteGate.clear(); }},
      {c("CDest"), kNothing},
      {c("Cdefault"), Set(&TSetup::RouteGate)},
      {c("C32__pns0"), kNothing},
      {c("PPTP_1"), kNothing},
      {c("PPTP_0"), kNothing},
      {c("PPPOE_1"), kNothing},
      {c("PPPOE_0"), kNothing},
      {c("DHCP_1"), kNothing},
      {c("DHCP_0"), kNothing},
      {c("StaticIP"), kNothing},
      {c("CVPI_VCI"), kNothing},
  };
}

constexpr std::string_view kMaskedValue = "*****";
// If the label text runs longer than this, the scan stops short of the separator and the
// occurrence is not taken as a label.
constexpr std::size_t kLabelTextLength = 32;

// Plain ASCII ranges, so the test does not depend on the locale.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters allowed between a secret word and its separator, as in "PPP password (1) :".
bool IsLabelText(char c) {
  return IsAsciiLetterOrDigit(c) || std::string_view(" \t_-./()").find(c) != std::string_view::npos;
}

bool IsSeparator(char c) { return c == ':' || c == '='; }

// Where the value after the first secret label of the line starts; npos when there is none.
std::size_t SecretValueStart(std::string_view line) {
  // Matching runs on an upper-case copy, and the positions found there are used on the original
  // line.
  const std::string upper = AsciiUpper(line);
  std::size_t first = std::string::npos;
  // For each secret word, the first occurrence that passes every test is kept, and the earliest of
  // these across all words is returned. Example "WPA-PSK key = abc": "PSK" at 4 runs over " key "
  // to '=' at 12, then the '=' and the blank are skipped; "KEY" gives the same start, so the
  // result is 14, the 'a'.
  for (const std::string& label : SecretReplyLabels()) {
    for (std::size_t at = upper.find(label); at != std::string::npos;
         at = upper.find(label, at + 1)) {
      std::size_t p = at + label.size();
      // "monkey", "keyboard" and "ping" are no labels; "key1" and "password:" are.
      if ((at > 0 && IsAsciiLetterOrDigit(line[at - 1])) ||
          (p < line.size() && std::isalpha(static_cast<unsigned char>(line[p]))))
        continue;
      // The window counts from the end of the word: the separator must come within 32 characters
      // of label text.
      const std::size_t limit = std::min(line.size(), p + kLabelTextLength);
      while (p < limit && IsLabelText(line[p])) ++p;
      // A word at the end of the line, or one followed by other text, is not a label, and the next
      // occurrence of the same word is tried.
      if (p >= line.size() || !IsSeparator(line[p])) continue;
      while (p < line.size() && (IsSeparator(line[p]) || line[p] == ' ' || line[p] == '\t')) ++p;
      // A separator at the very end of the line gives line.size(), which the callers treat as no
      // value.
      first = std::min(first, p);
      // Later occurrences of this word lie further right and cannot lower the result.
      break;
    }
  }
  return first;
}

// Keeps the non-empty constants in the order given.
std::vector<std::string> Masks(std::initializer_list<const char*> keys) {
  std::vector<std::string> masks;
  for (const char* key : keys)
    if (!ReplyConstant(key).empty()) masks.push_back(ReplyConstant(key));
  return masks;
}

}  // namespace

const std::vector<std::string>& ReplyConstantKeys() {
  // Built once, on the first call.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all(std::begin(kConstKeys), std::end(kConstKeys));
    all.insert(all.end(), std::begin(kAnswerKeys), std::end(kAnswerKeys));
    return all;
  }();
  return keys;
}

// Unknown keys get a reference to a shared empty string; for known keys the reference points into
// the map, and a later LoadReplyConstants overwrites that text in place.
const std::string& ReplyConstant(const std::string& key) {
  static const std::string empty;
  const auto it = Constants().find(key);
  return it == Constants().end() ? empty : it->second;
}

void InitReplyLabels() {
  // The padding is part of the label: ParseReplyLine compares with ==, so the label passed in must
  // carry exactly these blanks before the colon.
  ReplyLabels.RasVersion = "RAS version            :";
  ReplyLabels.OsVersion = "OvNOS version :";
  ReplyLabels.FirmwareVersion = "F/W version :";
  ReplyLabels.BootbaseVersion = "bootbase version       :";
  ReplyLabels.RomFileVersion = "RomFile Version        :";
  ReplyLabels.RomFileChecksum = "RomFile Checksum       :";
  ReplyLabels.FirmwareChecksum = "RAS F/W Checksum       :";
}

void LoadReplyConstants(TXMLDevice& database) {
  auto& constants = Constants();
  // Each key starts from a fresh empty text, so no text carries over from the key before; the
  // result of the lookup is not checked, and whatever text it leaves is stored.
  for (const char* key : kConstKeys) {
    std::string text;
    database.GetCommand("CONST", key, text);
    constants[key] = text;
  }
  for (const char* key : kAnswerKeys) {
    std::string text;
    database.GetCommand("CH_INTERNET_ANSWER", key, text);
    constants[key] = text;
  }
}

std::vector<std::string> GetDialFailureMasks() {
  return Masks({"CCHAP_login_to_remote_failed", "CIPCP_opened", "CCall_out_is_not_allowed",
                "Cremote_node_is_connecting", "CNo_iface_is_available", "CDial_no_answer",
                "CINFO_Call_Failed", "CLCP_stopped", "CLCP_opend"});
}

std::vector<std::string> GetModemStateMasks() { return Masks({"Cstate"}); }

std::vector<std::string> GetInetMasks() { return Masks({"Cinet"}); }

void ParseAdslState(TSetup& state, const std::string& value) {
  // Only the first two characters count. The digits are tried in the order 0, 5, 1, 2, 3, 4 and
  // the first one present wins, so "35" gives 5 and "10" gives 0; with none of them, an empty
  // value included, the state is 0.
  const std::string head = value.substr(0, 2);
  state.AdslState = 0;
  for (char digit : {'0', '5', '1', '2', '3', '4'})
    if (head.find(digit) != std::string::npos) {
      state.AdslState = digit - '0';
      return;
    }
}

// "PSK" inside "WPAPSK" is skipped because a letter precedes it, which is why the longer word is
// listed as well.
const std::vector<std::string>& SecretReplyLabels() {
  // "ASCII" labels a WEP key on its own ("1 ASCII : abcde").
  static const std::vector<std::string> labels = {"PASSWORD",  "PASSWD", "PASSPHRASE", "PWD",
                                                  "PSK",       "WPAPSK", "KEY",        "SECRET",
                                                  "COMMUNITY", "PIN",    "ASCII"};
  return labels;
}

namespace {

// Calls lineDone(line, valueStart) for each line of the reply (lines end at CR or LF), and
// ends(lineEnd) with the line ends after it; valueStart is npos on a line without a secret.
template <typename Line, typename Ends>
void ForEachReplyLine(const std::string& reply, Line lineDone, Ends ends) {
  // Line ends are grouped: "a\r\n\r\nb" gives the lines "a" and "b" with the single end
  // "\r\n\r\n", so blank lines never reach lineDone. A reply that starts with a line end yields an
  // empty first line, and a last line without an end gets an empty end.
  for (std::size_t start = 0; start < reply.size();) {
    const std::size_t end = std::min(reply.find_first_of("\r\n", start), reply.size());
    const std::string_view line = std::string_view(reply).substr(start, end - start);
    lineDone(line, SecretValueStart(line));
    const std::size_t next = std::min(reply.find_first_not_of("\r\n", end), reply.size());
    ends(std::string_view(reply).substr(end, next - end));
    start = next;
  }
}

}  // namespace

std::string MaskSecretValues(const std::string& reply) {
  std::string masked;
  masked.reserve(reply.size());
  ForEachReplyLine(
      reply,
      [&masked](std::string_view line, std::size_t value) {
        // A value start equal to the line length, with the separator at the end, leaves the line
        // as it is.
        if (value < line.size()) {
          masked.append(line.substr(0, value));
          // Everything from the value start to the end of the line, trailing blanks included,
          // becomes the mask.
          masked.append(kMaskedValue);
        } else {
          masked.append(line);
        }
      },
      [&masked](std::string_view ends) { masked.append(ends); });
  return masked;
}

std::vector<std::string> SecretValues(const std::string& reply) {
  std::vector<std::string> values;
  ForEachReplyLine(
      reply,
      [&values](std::string_view line, std::size_t value) {
        if (value >= line.size()) return;
        std::string_view text = line.substr(value);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        if (!text.empty()) values.emplace_back(text);
      },
      [](std::string_view) {});
  return values;
}

void ParseReplyLine(TSetup& state, const std::string& label, const std::string& value) {
  // The log runs before the empty-label check, so every call is logged; joining label and value
  // with ":=" lets a label such as "PPP password" mask the value that follows it.
  WriteLogLine(QString::fromStdString(MaskSecretValues(label + " := " + value)));
  if (label.empty()) return;
  // The table is rebuilt from the current texts on each call and scanned in order.
  for (const auto& [text, effect] : Table())
    if (text == label) {
      effect(state, value);
      return;
    }
}
