#pragma once
// Writes the MAC to clone to the router's WAN port, after moving the router to the provider's
// LAN address where the provider names one: "Next", or "DeviceNotPresent" when no login for the
// clone write connects. Nothing is written when the MAC to clone is the one the device uses
// already. The address goes into a console line only as a dotted IPv4 address other than the
// device's own, and the MAC only as twelve hexadecimal digits.

#include <string>
#include <vector>

#include "Ordana/steps/macclone/CloneConsoleAction.h"

class TSA_WAN_CLONE : public CloneConsoleAction {
 public:
  using CloneConsoleAction::CloneConsoleAction;

  // Waited for the device to come back at its new address; longer when its web session could
  // not be shortened (the PC's browser session would hold it).
  static constexpr int kAfterMoveMs = 30000;
  static constexpr int kAfterMoveLongMs = 300000;
  static constexpr int kMoveLogins = 5;
  static constexpr int kCloneLogins = 4;
  static constexpr int kBeforeCloneMs = 1500;
  static constexpr int kAfterReloadMs = 1000;

  // The move lines for the address: the address and the DHCP pool .33 to .66 of its network.
  static std::vector<std::string> MoveLines(const std::string& address);

 protected:
  int GaugeSeconds() const override { return 400; }
  StepResult Work() override;

 private:
  // False when the step was stopped during the move.
  bool MoveLanAddress();
  StepResult WriteClone();
};
