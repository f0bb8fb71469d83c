#pragma once
// Reboots a modem whose PPPoA channel takes effect only after a restart: the PPPoA connection is
// dropped and the reboot sent over the event-driven session, and the step goes on once the
// device has dropped the session and had time to come back. One reboot serves every PPPoA
// channel of the tariff; a tariff without one, or a model that needs no reboot, goes on at once.
//
// Every wait is bounded: a device that never drops the session is left after kDropBoundMs, one
// that cannot be reached or refuses the login is logged; each way the step goes on with "Next".

#include <string>
#include <vector>

#include "Ordana/steps/base/EventConsoleAction.h"

class TSA_SYS_REBOOT : public EventConsoleAction {
 public:
  using EventConsoleAction::EventConsoleAction;

  // After the drop: the device's restart, then the pause after the first line to it.
  static constexpr int kRestartMs = 30000;
  static constexpr int kAfterLoginMs = 2000;
  // The longest wait for the drop once the device has answered the reboot line.
  static constexpr int kDropBoundMs = 60000;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 60; }
  std::string NoAnswerOutcome() const override { return "Next"; }

 private:
  // The device dropped the session while rebooting.
  void AfterReboot();
  // The device answered the last line: waits for the drop within its bound.
  void WatchForDrop();
  void GiveUp(const std::string& why);

  bool dropped_ = false;
  bool ended_ = false;
};
