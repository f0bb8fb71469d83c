#pragma once
// What the IPTV port steps over the router's console share: the login with its connection logged,
// and the write of the port chosen (IptvConnector) by the IPTV section's set-up command.

#include "Ordana/steps/base/ConsoleAction.h"

class IptvPortAction : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  // The usual connect (retries more rounds retryDelayMs apart), "Connected" and "Disconnected"
  // logged.
  ConnectPolicy LoggedLogin(int retries = 0, int retryDelayMs = 0) const;
  // Marks the step writing to the device from here on and sends the chosen port's set-up command,
  // a change the device takes whole. withHomePlug: as iptv::SetupCommand.
  void WritePort(KestrumConsole& console, bool withHomePlug, int timeOutMs);
};
