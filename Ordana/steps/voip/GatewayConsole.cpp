/*
 * Builds the gateway's console connection. It refuses an address, password or exit command
 * containing a control character before any of them reaches the console. The returned policy's
 * progress callback pumps console events and waits between steps.
 */
#include "Ordana/steps/voip/GatewayConsole.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/StepServices.h"
#include "Platform/net/ConsoleText.h"

namespace {

void Check(const std::string& value, const char* what) {
  if (platform::net::HasControlCharacter(value))
    throw CommandValueError(std::string("the gateway's ") + what + " holds a control character");
}

}  // namespace

GatewayConsole GatewayConsoleOf(const TDev& device, const std::string& exitCommand,
                                IStepWaits& waits) {
  Check(device.IP, "address");
  Check(device.Password, "password");
  Check(exitCommand, "exit command");
  ConnectPolicy policy{.attempts = gatewayconsole::kAttempts,
                       .exitCommand = exitCommand,
                       .progress = [&waits](TOvTel& session) {
                         PumpConsoleEvents(session);
                         waits.Wait(gatewayconsole::kProgressWaitMs);
                       }};
  return {ConsoleDevice(device), std::move(policy)};
}
