#pragma once
// Updates the current device's firmware through its web upload form. The model's update image
// (the first file PROSHIVKA.INI lists for its earlier firmware) must be a file of the program
// folder with content before anything is done to the device. The device is then set back to its
// factory settings over the console; a console that rejects the command leaves the address and
// password as they were. The image goes up in a multipart form (one more try after a failure);
// the device writes it and restarts. After a good upload the record describes the updated
// device: the factory password and the target firmware. A failed upload shows its message and
// keeps the firmware (and the credentials when no reset happened); the chain goes on either way.

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_HTTP_FU : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 300; }
  int TimeOutMs() const override { return 60000; }
  StepResult Work() override;

 private:
  // True when the device took the factory reset.
  bool ResetToFactory(TDev& device);
  void ShowUploadError(const std::string& reason);
};
