#pragma once
// Sets the SIP adapter's console password the user typed twice. A password the adapter cannot
// take ("DeviceLoginPassError") is refused before it is touched. An adapter that does not answer,
// or does not take the lines, keeps its password, and so does the device record (the log says
// so); the set-up goes on ("Next") either way.

#include <string>

#include "Ordana/engine/LogSecrets.h"
#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSASetDevicePassSIP : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 18; }
  int TimeOutMs() const override { return 70000; }
  StepResult Work() override;

 private:
  // The password the adapter had, cut from the log for as long as the step lives.
  LogSecrets::Entry oldPassword_;
};
