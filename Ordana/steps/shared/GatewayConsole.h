#pragma once
// How the dial-plan steps reach the gateway's console over Kestrum: the dialling-type page that
// asks the city line's type and the two actions of the outgoing-call policies open it alike.
//
//   const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
//   KestrumConsole console = OpenConsole(gateway.device, gateway.policy);   // a console action
//
// A page opens the same through the sessions of its device context:
//
//   const ConsoleSessions sessions(Devices(), *Services().waits, log);
//   KestrumConsole console = sessions.OpenKestrum(gateway.device, gateway.policy);
//
// Every value of the connection meets the console here: an address, password or exit command
// holding a control character is refused (CommandValueError) before anything is sent.

#include <string>

#include "Ordana/device/console/ConsoleScope.h"

class IStepWaits;

namespace gatewayconsole {

// Connects per open, and the time-out of each line the steps send.
inline constexpr int kAttempts = 2;
inline constexpr int kLineTimeOutMs = 10000;
// Waited each time the session reports progress, after the window's events were handled.
inline constexpr int kProgressWaitMs = 50;
// The liveness check of a gateway that may just have rebooted or changed its mode.
inline constexpr int kLivenessProbeMs = 3000;
inline constexpr int kLivenessRetries = 2;
inline constexpr int kLivenessDelayMs = 3000;

}  // namespace gatewayconsole

struct GatewayConsole {
  ConsoleDevice device;
  ConnectPolicy policy;
};

// The gateway of the device record, opened with two attempts and the model's exit command
// (exitCommand); while a line is under way the window stays responsive (waits).
GatewayConsole GatewayConsoleOf(const TDev& device, const std::string& exitCommand,
                                IStepWaits& waits);

// The same gateway where the steps first make sure it is alive: a round counts only when the
// gateway also answers "sys atsh" (kLivenessProbeMs); a failed round is closed, kLivenessDelayMs
// waited and tried again, kLivenessRetries times at most. The mode steps and the bridge steps
// open it so.
GatewayConsole GatewayLivenessConsoleOf(const TDev& device, const std::string& exitCommand,
                                        IStepWaits& waits);

// The gateway's WAN address in the reply to "ip ifconfig": the text five characters after the
// first "inet" behind "enif1:", up to the next ","; empty when the reply holds none of them.
std::string ParseEnif1Address(const std::string& reply);
