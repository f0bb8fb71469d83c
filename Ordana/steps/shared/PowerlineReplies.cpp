#include "Ordana/steps/shared/PowerlineReplies.h"

namespace powerline {

namespace {

// The offset of the line after the one pos is in: past its carriage return (or line feed) and
// the one character after a carriage return when that is a line feed; the reply's end when
// pos is in the last line.
std::size_t NextLine(std::string_view reply, std::size_t pos) {
  const std::size_t end = reply.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) return reply.size();
  if (reply[end] == '\r' && end + 1 < reply.size() && reply[end + 1] == '\n') return end + 2;
  return end + 1;
}

std::size_t LineEnd(std::string_view reply, std::size_t pos) {
  const std::size_t end = reply.find_first_of("\r\n", pos);
  return end == std::string_view::npos ? reply.size() : end;
}

}  // namespace

Listing ParseAdapterList(std::string_view reply, std::vector<std::string>& list, BareRow bareRow) {
  list.clear();
  if (reply.find(kListOff) != std::string_view::npos) return Listing::Off;
  const std::size_t rule = reply.find(kTableRule);
  const Listing shape = rule == std::string_view::npos ? Listing::NoRule : Listing::Table;
  std::size_t pos = NextLine(reply, shape == Listing::Table ? rule : 0);
  // The rows go on while a ":" is left anywhere in the rest of the reply.
  const std::size_t lastColon = reply.rfind(':');
  while (pos < reply.size() && lastColon != std::string_view::npos && lastColon >= pos) {
    const std::string_view row = reply.substr(pos, LineEnd(reply, pos) - pos);
    pos = NextLine(reply, pos);
    // An empty line is no row: a reply padded with line feeds gives no empty addresses.
    if (row.empty()) continue;
    const std::size_t blank = row.find(' ');
    if (blank != std::string_view::npos)
      list.emplace_back(row.substr(0, blank));
    else
      list.emplace_back(bareRow == BareRow::Whole ? row : std::string_view{});
  }
  return shape;
}

std::optional<std::string> ParseNmkReply(std::string_view reply) {
  const std::size_t marker = reply.find(kNmkMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::size_t from = marker + kNmkMarker.size();
  return std::string(reply.substr(from, LineEnd(reply, from) - from));
}

}  // namespace powerline
