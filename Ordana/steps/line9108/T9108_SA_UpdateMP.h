#pragma once
// Updates the 9108 router's firmware over FTP: the console's "sys update 1" opens the router's
// FTP side on port 1221, the transfer uploads the files PROSHIVKA.INI lists for the model and the
// firmware chosen, and the step names its one outcome when the transfer reports its end: "OK"
// once the router took them and came back (the device record then holds the version it reports),
// "Error" when the transfer failed or the router came back on another firmware than the image.
// A transfer that sent no byte (no FTP login, no answer) leaves out the restart's wait: the router
// is asked which firmware it keeps, and the record says that nothing was sent, as it does on
// every "FtpUpdateError".
// From the upload on, a stop asked meanwhile waits for the transfer,
// the restart and the version read back, and then says what the router holds. A router that
// cannot be logged in to, or a transfer that cannot start, gives "FtpUpdateError" at once.

#include <string>

#include "Ordana/steps/base/ConsoleAction.h"

class T9108_SA_UpdateMP : public ConsoleAction {
 public:
  using ConsoleAction::ConsoleAction;

 protected:
  StepResult Work() override;
  std::string FailureOutcome() const override { return "FtpUpdateError"; }

 private:
  // The transfer's end: the router's restart waited for, then the outcome.
  void UploadDone(bool success);
  // The version the restarted router reports; empty when it does not answer or tell.
  std::string ReadVersionBack();

  bool starting_ = false;
  bool startFailed_ = false;
};
