/*
 * Builds the clone family's stores, each with a new MAC form.
 */
#include "Ordana/steps/macclone/MacCloneStores.h"

std::unique_ptr<FamilyStores> CreateMacCloneStores(StepServices&) {
  return std::make_unique<MacCloneStores>();
}
