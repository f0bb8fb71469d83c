#pragma once
// The model commands with which TSASetNailedUp writes whether the PPP channel stays up
// (nailed-up) or dials on demand.

#include <string>
#include <utility>
#include <vector>

namespace nailedup {

using CommandKey = std::pair<std::string, std::string>;

// The commands (section, key) in order: the system log off; then, unless the channel is PPPoA on
// a model that reboots for a PPPoA change (rebootingModel), the channel's session dropped (PPPoE's
// or PPPoA's), the node selected, its flag written (NAILED_UP TRUE or FALSE) and the node saved.
std::vector<CommandKey> Commands(bool pppoa, bool rebootingModel, bool nailedUp);

}  // namespace nailedup
