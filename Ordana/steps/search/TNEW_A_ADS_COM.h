#pragma once
// The device search action: after a short timer, roll back the PC changes of earlier searches,
// search, and name the outcome by what was found; a search that finds nothing usable probes the
// factory addresses once more.

#include "Ordana/engine/TStepAlgoritm.h"

#include <string>

class TADS4;
class TDevList;
class TOvTel;

class TNEW_A_ADS_COM : public TStepAlgoritm {
 public:
  TNEW_A_ADS_COM(StepServices& services, int32_t stepId) : TStepAlgoritm(services, stepId) {}

  // Two devices answer at one address with different MACs.
  static bool HasDuplicateAddress(const TDevList& devices);

 protected:
  StepResult Work() override;
  // Runs in service mode too.
  bool RunsInServiceMode() const override { return true; }
  // A failed call of the search server ends the search as if nothing was found.
  std::string FailureOutcome() const override { return "NotPresent"; }

 private:
  void OnSearchTimer();
  // Rolls back, searches, probes the factory addresses when needed; the outcome to name.
  static std::string Search(TADS4& search, TOvTel& session);
};
