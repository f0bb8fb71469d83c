#pragma once
// Base of the set-ups of a Wi-Fi network chosen from the router's survey (the uplink, the gateway
// into it, a further access point): the chosen network or a logged refusal, one login without the
// window's events, and the batches the router takes whole, a line left unanswered ending the
// set-up. An error in the step ends it with "ConnectError", as every failure of these set-ups.
//
//   const TWLAN* network = ChosenNetwork("the gateway");
//   if (!network) return StepResult::Outcome("ConnectError");
//   BlockingConsole console = OpenSetupConsole();
//   if (!console) return LoggedOutcome("ConnectError", "No session for the Wi-Fi gateway set-up");
//   if (!SendWhole(console, lines, "the Wi-Fi gateway"))
//     return StepResult::Outcome("ConnectError");

#include <string>
#include <vector>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TWLAN;

class NetworkSetupAction : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  std::string FailureOutcome() const override { return "ConnectError"; }

  // A line left unanswered ends its batch; once the first batch has begun, the router takes
  // the set-up whole.
  inline static const SendPolicy kWhole = {.onFailure = LineFailure::Stop,
                                           .onCancel = OnCancel::Finish};
  // The network chosen for the set-up; none when none was, logged as "No Wi-Fi network was chosen
  // for <forWhat>: nothing is set up".
  const TWLAN* ChosenNetwork(const std::string& forWhat) const;
  // The set-up's session: one connect with the model's exit command, no events handled meanwhile.
  BlockingConsole OpenSetupConsole();
  // Sends the lines by kWhole; false when a line went unanswered, logged as "The router did not
  // answer a line of <what>: the rest is not sent".
  bool SendWhole(ConsoleChannel& console, const std::vector<std::string>& lines,
                 const std::string& what);
};
