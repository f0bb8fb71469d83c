#pragma once
// The lists that hold the keys of the user's adapters beside the registry (RegisteredKeys.h
// keeps them in step): a key looked up as its console line sends it, the third generation's
// records (DakList) marked after a key write, and the shown list (PowerlineDaks) made from them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TSetup;

namespace powerline {

// Whether keys hold the key as its console line sends it (letters in either case).
bool HoldsKey(const std::vector<std::string>& keys, std::string_view key);

// Marks each record of DakList whose key is in sent: refused (a subsequence of sent in its
// order, as the key write gives it) or accepted; records not sent keep their mark.
void MarkKeys(TSetup& state, const std::vector<std::size_t>& sent,
              const std::vector<std::string>& refused);

// PowerlineDaks made from DakList: the two lists and the registry move together.
void KeysFromRecords(TSetup& state);

}  // namespace powerline
