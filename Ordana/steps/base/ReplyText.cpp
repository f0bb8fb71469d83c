#include "Ordana/steps/base/ReplyText.h"

namespace replytext {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<std::string> ValueAfter(const std::string& reply, const std::string& label,
                                      LineEnd lineEnd) {
  const auto at = reply.find(label);
  if (at == std::string::npos) return std::nullopt;
  const auto start = at + label.size();
  // A value ends with its line, whichever line end the device uses.
  const auto end = reply.find_first_of("\r\n", start);
  if (end == std::string::npos && lineEnd == LineEnd::Required) return std::string();
  return Trimmed(reply.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

bool Holds(const std::string& reply, const std::string& marker) {
  return !marker.empty() && reply.find(marker) != std::string::npos;
}

}  // namespace replytext
