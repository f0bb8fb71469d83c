#pragma once
// The short report for support: the PC's network reports, written fresh for this archive in a
// private folder of the run, and a copy of the wizard's log cut of every secret, packed into the
// file chosen on the report page (or, with none chosen, the proposed name for now) in DiagDir.
// "PathEmpty" when the folder is gone, or, with a message box, when the archive cannot be
// written; no half archive is left then. "OK" once it is written; DiagFileName names it.

#include "Ordana/engine/TStepAlgoritm.h"

namespace diagarchive {
class WorkFolder;
}

class TSA_SIP_REPORT : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  StepResult Work() override;
  int GaugeSeconds() const override { return 10; }
  std::string FailureOutcome() const override { return "PathEmpty"; }

 private:
  void RefreshLog(const diagarchive::WorkFolder& work);
  void Log(const std::string& text);
};
