#include "Ordana/device/console/ConsoleIdleTime.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"

#include <exception>
#include <string>

namespace {

constexpr int kRetryWaitMs = 3000;

// "sys stdio" and the setting that matches its unit; true when "sys stdio" itself succeeded.
bool SendIdleTimeSettings(TOvTel& session) {
  std::string reply;
  const int asked = session.SendCommandReply("sys stdio", 20000, reply);
  const std::string setting = IdleTimeSetting(reply);
  std::string settingReply;
  session.SendCommandReply(setting, 30000, settingReply);
  WriteLog(QString::fromStdString(settingReply));
  return asked == 0;
}

}  // namespace

std::string IdleTimeSetting(const std::string& stdioReply) {
  return stdioReply.find("seconds") != std::string::npos ? "sys stdio 360" : "sys stdio 6";
}

void SetConsoleIdleTimeout(TOvTel& session, const TSetup& state, TXMLDevice& database,
                           const std::function<void(int)>& wait) {
  const TDev* device = state.CurrentDevice;
  if (!device) return;
  // The rounds go on whatever the waits report.
  struct Pauses : IStepWaits {
    const std::function<void(int)>& wait;
    explicit Pauses(const std::function<void(int)>& w) : wait(w) {}
    bool Wait(int ms) override {
      if (wait)
        wait(ms);
      else
        CancellableSleep(ms);
      return true;
    }
    void SleepNoPump(int ms) override { Wait(ms); }
    QDateTime Now() override { return QDateTime::currentDateTime(); }
  } pauses(wait);
  try {
    std::string exitCommand;
    if (!database.GetCommand("EXIT", "EXIT", exitCommand)) exitCommand.clear();
    KestrumConsole console(session, pauses, *device,
                           {.attempts = 2,
                            .retries = 1,
                            .retryDelayMs = kRetryWaitMs,
                            .exitCommand = exitCommand,
                            .progress = PumpConsoleEvents});
    const bool done = console && SendIdleTimeSettings(session);
    if (!done && console.Reconnect(kRetryWaitMs)) {
      WriteLog("Connected");
      SendIdleTimeSettings(session);
    }
    console.Close();
    WriteLog("Disconnected");
  } catch (const std::exception& e) {
    WriteLog(QString("Console idle time not set: ") + e.what());
  }
}
