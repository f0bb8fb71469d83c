/*
 * Keeps the families that register themselves during static initialisation, in registration order,
 * and runs each family's store maker against the services.
 */
#include "Ordana/engine/StepFamily.h"

#include <stdexcept>

namespace {

// A function-local static is built on first call, so a registration running from another file's
// static initialisation never finds it unconstructed.
std::vector<const StepFamily*>& Families() {
  static std::vector<const StepFamily*> families;
  return families;
}

}  // namespace

StepFamilyRegistration::StepFamilyRegistration(const StepFamily& family) {
  Families().push_back(&family);
}

const std::vector<const StepFamily*>& RegisteredStepFamilies() { return Families(); }

void MakeFamilyStores(const std::vector<const StepFamily*>& families, StepServices& services) {
  for (const StepFamily* family : families) {
    if (!family->makeStores) continue;
    // Only families with a store maker need the wizard state.
    if (!services.setup)
      throw std::logic_error("the " + std::string(family->name) +
                             " step family's stores need the wizard state");
    services.familyStores.Keep(family->name, family->makeStores(services));
  }
}

void MakeLinkedFamilyStores(StepServices& services) {
  MakeFamilyStores(RegisteredStepFamilies(), services);
}
