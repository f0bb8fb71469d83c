// The step classes of the short report for support.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/report/TSA_SIP_REPORT.h"
#include "Ordana/steps/report/TS_SIP_REPORT.h"

namespace {

const StepFamily kReportSteps{"report",
                              {
                                  STEP_ROW(TS_SIP_REPORT),
                                  STEP_ROW(TSA_SIP_REPORT),
                              }};
const StepFamilyRegistration kRegistered(kReportSteps);

}  // namespace
