#pragma once
// The network password of the router powerline actions: the one the part's reply holds taken
// into the wizard state, and the rule the mode chosen in the powerline network dialog (the
// wizard state's HpavMode) sets for it where it meets its console line. The password may come
// from the page, the part or the registry, so the write checks it again by its generation's rule.

#include <functional>
#include <string>
#include <string_view>

class TSetup;

namespace powerline {

// The password a reply to the password query holds becomes the wizard's and the one the part
// had before; a reply that holds none changes nothing.
void TakeNmkReply(TSetup& state, std::string_view reply);

enum class DialogGeneration { kSecond, kThird };

// Why the password may not be sent in the chosen mode, empty when it may: the secured mode
// (HpavMode 0) refuses what its page refuses, the default password among it.
std::function<std::string(std::string_view)> ModeNmkRule(const TSetup& state,
                                                         DialogGeneration generation);

}  // namespace powerline
