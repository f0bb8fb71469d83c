/*
 * Keeps the registered adapter keys in step across the shown list (PowerlineDaks), the flagged
 * records (DakList) and the registry. The records are rebuilt to follow the list, an add appends
 * to both and rewrites the registry, a removal writes the registry before either list changes, and
 * RegisteredKeys merges the two lists for duplicate checks.
 */
#include "Ordana/steps/powerline/RegisteredKeys.h"

#include <algorithm>
#include <memory>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"

namespace powerline {

void MatchDakList(TSetup& state) {
  std::vector<std::unique_ptr<TDAK>> records;
  // Records are rebuilt from scratch in the list's order. A record whose key is no longer listed
  // is dropped, and a key listed twice gets two records.
  for (const std::string& key : state.PowerlineDaks) {
    auto record = std::make_unique<TDAK>();
    record->Key = key;
    // Null records are skipped. With several earlier records for one key, the first one gives its
    // Present flag, and a key with no earlier record keeps TDAK's default flag.
    const auto earlier = std::find_if(state.DakList.begin(), state.DakList.end(),
                                      [&](const auto& r) { return r && r->Key == key; });
    if (earlier != state.DakList.end()) record->Present = (*earlier)->Present;
    records.push_back(std::move(record));
  }
  state.DakList = std::move(records);
}

void AddRegisteredKey(TSetup& state, const std::string& key, platform::win::Registry& registry) {
  // The records are matched to the list first, so the appended record lines up with the appended
  // key at the same index.
  MatchDakList(state);
  state.PowerlineDaks.push_back(key);
  auto record = std::make_unique<TDAK>();
  record->Key = key;
  record->Present = true;
  state.DakList.push_back(std::move(record));
  // The whole record list with its flags is written, not just the keys.
  RegWritePowerlineDakRecords(state.DakList, registry);
}

bool RemoveRegisteredKey(TSetup& state, std::size_t index, platform::win::Registry& registry) {
  if (index >= state.PowerlineDaks.size()) return false;
  std::vector<std::string> left = state.PowerlineDaks;
  // Example: with keys [A, B, C] and index 1, left becomes [A, C]. The registry gets [A, C], and
  // MatchDakList then drops B's record.
  left.erase(left.begin() + static_cast<std::ptrdiff_t>(index));
  // The registry first: a write that fails leaves the lists as the registry has them.
  RegWritePowerlineDaks(left, registry);
  state.PowerlineDaks = std::move(left);
  MatchDakList(state);
  return true;
}

std::vector<std::string> RegisteredKeys(const TSetup& state) {
  // The shown list's order comes first, followed by any key that only a record holds. Duplicates
  // already inside PowerlineDaks stay as they are.
  std::vector<std::string> keys = state.PowerlineDaks;
  for (const auto& record : state.DakList)
    if (record && std::find(keys.begin(), keys.end(), record->Key) == keys.end())
      keys.push_back(record->Key);
  return keys;
}

}  // namespace powerline
