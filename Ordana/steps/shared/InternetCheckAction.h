#pragma once
// Base of the Internet checks of the routers and gateways that follow their WAN set-up (the HQL,
// 9108 and 720 lines, the VOG gateways): the WAN cable checked first, the WAN state polled, the
// PC's pings by name for up to 1 min 30 s, and the router's WAN address read for the PC's ping.
// Every session opens with one retry 5 s later. It serves either console session: a check over
// Kestrum takes InternetCheckAction, one over the blocking session InternetCheckActionOn of that
// base.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/shared/InternetCheck.h"

template <class Session>
class InternetCheckActionOn : public Session {
 public:
  using Session::Session;

 protected:
  // The verdict is the chain's check of the connection it wrote.
  bool ChecksTheChain() const override { return true; }
  // The connection works where the check found it so (InternetWorks); a device that did not
  // answer reached no verdict.
  std::optional<bool> CheckVerdict(const std::string& outcome) const override {
    if (!works_ && outcome == "DeviceNotResponse") return std::nullopt;
    return works_;
  }
  using CommandKey = ConsoleStep::CommandKey;
  using LineFailure = consolelines::LineFailure;

  // Whether a cable status reply shows the WAN link up.
  using LinkShown = std::function<bool(const std::string& reply)>;
  // The WAN address a status reply shows for a PPP link or a plain one; empty when it shows none.
  using AddressReader = std::function<std::string(const std::string& reply, bool ppp)>;

  // Two attempts, one retry 5 s later, the model's exit command, the window kept responsive.
  ConnectPolicy WithRetry() const;
  // The log-in of a check with its own rounds: attempts a round, retries more rounds delayMs
  // apart, waitBeforeMs before the first; the model's exit command, the window kept responsive.
  ConnectPolicy Logins(int attempts, int retries, int delayMs, int waitBeforeMs = 0) const;
  // Waits 5 s and reads the cable status (CH_INTERNET/CH_CABLE): nullopt when the link is up (a
  // second later); else the end of the step (a stop, no answer, "WAN_CableNotConnected").
  std::optional<StepResult> CableLinked(const LinkShown& linked);
  // How the WAN state is polled: the model's state query, what the log calls the state (as it
  // starts a line: "WAN state"), and what a poll left unanswered does: Stop ends the check
  // ("DeviceNotResponse"), ReconnectAndSkip costs a new session and counts as a poll missed.
  struct StateQuery {
    CommandKey command;
    std::string what;
    LineFailure onFailure = LineFailure::Stop;
  };
  // The poll made from the first reading.
  using PollStart =
      std::function<std::unique_ptr<internetcheck::StatePoll>(const std::string& firstReply)>;
  // Polls the WAN state every StatePoll::kPollWaitMs over one session: 1 connected, 3 undecided
  // (also where the model has no state query, logged), 5 refused; nullopt when the poll ended the
  // step (the router does not answer or stopped answering, or the step was stopped), with ended
  // set.
  std::optional<int> PollWanState(const StateQuery& query, const PollStart& start,
                                  std::optional<StepResult>& ended);
  // The router's own pings, 5 s each, over a session of their own: whether a reply held answered
  // (what a ping that reached its host shows). None to send is logged and false; a router that
  // stops answering ends them after a few lines.
  bool RouterPingsAnswered(const std::vector<std::string>& pings, const std::string& answered);
  // The PC reaches the Internet by name within 1 min 30 s, tried every 10 s, each try logged
  // ("Begin URL ping from PC...", "End ."), a failure or a stop too ("Error URL ping from PC").
  bool PcReachesByName();
  // One try of that check: by default the [REACH] targets resolved and pinged from here; a line
  // whose wizard checks the PC through its own PC service (pc.internetByName) says so.
  virtual bool PcAnswersByName();
  // The state markers STATUS_0 .. STATUS_5 of the model's section (CH_INTERNET_ANSWER or
  // CH_INTERNET); empty where the model has none.
  internetcheck::StateMarkers ModelStateMarkers(const std::string& section) const;
  // Watches the WAN state once a second over one session (internetcheck::PollWanState): lines sent
  // each poll, a lost one sent again once the session is open again (the policy's reconnect
  // delay). Logs "WAN states <history>, taken as <state>" when the watch ended; nullopt when the
  // step was stopped (during the watch or its last query, then nothing logged).
  std::optional<int> WatchWanState(
      ConsoleChannel& console, const std::vector<std::string>& lines,
      const internetcheck::StateMarkers& markers, consolelines::SendPolicy policy,
      internetcheck::Repeats repeats = internetcheck::Repeats::Dropped);
  // What the verdict on a failing connection asks of the router itself: whether its own pings by
  // name answered, and its WAN address for the PC's ping ("-" for none); each stops as it likes.
  struct RouterChecks {
    std::function<bool()> reachesByName;
    std::function<std::string()> wanAddress;
  };
  // Where a connection breaks (internetcheck::PingVerdict), from the WAN state: the PC by name
  // (PcReachesByName), by address ("Ping from PC by IP..."), the router's checks ("Ping from PC to
  // device WAN IP..." before its address), the PC's ping of an address the router showed. The PC
  // asks nothing more once the step is to stop.
  std::string PingVerdict(int wanState, bool ethernet, const internetcheck::VerdictNames& names,
                          const RouterChecks& router);
  // That verdict, its later checks skipped once the step is to stop; it says where it stopped
  // (internetcheck::VerdictOrStop) and logs nothing of its own about it.
  internetcheck::Verdict VerdictOrStop(int wanState, bool ethernet,
                                       const internetcheck::VerdictNames& names,
                                       const RouterChecks& router);
  // The connection works: the set-up notes it and posts the usage report of an Ethernet WAN.
  void InternetWorks();
  // The router's WAN address from the model's status command (section, key), read 5 s on; "-"
  // when its session fails (or the step is to stop), empty when it shows none.
  std::string ReadWanAddress(const std::string& section, const std::string& key, bool ppp,
                             const AddressReader& read);

 private:
  // The checks of a verdict: the PC's, with their log lines, and the router's.
  internetcheck::PingChecks VerdictChecks(const RouterChecks& router);
  bool works_ = false;
};

extern template class InternetCheckActionOn<ConsoleAction>;
extern template class InternetCheckActionOn<BlockingConsoleAction>;

// The Internet checks over the session over Kestrum.
using InternetCheckAction = InternetCheckActionOn<ConsoleAction>;
