#include "Ordana/steps/base/ConsoleStep.h"

#include <stdexcept>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

ConsoleSessions ConsoleStep::Consoles() const {
  return ConsoleSessions(Devices(), *Services().waits);
}

TDev& ConsoleStep::Device() const {
  TDev* device = Services().setup->CurrentDevice;
  if (!device) throw std::runtime_error("no current device");
  return *device;
}

std::string ConsoleStep::ExitCommand() const {
  std::string command;
  if (!Devices().Models().GetCommand("EXIT", "EXIT", command)) command.clear();
  return command;
}

std::optional<std::string> ConsoleStep::ModelCommand(const std::string& section,
                                                     const std::string& key) const {
  std::string text;
  if (!Devices().Models().GetCommand(section, key, text)) return std::nullopt;
  return text;
}

bool ConsoleStep::Stopped() const {
  const TSetup& state = *Services().setup;
  return state.CancelRequested || state.EndRequested || Services().exitFlag;
}

void ConsoleStep::PostUsageReport(uint8_t kind) {
  try {
    StatReport report(*Services().setup);
    std::string file;
    report.BuildStatReport(kind, true, false, file);
    report.PostStatReport(file, false);
  } catch (const std::exception& e) {
    Services().writeLog(std::string("Usage report: ") + e.what());
  }
}
