#pragma once
// The redial trace's reading of the device (TSADiagTraceDial2): the reply labels a round judges
// the name query's answer by, the verdict of a round, and the lines that switch the first node
// to on-demand.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/console/ConsoleScope.h"

namespace dialtrace {

// The model's reply texts (CONST) a round looks for; an empty one is never found.
struct Labels {
  std::string chap, ipAddress, callOutNotAllowed, ipcpOpened, pppReady;
  // The dial failed: no answer, the call failed, or LCP stopped.
  std::vector<std::string> dialFailed;

  static Labels Of(const std::function<std::string(const char* key)>& constant);
};

// The rounds of the trace; a failed dial ends them from this round (counted from 0) on.
inline constexpr int kRounds = 11;
inline constexpr int kFirstFailureThatEnds = 3;

// The outcome the answer to a round's name query names; none while the rounds go on.
std::optional<std::string> RoundVerdict(const std::string& reply, const Labels& labels, int round);

// The host the name query asks for: the provider's ping address where it is a plain host name
// or address (it goes into a console line), else fallback; a refused one is logged.
std::string QueryHost(const std::string& provider, const std::function<std::string()>& fallback,
                      const std::function<void(const std::string&)>& log);

// The model's command with its first mark replaced by value.
std::string Filled(std::string command, const std::string& mark, const std::string& value);

// The first node switched to on-demand with its idle time, and saved: the model's commands
// (section, key) as lines, the on-demand one split in two at a "$".
std::vector<std::string> OnDemandLines(
    const std::function<std::string(const std::string& section, const std::string& key)>& command);

// The trace's console session: a line left unanswered goes once more after a reconnect.
class TraceConsole {
 public:
  explicit TraceConsole(KestrumConsole console) : console_(std::move(console)) {}
  explicit operator bool() const { return static_cast<bool>(console_); }
  std::string Send(const std::string& command);
  // A dial the device does not answer gets a line end.
  void Dial(const std::string& command);
  // The system log off and the first node nailed-up again, each reply logged; true when the
  // device answered every line of the node.
  bool Restore(const std::string& logOff, const std::function<void(const std::string&)>& log);

 private:
  KestrumConsole console_;
};

}  // namespace dialtrace
