#pragma once
// The readers of the devices' port-forwarding listings: a NAT server set, the application list,
// the LAN_NAT table, the NAT server table and the firewall rule set. Qt-free; each works by
// offsets into the reply (one pass, no copy of the rest), stops at its capacity, and skips a
// line it cannot read with a log line rather than failing the whole listing, handing the line to
// the caller's unread rows: a write clears these tables, so a row not read must not go unseen.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Ordana/steps/portforwarding/TService.h"

namespace portforwarding {

using ReplyLog = std::function<void(const std::string&)>;

// Takes each row of a listing that a reader cannot read, as the device listed it.
using UnreadRow = std::function<void(std::string_view row)>;

// The rows of the device's tables a reading could not read (a row in a form the readers do not
// know: a newer firmware's extra column, a value that does not parse). The write clears those
// tables before it writes what was read, so a row kept here counts as not read, as the rows past
// a reader's cap do: nothing may be written while one is kept. A row met by two readers (the NAT
// table gives both services and rules) is kept once.
class UnreadRows {
 public:
  // Rows kept as text; those past them are counted only.
  static constexpr std::size_t kKept = 20;

  void Clear() {
    rows_.clear();
    more_ = 0;
  }
  // Keeps the row, its blanks and line end at both ends dropped.
  void Add(std::string_view row);
  void AddAll(const UnreadRows& other);
  bool Empty() const { return rows_.empty() && more_ == 0; }
  int Count() const { return static_cast<int>(rows_.size()) + more_; }
  const std::vector<std::string>& Rows() const { return rows_; }
  // A sink for the readers that adds to these rows.
  UnreadRow Sink() {
    return [this](std::string_view row) { Add(row); };
  }

 private:
  std::vector<std::string> rows_;
  int more_ = 0;
};

// Entries a listing holds at most; what comes after is not read.
inline constexpr int kNatSetCapacity = 11;   // active entries of a NAT server set
inline constexpr int kAppListCapacity = 10;  // the application list
inline constexpr int kLanNatCapacity = 20;   // the LAN_NAT table

// One entry of a NAT server set.
struct RNAT {
  int32_t Set = 1;
  int32_t Entry = 0;
  std::string Name;
  int32_t Default = 0;  // 1: the set's default entry (ports 0)
  int32_t FirstPort = 0;
  int32_t LastPort = 0;
  std::string ServerIp;
  std::string Protocol;  // the device's word: "TCP", "UDP", "ALL" ...
};

// One entry of the application list or of the LAN_NAT table.
struct RNAT2 {
  int32_t Entry = 0;
  std::string Name;
  std::string HostIp;
  int32_t FirstPort = 0;
  int32_t LastPort = 0;
};

// One row of the NAT server table.
struct NatTableRow {
  std::string ServerIp;
  std::string Protocol;
  int32_t FirstPort = 0;
  int32_t LastPort = 0;
};

// One block of the firewall rule set: the destination as the device shows it.
struct FirewallBlock {
  struct Range {
    int32_t first = 0, last = 0;
  };
  std::optional<Range> portRange;         // "destination port range(s):", "a" or "a-b"
  std::optional<Range> portNumber;        // "destination port number(s):", "a" or "a,b"
  std::optional<std::string> customName;  // "Custom dest. TCP/UDP port name:"
  // The block as listed, its number and its "label: value" lines joined by "; ": how it is named
  // where it makes no rule.
  std::string shown;
};

// The active entries of NAT server set 1 (the listing of "ip nat server disp 1"); none without
// the "Server Set: 1" marker or its "---" rule.
std::vector<RNAT> ParseNatSet(std::string_view reply, const ReplyLog& log,
                              const UnreadRow& unread = {});
// The application an entry of a NAT server set names: a custom service of the entry's name,
// ports and protocol word (holding "TCP": TCP, else "UDP": UDP, else "ALL": both, else other).
// None for the set's default entry and for the reserved one, which name no application.
std::optional<TService> NatSetService(const RNAT& entry);

// The entries marked "Yes" of the application list; extraColumn: the model shows one more
// 8-character column before the name.
std::vector<RNAT2> ParseAppList(std::string_view reply, bool extraColumn, const ReplyLog& log,
                                const UnreadRow& unread = {});
// The rows of the LAN_NAT table, named by their order ("1", "2", ...).
std::vector<RNAT2> ParseLanNat(std::string_view reply, const ReplyLog& log,
                               const UnreadRow& unread = {});
// The rows of the NAT server table.
std::vector<NatTableRow> ParseNatTable(std::string_view reply, const ReplyLog& log,
                                       const UnreadRow& unread = {});
// The blocks of the firewall rule set, each after "ACL rule number:". Whether a block makes a
// rule is the rule reader's to say (a service must be found for it), so a block is never unread
// here: the reader hands on the text of one that makes none.
std::vector<FirewallBlock> ParseFirewallSet(std::string_view reply, const ReplyLog& log);

}  // namespace portforwarding
