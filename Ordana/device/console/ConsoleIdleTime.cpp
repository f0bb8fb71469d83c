/*
 * Sets the console idle timeout of the wizard's current device. It opens a Kestrum scope on the
 * device, asks "sys stdio", then sends the line that IdleTimeSetting derives from the reply. A
 * failed open or query gets one reconnect after kRetryWaitMs. Every failure ends up in the log
 * rather than in an exception.
 */
#include "Ordana/device/console/ConsoleIdleTime.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"

#include <exception>
#include <string>

namespace {

// Used both as the delay before the open's single retry round and as the wait before the
// reconnect.
constexpr int kRetryWaitMs = 3000;

// "sys stdio" and the setting that matches its unit; true when "sys stdio" itself succeeded.
bool SendIdleTimeSettings(KestrumConsole& console, const ConsoleSent& sent) {
  std::string reply;
  const int asked = console.Send("sys stdio", 20000, reply);
  const std::string setting = IdleTimeSetting(reply);
  std::string settingReply;
  // The setting is reported to sent here, because the scope opened below gets no sent hook of its
  // own.
  if (sent) sent(setting);
  console.Send(setting, 30000, settingReply);
  WriteLog(QString::fromStdString(settingReply));
  return asked == 0;
}

}  // namespace

// The match is case-sensitive. A reply containing "seconds" gives "sys stdio 360"; one saying
// "Seconds", or an empty reply after a failed query, gives "sys stdio 6".
std::string IdleTimeSetting(const std::string& stdioReply) {
  return stdioReply.find("seconds") != std::string::npos ? "sys stdio 360" : "sys stdio 6";
}

void SetConsoleIdleTimeout(TOvTel& session, const TSetup& state, TXMLDevice& database,
                           const std::function<void(int)>& wait) {
  DeviceContext devices;
  devices.models = &database;
  devices.kestrum = &session;
  SetConsoleIdleTimeout(devices, state, wait);
}

void SetConsoleIdleTimeout(const DeviceContext& devices, const TSetup& state,
                           const std::function<void(int)>& wait, const ConsoleSent& sent) {
  const TDev* device = state.CurrentDevice;
  if (!device) {
    WriteLog("Console idle time: no current device");
    return;
  }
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
    KestrumConsole console =
        ConsoleSessions(devices, pauses)
            .OpenKestrum(*device, {.attempts = 2,
                                   .retries = 1,
                                   .retryDelayMs = kRetryWaitMs,
                                   .exitCommand = devices.ModelCommand("EXIT", "EXIT").value_or(""),
                                   .progress = PumpConsoleEvents});
    // A failed open skips the settings. A console that connected but whose "sys stdio" failed also
    // counts as not done, so both cases lead to the one reconnect below.
    const bool done = console && SendIdleTimeSettings(console, sent);
    if (!done && console.Reconnect(kRetryWaitMs)) {
      WriteLog("Connected");
      SendIdleTimeSettings(console, sent);
    }
    console.Close();
    WriteLog("Disconnected");
  } catch (const std::exception& e) {
    WriteLog(QString("Console idle time not set: ") + e.what());
  }
}
