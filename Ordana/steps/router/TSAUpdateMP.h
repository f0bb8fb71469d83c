#pragma once
// Updates the device's firmware over FTP and finishes when the transfer reports its end. Two
// VoIP gateway models are then brought back to their factory state: their configuration is
// reset over the console, the PC's adapter renews its address, and the steps that follow reach
// the device at its factory address with the factory password (the record moves there through
// the device list). A device that was not reset (no login, or it did not ask to restore) keeps
// the address and password it had.

#include "Ordana/steps/base/ConsoleAction.h"

#include <string>

class TSAUpdateMP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override { return "FtpUpdateError"; }

 private:
  void FtpDone(bool success);
  // True when the device asked to restore its factory settings and was told yes.
  bool RomReset();
  void RenewAdapter();
};
