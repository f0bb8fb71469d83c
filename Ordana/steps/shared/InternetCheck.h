#pragma once
// What the Internet checks of the Ethernet routers share: the history of the WAN protocol states
// the router reports and the state it settles on, time bounds on the step's own clock (the
// scaled one in tests), the check from the PC through the [REACH] targets, and the usage report.
//
// The router answers its state command with a text that holds one of six markers (the model
// database's CH_INTERNET_ANSWER/STATUS_0 .. STATUS_5); state 1 is a working connection, 5 one
// still being set up, the others name what stands in its way.

#include <QDateTime>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class IStepWaits;
class TSetup;
class TXMLProvider;
struct StepServices;

namespace internetcheck {

constexpr int kStateCount = 6;
using StateMarkers = std::array<std::string, kStateCount>;

// Whether the reply holds the marker; an empty marker never matches.
bool HasMarker(const std::string& reply, const std::string& marker);

// Appends one entry to the history: the number of the first marker, in the order STATUS_0 to
// STATUS_5, that the reply holds; 0 when it holds none (an error word of the session, say).
// Returns the entry.
int ClassifyStateReply(const std::string& reply, const StateMarkers& markers,
                       std::vector<int>& history);

// The state a history settles on: its last entry when that is 1 (working) or 5 (still being set
// up); otherwise the state counted most often among the last five entries, the lower state on a
// tie. 0 for an empty history.
int SettledState(const std::vector<int>& history);

// Whether a router's cable status shows the WAN link up: "LinkSt", nine blanks or a blank and two
// tabs, "=", ten blanks and a digit from 4 to 7. Some firmware says "Link Success" instead; the
// steps that take it say so.
enum class LinkSuccess { Ignored, Counts };
bool LinkUp(const std::string& reply, LinkSuccess linkSuccess = LinkSuccess::Ignored);

// The routers of the HQL line show their WAN protocol's progress as a line that grows by an entry
// ("-3", "-3-1", "-3-1-1") below the line holding " mode:". The line after the first CR LF behind
// " mode:", up to the next CR (or the reply's end); empty without " mode:" or a line after it.
std::string NextLineAfterMode(const std::string& reply);

// A poll of a router's WAN state line (InternetCheckAction::PollWanState), made from the first
// reading: what each reply, or a poll left unanswered, decides. 1 connected, 3 undecided, 5
// refused.
class StatePoll {
 public:
  static constexpr int kMaxPolls = 31;
  static constexpr int kPollWaitMs = 10000;
  virtual ~StatePoll() = default;
  // What the first reading decides already (none: the polls decide).
  virtual std::optional<int> First() const { return std::nullopt; }
  // One poll's reply; nullopt while it decides nothing and polls are left.
  virtual std::optional<int> Take(const std::string& reply) = 0;
  // A poll the router left unanswered: counted, nothing read; 3 once the polls ran out.
  std::optional<int> Missed();
  int Polls() const { return polls_; }

 protected:
  int polls_ = 0;
};

// The poll of that line: each reply's new entries, from the length of the first line on,
// decide. 1 (connected) when the last two characters of the new part hold a "1" in two polls in
// a row; 5 (refused) when the new part holds "-5" twice; 3 (undecided) after the last poll. A
// first reading that shows no line (left unanswered) marks no start: the first poll showing it
// does.
class ModeLinePoll : public StatePoll {
 public:
  explicit ModeLinePoll(const std::string& firstReply);
  std::optional<int> Take(const std::string& reply) override;

 private:
  std::size_t from_ = 0;
  bool started_ = false;
  int streak_ = 0;
};

// A host name or dotted address a console line can take as its last word.
bool PlainHost(const std::string& host);

// Whether a router's reply to "ip ping" shows the host answered: a count above zero right before
// " packets received" ("10 packets received" is ten, "0" or "00" none), and no "Network is
// unreachable". Read so by every step that pings from the R-720W's console.
bool PingPacketsBack(const std::string& reply);

// Whether a router's ping reply holding answered (the text a ping that ran shows: "rcvd  rate",
// "bytes from") counts an answer. Where the line holding it heads a table of counts (rows of
// numbers below it), a row must count more than zero in the column of answered's first word; a
// table whose rows all count none is a ping nothing answered. Without such rows the text alone
// decides.
bool PingShowsAnswer(const std::string& reply, const std::string& answered);
// That reading as a console list's test of the reply sought (SendPolicy::soughtTaken).
std::function<bool(const std::string&)> PingAnswerTaken(const std::string& answered);

// A router's pings by name, "ip ping " + host, count at most, alternating between the maker's host
// and the public one, the maker's first. A host that is no plain host name or address (it comes
// from the settings file) is left out; none when neither is one.
std::vector<std::string> DevicePingLines(const std::string& homeSite, const std::string& queryHost,
                                         int count);

// The checks a verdict on a failing connection asks, each only where its answer counts.
struct PingChecks {
  std::function<bool()> pcByName;                      // the PC reaches the Internet by name
  std::function<bool()> pcByAddress;                   // the PC reaches the Internet by address
  std::function<bool()> deviceByName;                  // the router pings hosts by name
  std::function<std::string()> wanAddress;             // the router's WAN address, "-" for none
  std::function<bool(const std::string&)> pcPingsWan;  // the PC reaches that address
  // Whether the step is to stop, asked after the PC's checks and the WAN address; unset: never.
  std::function<bool()> stopped;
};
// What a line's verdict names where the lines differ.
struct VerdictNames {
  // The router gives no WAN address ("-").
  std::string noWanAddress;
  // The PC reaches the Internet by address; the router's own pings answered, or not.
  std::string routerReached = "PING_ERROR_PC";
  std::string routerUnreached = "PING_ERROR_URL_DEVICE";
  // Whether STATUS_4 and PING_ERROR_ come in pairs, "M" for a manual set-up, "A" for one from the
  // provider database; unpaired they are "STATUS_4" and "PING_ERROR".
  bool paired = true;
};
// Where a connection breaks, from the WAN protocol state (1 connected, 3 undecided) and the
// checks: the PC by name, by address, the router by name, the PC to the router's WAN address.
std::string PingVerdict(int state, bool ethernet, bool manual, const PingChecks& checks,
                        const VerdictNames& names);
// Where a verdict ended once the step was to stop: after the PC's pings (by name, or by address
// unanswered), before the router's own pings, or after the router's WAN address was read.
enum class VerdictStop { None, PcPings, RouterPings, WanAddress };
struct Verdict {
  std::string outcome;  // empty when the verdict stopped
  VerdictStop stoppedAt = VerdictStop::None;
};
// That verdict, asking no further check once checks.stopped says so. The PC reaching the
// Internet by name decides before any stop.
Verdict VerdictOrStop(int state, bool ethernet, bool manual, const PingChecks& checks,
                      const VerdictNames& names);

// A time bound on the step's clock, from the moment it is made.
class TimeBound {
 public:
  TimeBound(IStepWaits& waits, int milliseconds);
  // Less than the bound has passed. Tested before each try, so the last try may end after it.
  bool Open() const;

