#pragma once
// The registry where the router powerline steps keep the network: reached through the step's
// services, and the network password stored there.

#include <optional>
#include <string>

struct StepServices;
namespace platform::win {
class Registry;
}

namespace powerline {

// The wizard's registry; throws when the services have none.
platform::win::Registry& RegistryOf(StepServices& services);

// The stored network password; the default one when none is stored, none when the stored
// value cannot be read (logged).
std::optional<std::string> StoredNmk(StepServices& services);

}  // namespace powerline
