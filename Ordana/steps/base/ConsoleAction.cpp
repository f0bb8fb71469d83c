#include "Ordana/steps/base/ConsoleAction.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

KestrumConsole ConsoleAction::OpenConsole(ConnectPolicy policy) {
  KestrumConsole console = Consoles().OpenKestrum(Device(), std::move(policy));
  if (console) Services().writeLog("Connected");
  console.WhenClosed([this] { Services().writeLog("Disconnected"); });
  return console;
}

int ConsoleAction::Send(KestrumConsole& console, const std::string& line, int timeOut,
                        std::string* reply) {
  std::string text;
  const int result = console->SendCommandReply(line, timeOut, text);
  Services().writeLog(text);
  if (reply) *reply = text;
  return result;
}
