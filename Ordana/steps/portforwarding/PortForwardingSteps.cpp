// The port-forwarding family: the device check, UPnP, the rules' set-up and its preparation, the
// rule page, and the stores its steps share.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/TPFA_CHECK_DEVICE.h"
#include "Ordana/steps/portforwarding/TPFA_PREPARE.h"
#include "Ordana/steps/portforwarding/TPFA_SETUP.h"
#include "Ordana/steps/portforwarding/TPFA_SET_UPNP_ON_OFF.h"
#include "Ordana/steps/portforwarding/TPFS_RULES_LIST.h"

namespace {

const StepFamily kPortForwardingSteps{"portforwarding",
                                      {
                                          STEP_ROW(TPFA_CHECK_DEVICE),
                                          STEP_ROW(TPFA_SET_UPNP_ON_OFF),
                                          STEP_ROW(TPFA_SETUP),
                                          STEP_ROW(TPFA_PREPARE),
                                          STEP_ROW(TPFS_RULES_LIST),
                                      },
                                      CreatePortForwardingStores};
const StepFamilyRegistration kRegistered(kPortForwardingSteps);

}  // namespace
