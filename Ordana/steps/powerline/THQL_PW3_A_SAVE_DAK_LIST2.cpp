/*
 * Collects the indices of the records whose Present flag is false and writes only those again
 * through the shared writer.
 */
#include "Ordana/steps/powerline/THQL_PW3_A_SAVE_DAK_LIST2.h"

#include "Ordana/engine/TSetup.h"

StepResult THQL_PW3_A_SAVE_DAK_LIST2::Work() {
  const TSetup& state = *Services().setup;
  std::vector<std::size_t> refused;
  // With every record taken, or no records at all, the list stays empty.
  for (std::size_t at = 0; at < state.DakList.size(); ++at)
    if (!state.DakList[at]->Present) refused.push_back(at);
  return WriteRecords(refused);
}
