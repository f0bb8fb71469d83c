#pragma once
// Undoes the PC changes of the device searches and marks a clean exit, then goes on.

#include "Ordana/engine/TStepAlgoritm.h"

class TSA_RollbackAdapters : public TStepAlgoritm {
 public:
  using TStepAlgoritm::TStepAlgoritm;

 protected:
  // A rollback that fails is logged by the search and leaves the exit unclean, so that the next
  // start recovers; the scenario goes on.
  StepResult Work() override;
};
