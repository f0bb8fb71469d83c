#include "Ordana/steps/shared/BusyEventSession.h"

#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/engine/StepServices.h"

namespace busysession {

bool CloseBusySession(TTelnet2& session, const std::string& exitCommand, IStepWaits& waits,
                      const std::function<void(const std::string&)>& log) {
  if (!session.Busy()) return false;
  log("The console session of an earlier step is busy: it is closed first");
  // Without an exit command nothing would make the device hang up: the session is closed now.
  if (!exitCommand.empty()) {
    session.SendCommand(exitCommand);
    constexpr int kSlice = 100;
    for (int waited = 0; session.Connected() && waited < kBusySessionCloseMs; waited += kSlice)
      if (!waits.Wait(kSlice)) break;
    if (session.Connected()) log("The device kept the busy session open: it is disconnected");
  }
  session.Disconnect();
  return true;
}

}  // namespace busysession
