#pragma once
// Base of the WAN set-ups of the Ethernet routers and the VoIP gateway: the result page's words
// and the model's commands the script is rendered with, the refusal of a connection type the
// device's script has no line for, the cable check before the first write, and the plan settled
// into the state once its lines are rendered. It serves either console session: a set-up over
// Kestrum takes WanSetupAction, one over the blocking session WanSetupActionOn of that base;
// what reads or writes the device takes the channel.

#include <functional>
#include <optional>
#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"
#include "Ordana/steps/base/ConsoleAction.h"
#include "Ordana/steps/shared/WanPlan.h"

template <class Session>
class WanSetupActionOn : public Session {
 public:
  using Session::Session;

 protected:
  // Whether a cable status reply shows the WAN link up.
  using LinkShown = std::function<bool(const std::string& reply)>;

  // The result page's words in the wizard's language.
  wan::WanTexts ResultTexts() const;
  // A connection type the script has no line for: the message is shown and logged ("nothing was
  // written to the <device>") and the set-up ends with "DeviceNotResponse".
  StepResult UnknownType(int type, const std::string& device);
  // The console of a set-up, checked before anything is written: nullopt when the WAN cable is
  // linked; else the end of the step (a stop, no answer, or "CheckWAN" for a cable without link).
  std::optional<StepResult> CableLinkedBeforeWrite(ConsoleChannel& console,
                                                   const LinkShown& linked);
  // Settles the plan into the state and logs what it left out and the commands the model lacks.
  void SettlePlan(const wan::WanPlan& plan, const wan::RenderedPlan& rendered);
  // Keeps the WAN MAC the router shows (MAC/DISP, wan::ReadResultMac) for the result page.
  void KeepResultMac(ConsoleChannel& console);
};

extern template class WanSetupActionOn<ConsoleAction>;
extern template class WanSetupActionOn<BlockingConsoleAction>;

// The WAN set-ups over the session over Kestrum.
using WanSetupAction = WanSetupActionOn<ConsoleAction>;
