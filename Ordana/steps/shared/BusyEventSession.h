#pragma once
// An event-driven console session an earlier step left busy with a batch holds the device's
// console: a step that needs the console for itself first ends it. The model's exit command goes
// out as the session's next line, the device hangs up on it, and the session is closed; a device
// that keeps it open is left after a bounded wait.

#include "Ordana/device/console/ConsoleScope.h"

#include <functional>
#include <string>

class IStepWaits;
class TTelnet2;

namespace busysession {

inline constexpr int kBusySessionCloseMs = ::kBusySessionCloseMs;

// Ends the session when it is busy (nothing otherwise): sends exitCommand and waits in slices of
// 100 ms until the connection is gone or kBusySessionCloseMs have passed (a cancelled wait ends
// it early), then disconnects; without an exit command it disconnects at once. Returns true when
// the session was busy.
bool CloseBusySession(TTelnet2& session, const std::string& exitCommand, IStepWaits& waits,
                      const std::function<void(const std::string&)>& log);

}  // namespace busysession
