#include "Ordana/steps/base/ConsoleStep.h"

#include <stdexcept>

#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TSetup.h"

ConsoleSessions ConsoleStep::Consoles() const { return Devices().Consoles(*Services().waits); }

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

bool ConsoleStep::Stopped() const {
  const TSetup& state = *Services().setup;
  return state.CancelRequested || state.EndRequested || Services().exitFlag;
}
