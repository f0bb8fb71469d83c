// The 720 family: the R-720W's WAN link check, WAN MAC clone, Internet set-up and check, and its
// own Wi-Fi.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/line720/T720_SA_CHECK_INTERNET_CONNECTION.h"
#include "Ordana/steps/line720/T720_SA_CHECK_WAN_LINK_STATUS.h"
#include "Ordana/steps/line720/T720_SA_INTERNET_SETUP.h"
#include "Ordana/steps/line720/T720_SA_WAN_CLONE.h"
#include "Ordana/steps/line720/T720_SA_WLAN_INIT.h"
#include "Ordana/steps/line720/T720_SA_WLAN_SETUP.h"

namespace {

// Lists the six 720 steps under the family name "line720", one STEP_ROW entry per step class.
const StepFamily kLine720Steps{"line720",
                               {
                                   STEP_ROW(T720_SA_CHECK_WAN_LINK_STATUS),
                                   STEP_ROW(T720_SA_WAN_CLONE),
                                   STEP_ROW(T720_SA_INTERNET_SETUP),
                                   STEP_ROW(T720_SA_CHECK_INTERNET_CONNECTION),
                                   STEP_ROW(T720_SA_WLAN_INIT),
                                   STEP_ROW(T720_SA_WLAN_SETUP),
                               }};
// Registers the family when this file's namespace-scope objects are initialised. kLine720Steps is
// defined above it in the same file, so it is already constructed when the registration is built.
const StepFamilyRegistration kRegistered(kLine720Steps);

}  // namespace
