#include "Ordana/steps/powerline/PowerlineStores.h"

#include "Ordana/engine/StepServices.h"

std::unique_ptr<FamilyStores> CreatePowerlineStores(StepServices& services) {
  return std::make_unique<PowerlineStores>(*services.setup);
}
