/*
 * Rebuilds the key records from the keys the registry keeps and passes every record's index to the
 * shared writer.
 */
#include "Ordana/steps/powerline/THQL_PW3_A_SAVE_DAK_LIST.h"

#include <numeric>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"

StepResult THQL_PW3_A_SAVE_DAK_LIST::Work() {
  TSetup& state = *Services().setup;
  RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  powerline::MatchDakList(state);
  // Indices run from 0 to size minus 1, so three records give {0,1,2}; an empty list gives none
  // and nothing is written.
  std::vector<std::size_t> all(state.DakList.size());
  std::iota(all.begin(), all.end(), std::size_t{0});
  return WriteRecords(all);
}
