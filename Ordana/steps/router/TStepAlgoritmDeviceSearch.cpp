#include "Ordana/steps/router/TStepAlgoritmDeviceSearch.h"

StepResult TStepAlgoritmDeviceSearch::Work() {
  // The session's end is ours: no disconnect handler of an earlier step runs for it.
  Consoles().LeaveEvents("sys quit");
  return StepResult::None();
}
