#pragma once
// The third generation's key records (the wizard state's DakList), each marked whether the part
// took its key: the marks a key write leaves on them, and the shown key list made from them.

#include <cstddef>
#include <string>
#include <vector>

class TSetup;

namespace powerline {

// Marks each record of DakList whose key is in sent: refused (a subsequence of sent in its
// order, as the key write gives it) or accepted; records not sent keep their mark.
void MarkKeys(TSetup& state, const std::vector<std::size_t>& sent,
              const std::vector<std::string>& refused);

// PowerlineDaks made from DakList: the two lists and the registry move together.
void KeysFromRecords(TSetup& state);

}  // namespace powerline
