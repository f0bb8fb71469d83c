#include "Ordana/steps/macclone/CloneConsoleAction.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/steps/shared/BusyEventSession.h"
#include "Ordana/steps/shared/CloneMacReader.h"

void CloneConsoleAction::EndBusySession() {
  busysession::CloseBusySession(Devices().Events(), ExitCommand(), *Services().waits,
                                [this](const std::string& text) { Services().writeLog(text); });
}

std::optional<std::string> CloneConsoleAction::ReadDeviceCloneMac(BlockingConsole& console) {
  std::optional<std::string> mac = clonemac::ReadCloneMacValue(console, Devices().Models());
  Services().writeLog(mac ? "The device's clone MAC: " + *mac : "The device shows no clone MAC");
  return mac;
}

StepResult CloneConsoleAction::OutcomeThenClose(BlockingConsole& console,
                                                const std::string& outcome, int pauseMs) {
  NameOutcome(outcome);
  if (pauseMs > 0) Services().waits->Wait(pauseMs);
  console.Close();
  Services().writeLog("Disconnected");
  return StepResult::None();
}
