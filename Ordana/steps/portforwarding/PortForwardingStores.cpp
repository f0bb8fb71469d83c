#include "Ordana/steps/portforwarding/PortForwardingStores.h"

std::unique_ptr<FamilyStores> CreatePortForwardingStores(StepServices&) {
  return std::make_unique<PortForwardingStores>();
}
