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

// The PC's check by name (the step's pc.internetByName), tried until it answers or 1 min 30 s have
// passed on the step's clock, 10 s apart; each try logged ("Begin URL ping from PC...", "End .").
// False once a wait is cut (pause gives false).
bool PcReachesByName(StepServices& services, const Pause& pause);

// A URL's host ("http://portal.example/login" gives "portal.example"; a bare host name or address
// stands for itself). Empty when the text names no host.
std::string UrlHost(const std::string& url);

// The check from the PC: the [REACH] targets of SETUP.INI resolved and pinged in their rhythm, with
// the step's waits. Once the step is asked to stop (cancel, the wizard's end, the exit flag), no
// further name is resolved and no further ping is sent, so the check ends at once.
bool CheckInternetFromPc(StepServices& services);

// Writes the usage report of an Ethernet WAN set-up (stat.xml) and posts it as the settings
// allow; a failure is logged, never raised.
void ReportEthernetWan(StepServices& services, const TXMLProvider& providers, bool success);

}  // namespace internetcheck
