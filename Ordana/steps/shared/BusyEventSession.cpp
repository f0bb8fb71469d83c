/*
 * Gives the busy-session close a name in this namespace. EndBusyEventSession does all the work,
 * including the exit command and the bounded wait.
 */
#include "Ordana/steps/shared/BusyEventSession.h"

#include "Ordana/device/console/ConsoleScope.h"

namespace busysession {

bool CloseBusySession(TTelnet2& session, const std::string& exitCommand, IStepWaits& waits,
                      const std::function<void(const std::string&)>& log) {
  return EndBusyEventSession(session, exitCommand, waits, log);
}

}  // namespace busysession
