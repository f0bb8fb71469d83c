#include "Ordana/steps/base/BlockingConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

BlockingConsole BlockingConsoleAction::OpenConsole(ConnectPolicy policy) {
  return Consoles().OpenBlocking(Device(), TimeOutMs(), std::move(policy));
}

bool BlockingConsoleAction::SendLines(BlockingConsole& console, const std::vector<Line>& lines,
                                      OnCancel onCancel) {
  int unanswered = 0;
  for (const Line& line : lines) {
    if (onCancel == OnCancel::Stop && Stopped()) return false;
    std::string reply;
    const bool sent = line.timeOutMs > 0 ? console->SendCommandR(line.text, reply, line.timeOutMs)
                                         : console->SendCommand(line.text, reply);
    if (sent) {
      unanswered = 0;
    } else if (line.onFailure != LineFailure::Ignore) {
      if (line.onFailure == LineFailure::Stop) return false;
      if (++unanswered >= kUnansweredInARow) {
        Services().writeLog("No answer to " + std::to_string(kUnansweredInARow) +
                            " lines in a row, the last " + line.text + "; nothing more is sent");
        return false;
      }
      if (line.onFailure == LineFailure::ReconnectAndSkip) console.Reconnect();
    }
    if (line.pauseAfterMs > 0) Services().waits->Wait(line.pauseAfterMs);
  }
  return true;
}