 private:
  IStepWaits& waits_;
  QDateTime end_;
};

// The state of one reply: the number of the first marker, STATUS_0 to STATUS_5, it holds; 0 when
// none.
int StateOf(const std::string& reply, const StateMarkers& markers);

// Waits of the state poll: between polls, the bound on the whole poll, the polls at most.
inline constexpr int kPollWaitMs = 1000;
inline constexpr int kPollBoundMs = 150000;
inline constexpr int kMaxPolls = 101;
// One poll: the state command's reply; nullopt when the router did not answer it.
using StateQuery = std::function<std::optional<std::string>()>;
// A wait of the step; false when the step is to stop.
using Pause = std::function<bool(int milliseconds)>;
// How the history takes a state equal to its last entry: never (each entry differs from the one
// before), or also while the history holds only its first entry (the 720 line's watch).
enum class Repeats { Dropped, SecondEntryKept };
// Polls the WAN protocol state once a second for at most kMaxPolls polls and kPollBoundMs on the
// clock of waits, keeping the history of the states (the first entry 0). 1 as soon as the router
// is connected; 5 once the history holds 5 twice; 0 when a poll goes unanswered; else, after the
// bound, 3, 4 or 2 by presence in that order, 0 for none. nullopt when the step was stopped.
std::optional<int> PollWanState(IStepWaits& waits, const StateMarkers& markers,
                                const StateQuery& query, const Pause& pause,
                                std::vector<int>& history, Repeats repeats = Repeats::Dropped);

// Polls a WAN state that first has to leave STATUS_5 (still being set up), on the clock of waits
// for at most boundMs from the call, waitMs between queries: while a reply shows STATUS_5 the
// state is asked again, unrecorded; then each reply's state goes into the history
// (ClassifyStateReply), asked again until one shows STATUS_1 or STATUS_5. False when the step was
// stopped (pause gives false).
bool PollUntilSettled(IStepWaits& waits, int boundMs, int waitMs, const StateMarkers& markers,
                      const std::function<std::string()>& query, const Pause& pause,
                      std::vector<int>& history);

// A URL's host ("http://portal.example/login" gives "portal.example"; a bare host name or address
// stands for itself). Empty when the text names no host.
std::string UrlHost(const std::string& url);

// The check from the PC: the [REACH] targets of SETUP.INI resolved and pinged in their rhythm, with
// the step's waits. Once the step is asked to stop (cancel, the wizard's end, the exit flag), no
// further name is resolved and no further ping is sent, so the check ends at once.
bool CheckInternetFromPc(StepServices& services);

// A check from the PC by name (tryOnce: that check, or the PC service's) repeated every waitMs
// until it passes or boundMs have passed on the step's clock, each try logged ("Begin URL ping
// from PC...", "End ."), a failure too ("Error URL ping from PC"). pause is the step's wait: false
// ends the tries (a stop).
bool PcReachesByNameWithin(StepServices& services, int boundMs, int waitMs,
                           const std::function<void(const std::string&)>& log,
                           const std::function<bool(int)>& pause,
                           const std::function<bool()>& tryOnce);

// Writes the usage report of a set-up of that kind (stat.xml, StatReport's kinds) and posts it as
// the settings allow; a failure is logged, never raised.
void ReportUsage(StepServices& services, const TXMLProvider& providers, uint8_t kind, bool success);
// The report of an Ethernet WAN set-up.
void ReportEthernetWan(StepServices& services, const TXMLProvider& providers, bool success);

// A state history as the log shows it: its entries one after another ("0315").
std::string HistoryText(const std::vector<int>& history);

// A provider's ping address goes into a console line and later opens the start page: only a host
// name (labels of letters, digits and inner hyphens, 63 characters at most, 253 in all) or a
// dotted IPv4 address is taken; digits and dots alone must be an address.
bool HostOrAddress(const std::string& text);

}  // namespace internetcheck
