#pragma once
// The rule the mode chosen in the powerline network dialog (the wizard state's HpavMode) sets for
// the network password where it meets its console line. The password may come from the page, the
// part or the registry, so the write checks it again by its generation's rule.

#include <functional>
#include <string>
#include <string_view>

class TSetup;

namespace powerline {

enum class DialogGeneration { kSecond, kThird };

// Why the password may not be sent in the chosen mode, empty when it may: the secured mode
// (HpavMode 0) refuses what its page refuses, the default password among it.
std::function<std::string(std::string_view)> ModeNmkRule(const TSetup& state,
                                                         DialogGeneration generation);

}  // namespace powerline
