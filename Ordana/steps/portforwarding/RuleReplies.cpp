/*
 * Reads the devices' port-forwarding listings by walking string_view offsets into each reply.
 * Lines hands out a reply's lines without their line ends, and Words splits one line into
 * blank-separated words or fixed-width columns. A row a parser cannot read goes to SkipLog, which
 * passes every such row to the caller's UnreadRow sink but logs only the first few; UnreadRows
 * keeps each distinct row once. ParseLanNat and ParseNatTable share ForEachTableRow, which starts
 * below the "Port Range" header, while ParseFirewallSet splits the reply into "ACL rule number:"
 * blocks and picks their values by label.
 */
#include "Ordana/steps/portforwarding/RuleReplies.h"

#include <algorithm>
#include <cctype>

#include "Ordana/steps/portforwarding/RuleText.h"

namespace portforwarding {

namespace {

constexpr std::string_view kBlanks = " \t";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips blanks and carriage returns at both ends but never a '\n'; for example " 80-90\r" becomes
// "80-90".
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// A line's words one by one, blanks before each skipped.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}
  // After the blanks, the word ends at the next blank or at the line's end. Once the line is used
  // up this returns an empty view, which the parsers treat as a missing value: "  80 tcp" gives
  // "80", then "tcp", then "".
  std::string_view Next() {
    SkipBlanks();
    const std::size_t end = std::min(line_.find_first_of(kBlanks, at_), line_.size());
    const std::string_view word = line_.substr(at_, end - at_);
    at_ = end;
    return word;
  }
  void SkipBlanks() {
    while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
  }
  // The next count characters (fewer at the line's end).
  std::string_view Take(std::size_t count) {
    // substr clamps count to what is left, so at_ never moves past the line's end.
    const std::string_view taken = line_.substr(at_, count);
    at_ += taken.size();
    return taken;
  }
  // Steps over at most one c; the NAT set reader uses it to skip the single space before the
  // fixed-width name column.
  void SkipOne(char c) {
    if (at_ < line_.size() && line_[at_] == c) ++at_;
  }
  std::string_view Rest() const { return line_.substr(at_); }

 private:
  std::string_view line_;
  std::size_t at_ = 0;
};

// The lines of a reply from an offset, each without its line end.
class Lines {
 public:
  // The start is clamped to the text's size, so an offset past the end gives a reader that is
  // already done instead of throwing from substr.
  Lines(std::string_view text, std::size_t from) : text_(text), at_(std::min(from, text.size())) {}
  bool Done() const { return at_ >= text_.size(); }
  std::size_t At() const { return at_; }
  std::string_view Next() {
    const std::size_t end = std::min(text_.find('\n', at_), text_.size());
    std::string_view line = text_.substr(at_, end - at_);
    // A last line without '\n' leaves at_ at the end, and so does a reply ending in '\n'; in both
    // cases Done turns true and no empty extra line is produced.
    at_ = end < text_.size() ? end + 1 : end;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view text_;
  std::size_t at_;
};

// Each char goes to tolower as an unsigned char, because a negative char value is undefined for
// tolower.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Logs a line a reader skips, a garbage reply's first few only, and hands each on as unread.
class SkipLog {
 public:
  SkipLog(const ReplyLog& log, std::string_view what, const UnreadRow& unread)
      : log_(log), what_(what), unread_(unread) {}
  void operator()(std::string_view line) {
    if (unread_) unread_(line);
    if (!log_ || ++count_ > kLogged) return;
    if (count_ == kLogged) {
      log_(std::string(what_) + ": further lines that cannot be read are skipped unlogged");
      return;
    }
    log_(std::string(what_) + ": a line that cannot be read is skipped: \"" +
         std::string(Trimmed(line.substr(0, 200))) + "\"");
  }

