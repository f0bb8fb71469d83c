#pragma once
// Base of the Internet checks of the Ethernet routers that follow their WAN set-up (the HQL and
// 9108 lines): the WAN cable checked first, the PC's pings by name for up to 1 min 30 s, and the
// router's WAN address read for the PC's ping. Every session opens with one retry 5 s later. It
// serves either console session: a check over Kestrum takes InternetCheckAction, one over the
// blocking session InternetCheckActionOn of that base.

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
  using CommandKey = ConsoleStep::CommandKey;
  using LineFailure = consolelines::LineFailure;

  // Whether a cable status reply shows the WAN link up.
  using LinkShown = std::function<bool(const std::string& reply)>;
  // The WAN address a status reply shows for a PPP link or a plain one; empty when it shows none.
  using AddressReader = std::function<std::string(const std::string& reply, bool ppp)>;

  // Two attempts, one retry 5 s later, the model's exit command, the window kept responsive.
  ConnectPolicy WithRetry() const;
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
  // The PC reaches the Internet by name within 1 min 30 s, tried every 10 s.
  bool PcReachesByName();
  // The router's WAN address from the model's status command (section, key), read 5 s on; "-"
  // when its session fails (or the step is to stop), empty when it shows none.
  std::string ReadWanAddress(const std::string& section, const std::string& key, bool ppp,
                             const AddressReader& read);
};

extern template class InternetCheckActionOn<ConsoleAction>;
extern template class InternetCheckActionOn<BlockingConsoleAction>;

// The Internet checks over the session over Kestrum.
using InternetCheckAction = InternetCheckActionOn<ConsoleAction>;
