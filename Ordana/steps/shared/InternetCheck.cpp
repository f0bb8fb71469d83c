/*
 * Reads router console replies for the Ethernet Internet checks and turns them into WAN states,
 * ping results and a verdict on where a connection breaks. The state polls query through functions
 * the caller supplies, classify each reply with StateOf against the six markers and record entries
 * in a history the caller owns, which SettledState and HistoryText read later. Every bound is
 * measured by TimeBound on the step's IStepWaits clock, and the Pause callbacks let a stop end a
 * poll between queries. VerdictOrStop asks its PingChecks one at a time in a fixed order, so later
 * checks run only when earlier ones leave the answer open.
 */
#include "Ordana/steps/shared/InternetCheck.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <exception>
#include <regex>

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/Ipv4Address.h"

namespace internetcheck {

namespace {

// With a history of 0,3,3,4,2,2,4 only 3,4,2,2,4 is counted, so 2 and 4 tie at two and 2 is
// returned.
constexpr std::size_t kCountedEntries = 5;

}  // namespace

bool HasMarker(const std::string& reply, const std::string& marker) {
  return !marker.empty() && reply.find(marker) != std::string::npos;
}

int ClassifyStateReply(const std::string& reply, const StateMarkers& markers,
                       std::vector<int>& history) {
  const int entry = StateOf(reply, markers);
  history.push_back(entry);
  return entry;
}

int SettledState(const std::vector<int>& history) {
  if (history.empty()) return 0;
  // A last entry of 1 or 5 decides outright, however the earlier entries are spread.
  if (history.back() == 1 || history.back() == 5) return history.back();
  std::array<int, kStateCount> counts{};
  const std::size_t first = history.size() > kCountedEntries ? history.size() - kCountedEntries : 0;
  for (std::size_t i = first; i < history.size(); ++i)
    if (history[i] >= 0 && history[i] < kStateCount) ++counts[static_cast<std::size_t>(history[i])];
  // max_element keeps the first of equal counts: the lower state.
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

bool LinkUp(const std::string& reply, LinkSuccess linkSuccess) {
  // Built once, on the first call, and reused for every later reply.
  static const std::regex kMarker("LinkSt( {9}| \t\t)= {10}[4-7]");
  // The "Link Success" wording is taken only when the caller passes Counts; otherwise the pattern
  // alone decides.
  if (linkSuccess == LinkSuccess::Counts && reply.find("Link Success") != std::string::npos)
    return true;
  return std::regex_search(reply, kMarker);
}

namespace {

// The line after the mode line (NextLineAfterMode), empty while it holds no entry yet; nullopt
// when the reply shows no such line (none came, or it holds no " mode:" with a line after it).
std::optional<std::string> ModeLine(const std::string& reply) {
  // Only the first " mode:" in the reply is used.
  const std::size_t mode = reply.find(" mode:");
  if (mode == std::string::npos) return std::nullopt;
  // A line ends at a CR or an LF; a CR LF pair is one end.
  const std::size_t lineEnd = reply.find_first_of("\r\n", mode);
  if (lineEnd == std::string::npos) return std::nullopt;
  const std::size_t from = reply.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
  const std::size_t end = reply.find_first_of("\r\n", from);
  // An unterminated line runs to the reply's end; "x mode:\r\n-3-1\r\n" gives "-3-1".
  return reply.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

}  // namespace

std::string NextLineAfterMode(const std::string& reply) { return ModeLine(reply).value_or(""); }

std::optional<int> StatePoll::Missed() {
  // Counted against the same kMaxPolls as answered polls, so missed and answered polls share one
  // budget.
  ++polls_;
  if (polls_ >= kMaxPolls) return 3;
  return std::nullopt;
}

ModeLinePoll::ModeLinePoll(const std::string& firstReply) {
  const std::optional<std::string> line = ModeLine(firstReply);
  started_ = line.has_value();
  // The first line's length marks where new entries begin: a first line "-3" sets from_ to 2.
  if (line) from_ = line->size();
}

std::optional<int> ModeLinePoll::Take(const std::string& reply) {
  ++polls_;
  const std::optional<std::string> shown = ModeLine(reply);
  const std::string line = shown.value_or("");
  // A first reading that showed no line (unanswered) marked no start: the first poll that shows
  // it does, so that entries from before the check decide nothing.
  if (!started_ && shown) {
    started_ = true;
    from_ = line.size();
  }
  // A shorter line (the router started it again) is read from its own end on.
  from_ = std::min(from_, line.size());
  // From the From-th character on (counted from 1), so the last entry seen is read again.
  const std::string fresh = line.substr(from_ > 0 ? from_ - 1 : 0);
  // From a start of "-3", a reply "-3-1" gives fresh "3-1" and tail "-1" (streak 1), and "-3-1-1"
  // gives tail "-1" again, so 1 is returned; a following "-3" would reset the streak.
  const std::string tail = fresh.size() > 2 ? fresh.substr(fresh.size() - 2) : fresh;
  if (tail.find('1') != std::string::npos) {
    if (++streak_ >= 2) return 1;
  } else {
    streak_ = 0;
    // The refusal counts "-5" across everything since the start: fresh "3-5-5" holds it twice.
    if (wan::CountOccurrences(fresh, "-5") >= 2) return 5;
  }
  // Reached only when this reply decided nothing.
  if (polls_ >= kMaxPolls) return 3;
  return std::nullopt;
}

bool PlainHost(const std::string& host) {
  // Only letters, digits, "-" and "." pass, so a host can never add a blank, a second word or a
  // control character to the console line.
  return !host.empty() && host.size() <= 253 && host.front() != '-' &&
         std::all_of(host.begin(), host.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.';
         });
}

bool PingPacketsBack(const std::string& reply) {
  // This text decides "no answer" even when a count follows it.
  if (reply.find("Network is unreachable") != std::string::npos) return false;
  const std::size_t words = reply.find(" packets received");
  if (words == std::string::npos) return false;
  std::size_t start = words;
  while (start > 0 && std::isdigit(static_cast<unsigned char>(reply[start - 1])) != 0) --start;
  // No digit before the words means no count could be read, which counts as no answer.
  if (start == words) return false;
  // Finds a non-zero digit inside the count: for "00" the first non-"0" is the blank at words,
  // which is not below it, so false.
  return reply.find_first_not_of('0', start) < words;
}

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = text.find_first_not_of(" \t");
  while (start != std::string::npos) {
    const std::size_t end = text.find_first_of(" \t", start);
    words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    start = text.find_first_not_of(" \t", end);
  }
  return words;
}

bool Digits(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

bool PingShowsAnswer(const std::string& reply, const std::string& answered) {
  // An empty answered never matches, so such a reply never counts as an answer.
  const std::size_t at = answered.empty() ? std::string::npos : reply.find(answered);
  if (at == std::string::npos) return false;
  const std::size_t lineStart = reply.find_last_of("\r\n", at);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const std::size_t lineEnd = reply.find_first_of("\r\n", at);
  const std::vector<std::string> header =
      Words(reply.substr(from, lineEnd == std::string::npos ? lineEnd : lineEnd - from));
  const std::vector<std::string> heading = Words(answered);
  if (heading.empty()) return true;
  // The column of answered's first word in its line: a line "sent rcvd rate" with answered "rcvd
  // rate" gives column 1.
  const std::size_t column = static_cast<std::size_t>(
      std::find(header.begin(), header.end(), heading.front()) - header.begin());
  bool rows = false;
  std::size_t next = lineEnd;
  while (next != std::string::npos) {
    const std::size_t start = next + 1;
    next = reply.find_first_of("\r\n", start);
    const std::vector<std::string> row =
        Words(reply.substr(start, next == std::string::npos ? next : next - start));
    // Only lines wholly of numbers and long enough to reach the column count as rows; a prompt or
    // a text line is passed over.
    if (row.size() <= column || !std::all_of(row.begin(), row.end(), Digits)) continue;
    rows = true;
    // A count other than all zeros answers: in column 1, "10 0 0" reads "0" and "5 5 100" reads
    // "5".
    if (row[column].find_first_not_of('0') != std::string::npos) return true;
  }
  // Rows that all counted zero mean nothing answered; with no rows the text's presence alone is
  // the answer.
  return !rows;
}

std::function<bool(const std::string&)> PingAnswerTaken(const std::string& answered) {
  return [answered](const std::string& reply) { return PingShowsAnswer(reply, answered); };
}

std::vector<std::string> DevicePingLines(const std::string& homeSite, const std::string& queryHost,
                                         int count) {
  std::vector<std::string> hosts;
  // The maker's host goes first, so with both hosts plain and count 3 the lines ping home, query,
  // home.
  for (const std::string& target : {homeSite, queryHost}) {
    const std::string host = UrlHost(target);
    if (PlainHost(host)) hosts.push_back(host);
  }
  std::vector<std::string> lines;
  // Without a usable host no line is made, which also keeps the modulo below from dividing by
  // zero.
  if (hosts.empty()) return lines;
  for (std::size_t ping = 0; ping < static_cast<std::size_t>(count); ++ping)
    lines.push_back("ip ping " + hosts[ping % hosts.size()]);
  return lines;
}

std::string PingVerdict(int state, bool ethernet, bool manual, const PingChecks& checks,
                        const VerdictNames& names) {
  return VerdictOrStop(state, ethernet, manual, checks, names).outcome;
}

Verdict VerdictOrStop(int state, bool ethernet, bool manual, const PingChecks& checks,
                      const VerdictNames& names) {
  // Paired, "STATUS_4" becomes "STATUS_4M" for a manual set-up and "STATUS_4A" otherwise;
  // unpaired, the plain name is used.
  const auto paired = [&names, manual](const std::string& outcome, const std::string& plain) {
    return Verdict{names.paired ? outcome + (manual ? "M" : "A") : plain};
  };
  // An unset stopped never stops the verdict.
  const auto stopped = [&checks] { return checks.stopped && checks.stopped(); };
  // Asked first, before any stop and whatever the state.
  if (checks.pcByName()) return {"InternetConnectionSuccess"};
  if (stopped()) return {{}, VerdictStop::PcPings};
  if (state == 3) return paired("STATUS_4", "STATUS_4");
  if (checks.pcByAddress()) {
    if (stopped()) return {{}, VerdictStop::RouterPings};
    // The router's own pings are asked only when the PC reaches the Internet by address.
    return {checks.deviceByName() ? names.routerReached : names.routerUnreached};
  }
  if (stopped()) return {{}, VerdictStop::PcPings};
  const std::string address = checks.wanAddress();
  if (stopped()) return {{}, VerdictStop::WanAddress};
  if (address == "-") return {names.noWanAddress};
  // The PC reaching the router's WAN address points to the provider side; the outcome depends on
  // ethernet.
  if (checks.pcPingsWan(address))
    return ethernet ? paired("PING_ERROR_", "PING_ERROR") : Verdict{"PING_ERROR_PROVIDER"};
  return {ethernet ? "PING_ERROR_DHCP_CLIENT" : "PING_ERROR_ORVEK"};
}

TimeBound::TimeBound(IStepWaits& waits, int milliseconds)
    : waits_(waits), end_(waits.Now().addMSecs(milliseconds)) {}

bool TimeBound::Open() const { return waits_.Now() < end_; }

int StateOf(const std::string& reply, const StateMarkers& markers) {
  for (int state = 0; state < kStateCount; ++state)
    if (HasMarker(reply, markers[static_cast<std::size_t>(state)])) return state;
  return 0;
}

std::optional<int> PollWanState(IStepWaits& waits, const StateMarkers& markers,
                                const StateQuery& query, const Pause& pause,
                                std::vector<int>& history, Repeats repeats) {
  // Reset to a single 0, so a first reply of state 0 is dropped under Repeats::Dropped but kept
  // under SecondEntryKept.
  history.assign(1, 0);
  const auto seen = [&history](int state) {
    return std::count(history.begin(), history.end(), state);
  };
  const TimeBound bound(waits, kPollBoundMs);
  for (int polls = 1; polls <= kMaxPolls; ++polls) {
    // The pause comes before each query, so the first query is sent only after kPollWaitMs.
    if (!pause(kPollWaitMs)) return std::nullopt;
    const std::optional<std::string> reply = query();
    // An unanswered query ends the poll at once with 0, leaving the history as it stands.
    if (!reply) return 0;
    const int state = StateOf(*reply, markers);
    const bool repeatKept = repeats == Repeats::SecondEntryKept && history.size() == 1;
    // Under Dropped, replies 0,3,3,1 leave the history 0,3,1.
    if (state != history.back() || repeatKept) history.push_back(state);
    if (seen(1) > 0) return 1;
    // Because equal neighbours are dropped, two 5s under Dropped mean 5 came back after another
    // state, as in 0,5,3,5.
    if (seen(5) >= 2) return 5;
    // Tested after the query, so the last poll may end past the bound.
    if (!bound.Open()) break;
  }
  // The loop ended undecided: the first of 3, 4, 2 found anywhere in the history wins, so 0,2,4
  // gives 4.
  for (int state : {3, 4, 2})
    if (seen(state) > 0) return state;
  return 0;
}

bool PollUntilSettled(IStepWaits& waits, int boundMs, int waitMs, const StateMarkers& markers,
                      const std::function<std::string()>& query, const Pause& pause,
                      std::vector<int>& history) {
  const TimeBound bound(waits, boundMs);
  std::string reply = query();
  // STATUS_5 replies before the first other one go unrecorded.
  while (HasMarker(reply, markers[5]) && bound.Open()) {
    if (!pause(waitMs)) return false;
    reply = query();
  }
  // Records the first reply without STATUS_5, or the last STATUS_5 reply when the bound ran out,
  // in which case the loop below does not run.
  ClassifyStateReply(reply, markers, history);
  while (!HasMarker(reply, markers[1]) && !HasMarker(reply, markers[5]) && bound.Open()) {
    if (!pause(waitMs)) return false;
    reply = query();
    ClassifyStateReply(reply, markers, history);
  }
  // Also true when the bound ran out unsettled; the history shows how far the state got.
  return true;
}

std::string UrlHost(const std::string& url) {
  const QString text = QString::fromStdString(url).trimmed();
  if (text.isEmpty()) return {};
  // A missing scheme is added so that a bare "portal.example" parses as a host rather than a path.
  const QUrl parsed(text.contains("://") ? text : "http://" + text, QUrl::StrictMode);
  if (!parsed.isValid()) return {};
  const QString host = parsed.host();
  QHostAddress address;
  // A bracketed IPv6 address is no host the IPv4 ping can reach.
  if (address.setAddress(host) && address.protocol() != QAbstractSocket::IPv4Protocol) return {};
  return host.toStdString();
}

bool CheckInternetFromPc(StepServices& services) {
  Reachability reach(
      ReachabilityTargets::FromSetup(*services.setup),
      [&services](int ms) {
        // A stop skips the wait, and the resolve and ping callbacks then report failure, so the
        // check winds down without further network work.
        if (!StopRequested(services)) services.waits->Wait(ms);
      },
      [&services](const std::string& name, std::string& address) {
        return !StopRequested(services) && ResolveHost(name, address);
      },
      [&services](const std::string& address) {
        return !StopRequested(services) && PingAddress(address);
      });
  return reach.CheckInternetByName();
}

void ReportUsage(StepServices& services, const TXMLProvider& providers, uint8_t kind,
                 bool success) {
  const TSetup& state = *services.setup;
  // Exceptions from building or posting the report are only logged, so a failed report never fails
  // the step.
  try {
    StatReport report(state);
    report.Providers = &providers;
    std::string file;
    report.BuildStatReport(kind, success, !state.ManualMode, file);
    report.PostStatReport(file, false);
  } catch (const std::exception& e) {
    services.writeLog(std::string("Usage report: ") + e.what());
  }
}

void ReportEthernetWan(StepServices& services, const TXMLProvider& providers, bool success) {
  ReportUsage(services, providers, StatReport::kEthernetWan, success);
}

std::string HistoryText(const std::vector<int>& history) {
  std::string text;
  for (int entry : history) text += std::to_string(entry);
  return text;
}

bool HostOrAddress(const std::string& text) {
  if (platform::net::Ipv4Address::Parse(text)) return true;
  // A name made only of digits and dots is a malformed address, not a name.
  if (text.empty() || text.size() > 253 ||
      text.find_first_not_of("0123456789.") == std::string::npos)
    return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string label =
        text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Each label is checked in turn: "a..b" fails on its empty label, "-x.com" on its leading
    // hyphen.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (const char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    // The last label passed, so the whole name is taken.
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

bool PcReachesByNameWithin(StepServices& services, int boundMs, int waitMs,
                           const std::function<void(const std::string&)>& log,
                           const std::function<bool(int)>& pause,
                           const std::function<bool()>& tryOnce) {
  // The bound starts before the first try, so the tries' own time counts against it.
  const TimeBound bound(*services.waits, boundMs);
  for (;;) {
    log("Begin URL ping from PC...");
    const bool reached = tryOnce();
    log("End .");
    if (reached) return true;
    // There is always at least one try; with boundMs 10000 and waitMs 3000, tries start at about
    // 0, 3, 6 and 9 seconds, and the wait after the last brings the clock past the bound.
    if (!pause(waitMs) || !bound.Open()) {
      log("Error URL ping from PC");
      return false;
    }
  }
}

}  // namespace internetcheck
