/*
 * Builds the console connection for a gateway. GatewayConsoleOf refuses an address, password or
 * exit command that holds a control character. It then pairs the device with a connect policy
 * whose progress callback pumps the session's console events and waits. GatewayLivenessConsoleOf
 * adds retries, a retry delay and a probe after connecting. ParseEnif1Address reads the enif1
 * address out of an interface listing.
 */
#include "Ordana/steps/shared/GatewayConsole.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/StepServices.h"
#include "Platform/net/ConsoleText.h"

namespace {

void Check(const std::string& value, const char* what) {
  // A value carrying CR or LF would split the console line it is sent in, so any control character
  // is refused before connecting.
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

GatewayConsole GatewayLivenessConsoleOf(const TDev& device, const std::string& exitCommand,
                                        IStepWaits& waits) {
  GatewayConsole gateway = GatewayConsoleOf(device, exitCommand, waits);
  gateway.policy.retries = gatewayconsole::kLivenessRetries;
  gateway.policy.retryDelayMs = gatewayconsole::kLivenessDelayMs;
  gateway.policy.probe = ConnectPolicy::Probe::AfterConnect;
  gateway.policy.probeTimeOutMs = gatewayconsole::kLivenessProbeMs;
  return gateway;
}

std::string ParseEnif1Address(const std::string& reply) {
  const std::size_t iface = reply.find("enif1:");
  if (iface == std::string::npos) return {};
  const std::size_t inet = reply.find("inet", iface);
  if (inet == std::string::npos) return {};
  const std::size_t comma = reply.find(',', inet);
  // A comma before inet + 5 leaves no room for an address; this case and every missing piece
  // return an empty string.
  if (comma == std::string::npos || comma < inet + 5) return {};
  return reply.substr(inet + 5, comma - inet - 5);
}
