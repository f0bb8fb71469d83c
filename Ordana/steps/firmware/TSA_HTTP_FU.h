#pragma once
// Updates the current device's firmware through its web upload form. The model's update image
// (the first file PROSHIVKA.INI lists for its earlier firmware) must be a file of the program
// folder with content before anything is done to the device. The device is then set back to its
// factory settings over the console; a console that rejects the command leaves the address and
// password as they were. The image goes up in a multipart form (one more try after a failure);
// the device writes it and restarts. After the restart wait the wizard logs in again and asks
// the device which firmware it runs: the record takes that version (a device that does not tell
// leaves it unknown, the image sent unconfirmed) and the credentials it took, and a stop asked
// meanwhile says so. A failed upload, or one the device answered but did not take, shows its
// message; the chain goes on either way: "Next", or "ImageRefused" where the scenario gives the
// step that page and the device reports another firmware than the image (its page says so,
// whether the settings were reset to factory, and the version the device reports).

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
  // The firmware the device reports after the upload, asked with the credentials it had and,
  // after an upload, then with the factory ones (an image may bring them back); the record takes
  // those that logged in (the factory ones after an upload when none did). Empty when the device
  // does not answer or tell.
  std::string ReadFirmware(bool uploaded);
  void ShowUploadError(const std::string& reason);
};
