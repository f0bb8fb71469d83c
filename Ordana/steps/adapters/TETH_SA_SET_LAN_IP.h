#pragma once
// Gives the device the LAN address the provider wants and takes the PC's address again on the
// new network: "Next" (moved, or nothing to move) or "DeviceNotPresent". Only a dotted IPv4
// address other than the device's own is sent; the session is closed at the end.

#include "Ordana/steps/base/ConsoleAction.h"

#include <string>

class TETH_SA_SET_LAN_IP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

  // The console lines that move a device of this model to the address.
  static std::vector<std::string> MoveLines(const std::string& model, const std::string& address);

 protected:
  int GaugeSeconds() const override { return 60; }
  StepResult Work() override;
};
