// The step classes of the device search and identification.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/search/TNEW_A_ADS_COM.h"
#include "Ordana/steps/search/TNEW_A_CheckDevCount.h"
#include "Ordana/steps/search/TNEW_IdentDevice.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "Ordana/steps/search/TNEW_ListIP.h"
#include "Ordana/steps/search/TSADeviceSearch2.h"
#include "Ordana/steps/search/TSASecondDeviceSearch.h"
#include "Ordana/steps/search/TSASetSecondProductModel.h"
#include "Ordana/steps/search/TSA_CheckIdentedDevice.h"
#include "Ordana/steps/search/TSA_CheckIdentedDevice2.h"
#include "Ordana/steps/search/TSA_RollbackAdapters.h"

namespace {

// Lists eleven step classes under the family name "search", one STEP_ROW each.
const StepFamily kSearchSteps{"search",
                              {
                                  STEP_ROW(TNEW_A_ADS_COM),
                                  STEP_ROW(TNEW_A_CheckDevCount),
                                  STEP_ROW(TNEW_ListDevices),
                                  STEP_ROW(TNEW_IdentDevice),
                                  STEP_ROW(TNEW_ListIP),
                                  STEP_ROW(TSA_CheckIdentedDevice),
                                  STEP_ROW(TSA_CheckIdentedDevice2),
                                  STEP_ROW(TSA_RollbackAdapters),
                                  STEP_ROW(TSASetSecondProductModel),
                                  STEP_ROW(TSADeviceSearch2),
                                  STEP_ROW(TSASecondDeviceSearch),
                              }};
// Defined after kSearchSteps in this translation unit, so the family is fully constructed when
// this object's constructor receives it during static initialization. Both objects have internal
// linkage, so nothing outside the file refers to them.
const StepFamilyRegistration kRegistered(kSearchSteps);

}  // namespace
