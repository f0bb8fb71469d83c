// The 9108 router line: the firmware update over FTP, the WAN set-up and the Internet check.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/line9108/T9108_SA_CheckInternetConnection.h"
#include "Ordana/steps/line9108/T9108_SA_INTERNET_SETUP.h"
#include "Ordana/steps/line9108/T9108_SA_UpdateMP.h"

namespace {

const StepFamily kLine9108Steps{"line9108",
                                {
                                    STEP_ROW(T9108_SA_UpdateMP),
                                    STEP_ROW(T9108_SA_INTERNET_SETUP),
                                    STEP_ROW(T9108_SA_CheckInternetConnection),
                                }};
const StepFamilyRegistration kRegistered(kLine9108Steps);

}  // namespace
