#pragma once
// The base of the gateway's steps that read or switch its router or bridge mode: why a mode
// reply tells nothing, the switch with its wait and the move of the record, what the switch to
// bridge mode reads and opens first, and the bridge's remembered management address forgotten
// once the gateway is a router.

#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleAction.h"

class GatewayModeAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  // The mode query (MGMTIP/OPMODE) sent with one line's time; a model without it sends nothing
  // (logged) and leaves the reply empty.
  SentLines AskMode(KestrumConsole& console);
  // Why the reply to the mode query tells nothing of the mode (empty, or showing neither mode);
  // none when it shows one.
  static std::optional<std::string> ModeProblem(const std::string& reply);
  // Sends the switch (the model's lines, the first logged): the gateway leaves the session as it
  // changes. The mode is recorded, the change waited for and the record moved to address.
  void SwitchMode(KestrumConsole& console, const std::vector<std::string>& lines, int bridgeMode,
                  const std::string& address);
  // A router has no management address: later searches must not look for the bridge's network
  // (the registry's record deleted, a failure logged).
  void ForgetBridge();

  // The pieces of the switch to bridge mode. "sys atsh" as a test that the gateway still
  // listens, the session opened again when not.
  void KeepAlive(KestrumConsole& console);
  // The WAN MAC from the cable status, asked twice at most; empty when it cannot be read.
  std::string ReadWanMac(KestrumConsole& console);
  // The gateway's services opened to the LAN side.
  void OpenServices(KestrumConsole& console);
};
