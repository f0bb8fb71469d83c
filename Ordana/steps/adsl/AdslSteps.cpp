// The step classes of the modems' ADSL line.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/adsl/TADSL_CHECK_ADSL.h"
#include "Ordana/steps/adsl/TSA_ADSL_CHECK_STATUS.h"
#include "Ordana/steps/adsl/TSA_IS_NEED_GET_VPI_VCI.h"
#include "Ordana/steps/adsl/TSA_IsNeedAnnex.h"
#include "Ordana/steps/adsl/TSA_SET_ANNEX.h"
#include "Ordana/steps/adsl/TSA_SYS_REBOOT.h"
#include "Ordana/steps/adsl/TS_GET_VPI_VCI.h"
#include "Ordana/steps/adsl/TStepAnnex.h"

namespace {

// One STEP_ROW for each of the eight step classes included above, under the family name "adsl".
const StepFamily kAdslSteps{"adsl",
                            {
                                STEP_ROW(TSA_SYS_REBOOT),
                                STEP_ROW(TS_GET_VPI_VCI),
                                STEP_ROW(TSA_IS_NEED_GET_VPI_VCI),
                                STEP_ROW(TStepAnnex),
                                STEP_ROW(TSA_IsNeedAnnex),
                                STEP_ROW(TSA_SET_ANNEX),
                                STEP_ROW(TSA_ADSL_CHECK_STATUS),
                                STEP_ROW(TADSL_CHECK_ADSL),
                            }};
// Constructed with the table during static initialisation. Because it sits in an anonymous
// namespace, that construction is its only use.
const StepFamilyRegistration kRegistered(kAdslSteps);

}  // namespace
