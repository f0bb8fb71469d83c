#include "Ordana/device/console/ConsoleIdleTime.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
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
  const std::string setting =
      reply.find("seconds") != std::string::npos ? "sys stdio 360" : "sys stdio 6";
  std::string settingReply;
  session.SendCommandReply(setting, 30000, settingReply);
  WriteLog(QString::fromStdString(settingReply));
  return asked == 0;
}

}  // namespace

void SetConsoleIdleTimeout(TOvTel& session, const TSetup& state, TXMLDevice& database,
                           const std::function<void(int)>& wait) {
  const TDev* device = state.CurrentDevice;
  if (!device) return;
  const auto pause = [&wait](int ms) {
    if (wait)
      wait(ms);
    else
      CancellableSleep(ms);
  };
  try {
    std::string exitCommand;
    if (!database.GetCommand("EXIT", "EXIT", exitCommand)) exitCommand.clear();
    session.SetHost(device->IP);
    session.SetPassword(device->Password);
    bool connected = session.Connect(2, exitCommand) == 0;
    if (!connected) {
      session.Disconnect();
      pause(kRetryWaitMs);
      connected = session.Connect(2, exitCommand) == 0;
    }
    const bool done = connected && SendIdleTimeSettings(session);
    if (!done) {
      session.Disconnect();
      pause(kRetryWaitMs);
      if (session.Connect(2, exitCommand) == 0) {
        WriteLog("Connected");
        SendIdleTimeSettings(session);
      }
    }
    session.Disconnect();
    WriteLog("Disconnected");
  } catch (const std::exception& e) {
    WriteLog(QString("Console idle time not set: ") + e.what());
  }
}
