#pragma once
// What the console action bases share: the console sessions of the step's device context with
// the step's waits, the current device and its model's exit command, whether the user or the
// wizard asked the step to stop, and the usage report of a finished set-up.

#include <cstdint>
#include <optional>
#include <string>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/engine/TStepAlgoritm.h"

class ConsoleStep : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  // The console sessions of the step's device context, with the step's waits.
  ConsoleSessions Consoles() const;
  // The wizard state's current device; throws without one.
  TDev& Device() const;
  // The model's exit command (EXIT/EXIT of the model database; empty when it has none).
  std::string ExitCommand() const;
  // The text of the model's command (section, key); nullopt when the model has none.
  std::optional<std::string> ModelCommand(const std::string& section, const std::string& key) const;
  // Cancel, exit or the wizard ending.
  bool Stopped() const;
  // Builds and posts the usage report of the given kind; a failure is logged, never raised.
  void PostUsageReport(uint8_t kind);
};
