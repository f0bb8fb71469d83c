/*
 * Rolls back the device search through the shared context and always answers "Next".
 */
#include "Ordana/steps/search/TSA_RollbackAdapters.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TADS4.h"

StepResult TSA_RollbackAdapters::Work() {
  Devices().Search().Rollback();
  return StepResult::Outcome("Next");
}
