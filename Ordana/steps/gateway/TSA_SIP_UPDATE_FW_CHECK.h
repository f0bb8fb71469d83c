#pragma once
// Whether the gateway's firmware is updated from the PC: the firmware it runs is out of date, or
// the user chose the update, and the program folder holds firmware. The firmware it runs is the
// one the gateway reports now ("show version"), which the device record takes; a gateway that
// does not answer is judged by the record. Keeps that firmware as the one before the update and
// points the wizard state at the model's newest firmware, the target of the update.

#include <string>

#include "Ordana/steps/base/BlockingConsoleAction.h"

class TSA_SIP_UPDATE_FW_CHECK : public BlockingConsoleAction {
 public:
  using BlockingConsoleAction::BlockingConsoleAction;

 protected:
  int GaugeSeconds() const override { return 120; }
  int TimeOutMs() const override { return 20000; }
  StepResult Work() override;

 private:
  // The firmware the gateway reports; empty when it does not answer or tell.
  std::string ReadVersion();
};
