/*
 * Reaches the wizard's registry through a step's services and reads the network password stored
 * there, turning a failed read into a logged empty result instead of an exception.
 */
#include "Ordana/steps/powerline/PowerlineRegistry.h"

#include <exception>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"

namespace powerline {

// Required is handed the name "registry" for its failure; the header states that it throws when
// the services hold no registry.
platform::win::Registry& RegistryOf(StepServices& services) {
  return Required(services.registry, "registry");
}

std::optional<std::string> StoredNmk(StepServices& services) {
  try {
    std::string nmk;
    // DefaultNmk is passed to the read, and the header states that it is the value returned when
    // no password is stored.
    RegReadPowerlineNmk(nmk, services.setup->DefaultNmk, RegistryOf(services));
    return nmk;
  } catch (const std::exception& e) {
    services.writeLog(std::string("The stored powerline network password cannot be read: ") +
                      e.what());
    return std::nullopt;
  }
}

}  // namespace powerline
