#pragma once
// Updates the gateway's firmware from the PC: the PC's own FTP server serves the model's image
// (the first file PROSHIVKA.INI lists for the firmware before the newest) on the PC's address
// toward the gateway, the gateway is told by "update ftp" to fetch it and by "reload" to start
// it, and the wizard logs in again with the factory password to read the version it reports: the
// record and the pages name that version as the gateway reports it, the target or another.
// From the fetch on, a stop asked meanwhile waits for the restart and that version, and then says
// what the gateway holds.
// The console dialogue runs over a blocking session of the step's own (exit "logout"); the
// server stops when the step ends, on every path.

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_SIP_UPDATE_FW : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 170; }
  int TimeOutMs() const override { return 90000; }
  std::string FailureOutcome() const override { return "No"; }
  StepResult Work() override;

 private:
  // The PC's address the gateway fetches from: an adapter's in the gateway's network, else the
  // one the PC's routing sends from; empty when there is none.
  std::string PcAddress() const;
  // Has the gateway fetch the image and restart; false when the step is to stop.
  bool FetchAndReload(const std::string& updateLine);
  // The update itself; Work() then says what the gateway holds to a stop that waited.
  StepResult Update();

  // The version the gateway reported after its restart (empty when it did not), and whether it is
  // the target firmware.
  std::string reported_;
  bool confirmed_ = false;
};
