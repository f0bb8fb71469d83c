#include "Ordana/steps/powerline/THQL_PW3_A_SAVE_DAK_LIST.h"

#include <memory>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"

StepResult THQL_PW3_A_SAVE_DAK_LIST::Work() {
  TSetup& state = *Services().setup;
  RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  state.DakList.clear();
  std::vector<std::size_t> all;
  for (const std::string& key : state.PowerlineDaks) {
    auto record = std::make_unique<TDAK>();
    record->Key = key;
    all.push_back(state.DakList.size());
    state.DakList.push_back(std::move(record));
  }
  return WriteRecords(all);
}
