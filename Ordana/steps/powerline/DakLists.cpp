/*
 * Helpers over the wizard state's key lists: lookup by SentDak form, the marks a key write leaves
 * on DakList, and PowerlineDaks rebuilt from it.
 */
#include "Ordana/steps/powerline/DakLists.h"

#include <algorithm>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

namespace powerline {

bool HoldsKey(const std::vector<std::string>& keys, std::string_view key) {
  const std::string sent = powerlinekeys::SentDak(key);
  return std::any_of(keys.begin(), keys.end(),
                     [&](const std::string& k) { return powerlinekeys::SentDak(k) == sent; });
}

void MarkKeys(TSetup& state, const std::vector<std::size_t>& sent,
              const std::vector<std::string>& refused) {
  // next walks refused in sent's order, moving only on a match: keys A,B,C sent and refused [B]
  // leave A present, B not, C present.
  std::size_t next = 0;
  for (const std::size_t at : sent) {
    TDAK& record = *state.DakList.at(at);
    const bool wasRefused = next < refused.size() && refused[next] == record.Key;
    if (wasRefused) ++next;
    record.Present = !wasRefused;
  }
}

void KeysFromRecords(TSetup& state) {
  state.PowerlineDaks.clear();
  for (const auto& record : state.DakList) state.PowerlineDaks.push_back(record->Key);
}

}  // namespace powerline