 private:
  static constexpr int kLogged = 10;
  // The log, the sink and what_ are held by reference or view, so a SkipLog must not outlive its
  // arguments; each parser keeps its own as a local.
  const ReplyLog& log_;
  std::string_view what_;
  const UnreadRow& unread_;
  int count_ = 0;
};

void Capacity(const ReplyLog& log, std::string_view what, int capacity) {
  if (log)
    log(std::string(what) + ": more than " + std::to_string(capacity) +
        " entries; the rest is not read");
}

// The offset after the line that holds marker; npos without one.
std::size_t AfterLineHolding(std::string_view reply, std::string_view marker) {
  // For example, when the marker sits on the reply's last line with no '\n', this returns
  // reply.size(), so the Lines built on it starts out done.
  const std::size_t at = reply.find(marker);
  if (at == std::string_view::npos) return at;
  const std::size_t end = reply.find('\n', at);
  return end == std::string_view::npos ? reply.size() : end + 1;
}

// Fills entry from the first of its two lines; false when the line cannot be read.
bool ReadNatEntryLine(std::string_view line, RNAT& entry) {
  // The line reads as the entry number, one space, a 20-character name column taken by width (so a
  // name may hold blanks), then "default" or a port range, then the server IP. An empty IP fails
  // the line.
  Words words(line);
  int32_t number = 0;
  if (!ParsePort(words.Next(), number)) return false;
  entry.Entry = number;
  words.SkipOne(' ');
  entry.Name = std::string(Trimmed(words.Take(20)));
  const std::string_view ports = words.Next();
  if (EqualsIgnoringCase(ports, "default")) {
    entry.Default = 1;
    entry.FirstPort = entry.LastPort = 0;
  } else if (!ParsePortRange(ports, '-', entry.FirstPort, entry.LastPort)) {
    return false;
  }
  entry.ServerIp = std::string(words.Next());
  return !entry.ServerIp.empty();
}

}  // namespace

// Duplicates are checked only against the kept rows, so once kKept rows are held, a repeated new
// row is counted again each time it comes.
void UnreadRows::Add(std::string_view row) {
  const std::string text(Trimmed(row));
  if (std::find(rows_.begin(), rows_.end(), text) != rows_.end()) return;
  if (rows_.size() < kKept)
    rows_.push_back(text);
  else
    ++more_;
}

// The other list's kept rows go through Add, so they are deduplicated and capped here too; its
// counted-only rows add to more_ as they are.
void UnreadRows::AddAll(const UnreadRows& other) {
  for (const std::string& row : other.rows_) Add(row);
  more_ += other.more_;
}

std::vector<RNAT> ParseNatSet(std::string_view reply, const ReplyLog& log,
                              const UnreadRow& unread) {
  constexpr std::string_view kWhat = "NAT server set 1";
  std::vector<RNAT> entries;
  const std::size_t marker = reply.find("Server Set: 1");
  // The table starts at the first "---" rule after the marker, and Lines begins at that rule.
  const std::size_t rule =
      marker == std::string_view::npos ? marker : reply.find("---", marker + 1);
  if (rule == std::string_view::npos) {
    if (log) log(std::string(kWhat) + ": the listing has no \"Server Set: 1\" table");
    return entries;
  }
  Lines lines(reply, rule);
  lines.Next();  // the rest of the "---" rule
  SkipLog skipped(log, kWhat, unread);
  // Stops when fewer than 30 characters remain, or when the next 15 characters hold another
  // "Server Set:" header.
  while (reply.size() - lines.At() >= 30 &&
         reply.substr(lines.At(), 15).find("Server Set:") == std::string_view::npos) {
    const std::string_view first = lines.Next();
    if (Trimmed(first).empty()) continue;
    // Each entry spans two lines. The second line's first word is the state and its second word
    // the protocol; an entry that is not "YES" is dropped without going to the unread rows.
    const std::string_view second = lines.Next();
    Words state(second);
    if (!EqualsIgnoringCase(state.Next(), "YES")) continue;
    RNAT entry;
    if (!ReadNatEntryLine(first, entry)) {
      skipped(first);
      continue;
    }
    entry.Protocol = std::string(state.Next());
    // The cap is checked only once a readable active entry is in hand, so the 12th such entry logs
    // the limit and ends the reading.
    if (static_cast<int>(entries.size()) == kNatSetCapacity) {
      Capacity(log, kWhat, kNatSetCapacity);
      break;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<TService> NatSetService(const RNAT& entry) {
  if (entry.Default == 1 || entry.Name == "RR-Reserved") return std::nullopt;
  const std::string& word = entry.Protocol;
  // The order of the checks decides the result: a word holding "TCP" is Tcp even if it also holds
  // "UDP", "UDP" alone gives Udp, "ALL" gives TcpUdp, and any other word gives OtherProtocol.
  const uint8_t protocol = word.find("TCP") != std::string::npos   ? TService::Tcp
                           : word.find("UDP") != std::string::npos ? TService::Udp
                           : word.find("ALL") != std::string::npos ? TService::TcpUdp
                                                                   : TService::OtherProtocol;
  return TService{entry.Name, protocol, entry.FirstPort, entry.LastPort, TService::Custom};
}

std::vector<RNAT2> ParseAppList(std::string_view reply, bool extraColumn, const ReplyLog& log,
                                const UnreadRow& unread) {
  constexpr std::string_view kWhat = "Application list";
  constexpr std::string_view kRowEnd = "\r\r\n";
  std::vector<RNAT2> entries;
  SkipLog skipped(log, kWhat, unread);
  // Instead of walking the lines, this searches the whole reply for each number from 1 to the
  // capacity followed by six spaces and "Yes". A number that is not found is passed over without
  // being logged.
  for (int n = 1; n <= kAppListCapacity; ++n) {
    const std::string key = std::to_string(n) + "      Yes";
    const std::size_t at = reply.find(key);
    if (at == std::string_view::npos) continue;
    std::string_view rest = reply.substr(std::min(at + 11, reply.size()));
    auto skipBlanks = [&rest] {
      while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    };
    if (extraColumn) {
      skipBlanks();
      rest.remove_prefix(std::min<std::size_t>(8, rest.size()));
    }
    skipBlanks();
    // The name runs to the "\r\r\n" row end, which must come before the first '\n'; otherwise up
    // to 80 characters from the match go to the unread rows.
    const std::size_t nameEnd = rest.find(kRowEnd);
    const std::size_t lineEnd = std::min(rest.find('\n'), rest.size());
    if (nameEnd == std::string_view::npos || nameEnd > lineEnd) {
      skipped(reply.substr(at, std::min<std::size_t>(80, reply.size() - at)));
      continue;
    }
    RNAT2 entry;
    entry.Entry = n;
    entry.Name = std::string(Trimmed(rest.substr(0, nameEnd)));
    rest.remove_prefix(nameEnd + kRowEnd.size());
    // The line after the name holds the host IP and then the port range, which is trimmed before
    // it is parsed with '-'.
    const std::string_view hostLine = rest.substr(0, std::min(rest.find('\n'), rest.size()));
    Words words(hostLine);
    entry.HostIp = std::string(words.Next());
    if (entry.HostIp.empty() ||
        !ParsePortRange(Trimmed(words.Rest()), '-', entry.FirstPort, entry.LastPort)) {
      skipped(hostLine);
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// The rows of a table below its "Port Range" header, up to a line starting with "=": read (false
// skips the row, logged) until read says the table is full.
enum class Row { Taken, Skipped, Full };
// A line starting with "=" ends the table, and blank lines are skipped without being logged. A
// Full row ends the walk without going to the unread rows.
void ForEachTableRow(std::string_view reply, std::string_view what, const ReplyLog& log,
                     const UnreadRow& unread,
                     const std::function<Row(std::string_view line)>& read) {
  const std::size_t from = AfterLineHolding(reply, "Port Range");
  if (from == std::string_view::npos) {
    if (log) log(std::string(what) + ": the listing has no \"Port Range\" header");
    return;
  }
  Lines lines(reply, from);
  SkipLog skipped(log, what, unread);
  while (!lines.Done()) {
    const std::string_view line = lines.Next();
    if (!line.empty() && line.front() == '=') return;
    if (Trimmed(line).empty()) continue;
    const Row row = read(line);
    if (row == Row::Skipped) skipped(line);
    if (row == Row::Full) return;
  }
}

}  // namespace

std::vector<RNAT2> ParseLanNat(std::string_view reply, const ReplyLog& log,
                               const UnreadRow& unread) {
  constexpr std::string_view kWhat = "LAN_NAT table";
  std::vector<RNAT2> entries;
  ForEachTableRow(reply, kWhat, log, unread, [&](std::string_view line) {
    RNAT2 entry;
    Words words(line);
    // Drops the first 8 characters, takes the host IP, skips the next two words and reads the
    // range from the word after them. Take clamps, so a line of 8 characters or fewer is rejected
    // by the size check below.
    words.Take(8);
    entry.HostIp = std::string(words.Next());
    words.Next();
    words.Next();
    if (line.size() <= 8 || entry.HostIp.empty() ||
        !ParsePortRange(words.Next(), '-', entry.FirstPort, entry.LastPort))
      return Row::Skipped;
    // The cap is checked after a row has parsed, so the 21st readable row logs the limit and ends
    // the table.
    if (static_cast<int>(entries.size()) == kLanNatCapacity) {
      Capacity(log, kWhat, kLanNatCapacity);
      return Row::Full;
    }
    // Numbers come from the rows taken, so skipped rows leave no gap: if rows 1 and 2 are read and
    // row 3 is skipped, row 4 becomes entry 3, named "3".
    entry.Entry = static_cast<int32_t>(entries.size()) + 1;
    entry.Name = std::to_string(entry.Entry);
    entries.push_back(std::move(entry));
    return Row::Taken;
  });
  return entries;
}

std::vector<NatTableRow> ParseNatTable(std::string_view reply, const ReplyLog& log,
                                       const UnreadRow& unread) {
  std::vector<NatTableRow> rows;
  ForEachTableRow(reply, "NAT server table", log, unread, [&](std::string_view line) {
    NatTableRow row;
    // Fixed columns: the IP lies in characters 8 to 24 up to its first space, the protocol in 24
    // to 32, and the ports from 32 to the end. The clamps turn a short line into empty fields, so
    // it is skipped, and this table has no cap.
    const std::string_view ipColumn = line.substr(std::min<std::size_t>(8, line.size()), 16);
    row.ServerIp = std::string(ipColumn.substr(0, std::min(ipColumn.find(' '), ipColumn.size())));
    row.Protocol = std::string(Trimmed(line.substr(std::min<std::size_t>(24, line.size()), 8)));
    const std::string_view ports = Trimmed(line.substr(std::min<std::size_t>(32, line.size())));
    if (row.ServerIp.empty() || !ParsePortRange(ports, '-', row.FirstPort, row.LastPort))
      return Row::Skipped;
    rows.push_back(std::move(row));
    return Row::Taken;
  });
  return rows;
}

std::vector<FirewallBlock> ParseFirewallSet(std::string_view reply, const ReplyLog& log) {
  constexpr std::string_view kBlockStart = "ACL rule number:";
  constexpr std::size_t kShownMax = 200;
  std::vector<FirewallBlock> blocks;
  std::size_t at = reply.find(kBlockStart);
  if (at == std::string_view::npos && log)
    log("Firewall rule set 2: the listing holds no \"ACL rule number:\" block");
  while (at != std::string_view::npos) {
    // A block runs from just after its label to the next label or to the reply's end.
    const std::size_t next = reply.find(kBlockStart, at + kBlockStart.size());
    const std::string_view block = reply.substr(
        at + kBlockStart.size(),
        (next == std::string_view::npos ? reply.size() : next) - at - kBlockStart.size());
    // A value starts one character after its label's colon and ends at the line end.
    auto value = [&block](std::string_view label) -> std::optional<std::string_view> {
      const std::size_t found = block.find(label);
      if (found == std::string_view::npos) return std::nullopt;
      std::string_view rest = block.substr(std::min(found + label.size() + 1, block.size()));
      return Trimmed(rest.substr(0, std::min(rest.find('\n'), rest.size())));
    };
    FirewallBlock parsed;
    // The same range receives both values; the port numbers are split at ',' instead of '-'.
    FirewallBlock::Range range;
    if (const auto text = value("destination port range(s):"))
      if (ParsePortRange(*text, '-', range.first, range.last)) parsed.portRange = range;
    if (const auto text = value("destination port number(s):"))
      if (ParsePortRange(*text, ',', range.first, range.last)) parsed.portNumber = range;
    if (const auto text = value("Custom dest. TCP/UDP port name:"))
      if (!text->empty()) parsed.customName = std::string(*text);
    // Its lines are "label: value"; the prompt after the last block is none of them.
    Lines lines(block, 0);
    // shown starts with the label and the block's first line, its number. It then gains each later
    // line that holds a colon until it reaches 200 characters, so it may pass that length by one
    // line.
    parsed.shown = std::string(kBlockStart) + " " + std::string(Trimmed(lines.Next()));
    while (!lines.Done() && parsed.shown.size() < kShownMax) {
      const std::string_view line = Trimmed(lines.Next());
      if (line.find(':') != std::string_view::npos) parsed.shown += "; " + std::string(line);
    }
    blocks.push_back(std::move(parsed));
    at = next;
  }
  return blocks;
}

}  // namespace portforwarding
