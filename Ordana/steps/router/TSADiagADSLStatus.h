#pragma once
// Watches the ADSL line come up over the blocking session: polls the line state for up to two
// minutes, then tries the other modulations one by one and restores the chosen one when none
// brings the line up. Cancel, exit or the wizard ending stop it at the next poll: the session is
// closed and no outcome is named.

#include <string>

#include "Ordana/engine/TStepAlgoritm.h"

class TTelnet3R;

class TSADiagADSLStatus : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 350; }
  std::string FailureOutcome() const override { return "ADSLStatusConnectError"; }

 private:
  // Sets AdslDiagState: 0 down, 1 up, 2 initialising, 3 no connection.
  void Poll(int waitMs);
  void SetModulation(const std::string& modulation);
  std::string DetectAdsl2Name();
  void ShowConnecting();
  // The blocking session to the current device, left open for the next request.
  bool Connect();
  // Closes the session of a stopped run.
  StepResult Stop();

  TTelnet3R* session_ = nullptr;
  std::string exitCommand_;
  std::string statusCommand_;
};
