#pragma once
// Updates the device's firmware over FTP and finishes when the transfer reports its end. Two
// VoIP gateway models are then brought back to their factory state: their configuration is
// reset over the console, the PC's adapter renews its address, and the steps that follow reach
// the device at its factory address with the factory password (the record moves there through
// the device list). A device that was not reset (no login, or it did not ask to restore) keeps
// the address and password it had. The device is then asked which firmware it runs: the record
// takes that version, and a device back on another firmware than the image ends the update as
// failed ("FtpUpdateError"); one that does not tell leaves its version unknown. A transfer that
// sent no byte (no FTP login, no image, no answer) fails the update as well, the device asked
// which firmware it runs and the record saying that nothing was sent.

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
  // The firmware the restarted device reports; empty when it does not answer or tell.
  std::string ReadFirmware();
  // The model's exit command ("sys quit" unless its newest firmware names one).
  std::string ExitLine();
  void RenewAdapter();
};
