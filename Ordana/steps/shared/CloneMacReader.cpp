/*
 * Reads a router's cloned WAN MAC. ReadCloneMac sends the model's query and passes the reply to
 * CloneMacValue, which cuts out the text after the model's label on its line. That text is
 * accepted only when IsMacText finds twelve hex digits in one of the usual groupings. Refusals
 * carry a reason, and any device text quoted in that reason goes through Shown first. IsZeroMac is
 * separate: it tells whether an accepted value clones nothing.
 */
#include "Ordana/steps/shared/CloneMacReader.h"

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/DeviceContext.h"
#include "Platform/net/ConsoleText.h"

#include <algorithm>
#include <cctype>

namespace clonemac {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Twelve digits in groups of `group`, the groups joined by `separator`.
bool IsGrouped(const std::string& text, std::size_t group, char separator) {
  // Group 2 gives 6 groups and 17 characters, and group 4 gives 3 groups and 14. Group 12 gives
  // one group of 12 characters with no separator place, so the '\0' separator is never compared.
  const std::size_t groups = 12 / group;
  if (text.size() != 12 + groups - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Separator places fall on every (group+1)-th character: for group 2 these are indexes 2, 5,
    // 8, 11 and 14.
    const bool separatorPlace = (i + 1) % (group + 1) == 0;
    if (separatorPlace ? text[i] != separator : !IsHex(text[i])) return false;
  }
  return true;
}

// The text for the log: a device's line may hold anything, the log takes it shortened and
// without control characters.
std::string Shown(const std::string& text) {
  // A control character hides the whole text, so terminal codes cannot reach the log. Otherwise at
  // most 64 characters are shown, in quotes.
  if (platform::net::HasControlCharacter(text)) return "a text with control characters";
  constexpr std::size_t kMost = 64;
  return '"' + (text.size() > kMost ? text.substr(0, kMost) + "..." : text) + '"';
}

}  // namespace

bool IsZeroMac(const std::string& mac) {
  std::string digits = mac;
  // Separators are only removed, not checked, so "00-00-00-00-00-00", "0000.0000.0000" and mixed
  // separators all count as zero.
  digits.erase(std::remove_if(digits.begin(), digits.end(),
                              [](char c) { return c == '-' || c == ':' || c == '.'; }),
               digits.end());
  return digits == "000000000000";
}

bool IsMacText(const std::string& text) {
  return IsGrouped(text, 12, '\0') || IsGrouped(text, 2, '-') || IsGrouped(text, 2, ':') ||
         IsGrouped(text, 4, '.');
}

std::optional<std::string> CloneMacValue(const std::string& reply, const std::string& label,
                                         std::string* whyNot) {
  const auto refuse = [whyNot](std::string why) -> std::optional<std::string> {
    if (whyNot) *whyNot = std::move(why);
    return std::nullopt;
  };
  if (label.empty()) return refuse("the model names no label for the clone MAC");
  // Only the first occurrence of the label is read.
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return refuse("the reply has no \"" + label + "\"");
  // Only spaces and tabs are skipped. A line break right after the label leaves begin on it, so
  // the value comes out empty.
  std::size_t begin = at + label.size();
  while (begin < reply.size() && IsBlank(reply[begin])) ++begin;
  const std::size_t end = reply.find_first_of("\r\n", begin);
  // With no CR or LF after the value the reply may be cut mid-line, so the value is refused rather
  // than taken whole.
  if (end == std::string::npos) return refuse("the reply ends before its line does");
  // Trailing blanks are trimmed back from the line end and never past begin.
  std::size_t last = end;
  while (last > begin && IsBlank(reply[last - 1])) --last;
  std::string value = reply.substr(begin, last - begin);
  if (value.empty()) return refuse("nothing follows \"" + label + "\"");
  // IsMacText needs an exact form, so a remark after the MAC makes the whole value fail.
  if (!IsMacText(value)) return refuse(Shown(value) + " is not a MAC of twelve digits");
  return value;
}

std::optional<std::string> ReadCloneMac(BlockingConsole& session, const DeviceContext& devices,
                                        const std::function<void(const std::string&)>& log) {
  const std::string command = devices.ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("");
  if (command.empty()) return std::nullopt;
  // A missing label becomes empty, and CloneMacValue then refuses with a reason that gets logged.
  // A missing command returns before anything is sent or logged.
  const std::string label = devices.ModelCommand("WAN_CLONE", "WAN_CLONE_ANSWER").value_or("");
  std::string reply;
  session.Send(command + " ?", reply);
  // The reply is cleared between the sends so that nothing of the first answer is parsed.
  reply.clear();
  session.Send(command + " ?", reply);
  std::string whyNot;
  std::optional<std::string> mac = CloneMacValue(reply, label, &whyNot);
  if (!mac && log) log("The clone MAC reply is taken as no MAC: " + whyNot);
  return mac;
}

}  // namespace clonemac
