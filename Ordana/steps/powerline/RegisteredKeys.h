#pragma once
// The keys of the user's adapters, kept in three places that must agree: the list the dialogs
// show (PowerlineDaks), the records with their accepted flags (DakList) and the registry. Every
// add and delete goes through here, so after each one the three hold the same keys in the same
// order, and an add keeps the keys registered before it.

#include <cstddef>
#include <string>
#include <vector>

class TSetup;
namespace platform::win {
class Registry;
}

namespace powerline {

// The records follow the shown list: one per key, in its order; a record of a key listed before
// keeps its flag, a new one starts as not accepted.
void MatchDakList(TSetup& state);
// Adds a key the powerline part accepted and rewrites the registry list.
void AddRegisteredKey(TSetup& state, const std::string& key, platform::win::Registry& registry);
// Removes the key at index of the shown list and rewrites the registry list; false when there is
// none there. A registry write that fails throws and leaves both lists as they were.
bool RemoveRegisteredKey(TSetup& state, std::size_t index, platform::win::Registry& registry);
// Every key registered so far, in either list: a key typed again must be neither.
std::vector<std::string> RegisteredKeys(const TSetup& state);

}  // namespace powerline
