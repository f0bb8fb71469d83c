// The port-forwarding family: the device check, UPnP, the rules' set-up and its preparation, and
// the stores its steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"

namespace {

const StepFamily kPortForwardingSteps{"portforwarding", {}, CreatePortForwardingStores};
const StepFamilyRegistration kRegistered(kPortForwardingSteps);

}  // namespace
