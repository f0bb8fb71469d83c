/*
 * Finds labelled values and markers in console replies by plain substring search, cutting a value
 * at its line end and trimming it.
 */
#include "Ordana/steps/base/ReplyText.h"

#include <utility>

namespace replytext {

std::string Trimmed(const std::string& text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  // The length runs from the first to the last kept character: "  V3.40 " gives first 2, last 6,
  // length 5, so "V3.40".
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::string> ValueAfter(const std::string& reply, const std::string& label,
                                      LineEnd lineEnd) {
  const auto at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + label.size();
  // A value ends with its line, whichever line end the device uses.
  const auto end = reply.find_first_of("\r\n", start);
  // An empty string, not nullopt, so the label counts as found while TakeValue still treats the
  // value as absent.
  if (end == std::string::npos && lineEnd == LineEnd::Required) return std::string();
  return Trimmed(reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool TakeValue(const std::string& reply, const std::string& label, LineEnd lineEnd,
               std::string& field) {
  // Without this check an empty label would match at position 0 and take the reply's first line as
  // the value.
  if (label.empty()) return false;
  std::optional<std::string> value = ValueAfter(reply, label, lineEnd);
  if (!value || value->empty()) return false;
  field = std::move(*value);
  return true;
}

bool Holds(const std::string& reply, const std::string& marker) {
  return !marker.empty() && reply.find(marker) != std::string::npos;
}

}  // namespace replytext
