#pragma once
// The dial-rule player: the user types a number and sees what the gateway would do with it under
// the dial plan. Like the gateway it waits while the number can still grow into a longer rule
// (10 s after the last change), gives an open-ended rule 3 s more, and decides at once on a
// whole number of a closed rule or on a final "#". Every verdict locks the keypad for 3 s; then
// the number is cleared.
//
// A plain class: the form feeds it the edit's changes, the keys and the radio buttons, and
// shows what it reports; the three waits are timers it is given (single-shot QTimers in the
// product, fakes in the tests).
//
// Each showing prepares the plan's rules once: the player's own two phone-book rules replace
// those of earlier showings, every rule in use gets its expressions, compiled here. A rule whose
// expression does not compile is logged and left out; nothing of it reaches the page.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/dialplan/DialExpansion.h"
#include "Ordana/steps/dialplan/DialRecords.h"

class TVOGSIP;

namespace platform::regexpr {
class TRegExpr;
}

// A single-shot wait of the player; starting a running one starts it over.
class PlayerTimer {
 public:
  virtual ~PlayerTimer() = default;
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;
};

// Which of the gateway's two ways out the user says are up (rbIT, rbT, rbI).
enum class LinesUp { Both, CityLineOnly, InternetOnly };

// The three result lines; the first in red when the call cannot go as the rule says.
struct PlayerMessages {
  std::string line1, line2, line3;
  bool alarm = false;

  bool operator==(const PlayerMessages&) const = default;
};

// What the gateway does with a number under rule: the messages for the route it takes.
PlayerMessages PlayerVerdict(const TRuleRec& rule, LinesUp lines, bool reserveAllowed,
                             const std::string& dialled);

class DialRulePlayer {
 public:
  static constexpr int kEndingMs = 10000;  // ti3: the number may still grow
  static constexpr int kMoreMs = 3000;     // ti7: an open-ended rule matched
  static constexpr int kLockedMs = 3000;   // tiE: a verdict stays on screen
  // The longest number the player takes: an international number (15 digits at most) with its
  // access code, a service prefix and the final "#" fits with room to spare. Longer text (a
  // paste) is no number a rule routes and is refused before any matching.
  static constexpr std::size_t kMaxNumberLength = 32;

  struct Timers {
    PlayerTimer& ending;
    PlayerTimer& more;
    PlayerTimer& locked;
  };
  // How the form shows the player's state; each may be empty.
  struct Output {
    std::function<void(const std::string&)> number;  // the edit's text, set without a change
    std::function<void(const PlayerMessages&)> messages;
    std::function<void(bool locked)> locked;  // unlocking also gives the edit the focus
  };

  DialRulePlayer(Timers timers, Output output, std::function<void(const std::string&)> log);
  ~DialRulePlayer();
  DialRulePlayer(const DialRulePlayer&) = delete;
  DialRulePlayer& operator=(const DialRulePlayer&) = delete;

  // A new showing: waits stopped, the keypad unlocked, the number and messages emptied, and the
  // plan's rules prepared (the player's rules appended once, each rule's expressions compiled).
  void Prepare(TVOGSIP& plan);
  // The page is left: every wait stops.
  void Stop();

  void SetLines(LinesUp lines) { lines_ = lines; }
  // The edit's text changed (typed, pasted or a keypad button); text that is no number (other
  // characters, or longer than kMaxNumberLength) empties the edit.
  void NumberChanged(const std::string& text);
  // The Home key: a number typed so far is decided now.
  void DecideNow();
  // The timers' ends.
  void EndingTimer();
  void MoreTimer();
  void LockedTimer();

  const std::string& Number() const { return number_; }
  const std::string& Text() const { return text_; }
  bool HashEnded() const { return hashEnded_; }
  bool Locked() const { return locked_; }
  const PlayerMessages& Messages() const { return messages_; }
  // The rule found for the number, and the route of the last evaluation.
  std::optional<TRuleRec> MatchedRule() const;
  uint8_t UsedRoute() const { return usedRoute_; }
  // The rules in use this showing, in the plan's order.
  std::size_t PreparedCount() const;

 private:
  struct Prepared;

  void SetText(const std::string& text);
  void Evaluate();
  void ShowVerdict();
  void ShowNoRule();
  void Show(const PlayerMessages& messages);
  void Lock();
  // The rule for the number: the first whole match of a closed rule, else the first whole match.
  const Prepared* FindRule();
  int CountBeginnings();
  bool ReserveAllowed(const TRuleRec& rule) const;

  Timers timers_;
  Output output_;
  std::function<void(const std::string&)> log_;
  std::vector<Prepared> prepared_;
  dialplan::RouteChoice routes_;
  LinesUp lines_ = LinesUp::Both;
  std::string text_;    // the edit's text
  std::string number_;  // the number last taken from it, without a final "#"
  const Prepared* matched_ = nullptr;
  uint8_t usedRoute_ = kRouteDrop;
  bool hashEnded_ = false;
  bool locked_ = false;
  PlayerMessages messages_;
};
