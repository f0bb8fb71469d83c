// The static route steps: the ADSL provider network probe and its gateway page, and the route
// list of Ethernet routers with its pages, check, save, gateway and writer actions.

#include "Ordana/engine/StepFamily.h"
#include "Ordana/steps/routes/TSAIsNeedStaticRoute.h"
#include "Ordana/steps/routes/TSA_WAN_NO_SROUTE.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_ADD.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_DELETE.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_EDIT.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_GET_GATE.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_SAVE.h"
#include "Ordana/steps/routes/TSA_WAN_SROUTE_SETUP.h"
#include "Ordana/steps/routes/TSA_WAN_WLAN_CHECK_SROUTE.h"
#include "Ordana/steps/routes/TS_WAN_SROUTE.h"
#include "Ordana/steps/routes/TS_WAN_SROUTE_LIST.h"
#include "Ordana/steps/routes/TStepStaticRouteGate.h"

namespace {

// The family named "routes" holds twelve step classes, one STEP_ROW each, and these rows are the
// whole of it.
const StepFamily kRoutesSteps{"routes",
                              {
                                  STEP_ROW(TSAIsNeedStaticRoute),
                                  STEP_ROW(TStepStaticRouteGate),
                                  STEP_ROW(TS_WAN_SROUTE_LIST),
                                  STEP_ROW(TS_WAN_SROUTE),
                                  STEP_ROW(TSA_WAN_SROUTE_ADD),
                                  STEP_ROW(TSA_WAN_SROUTE_EDIT),
                                  STEP_ROW(TSA_WAN_SROUTE_DELETE),
                                  STEP_ROW(TSA_WAN_SROUTE_SAVE),
                                  STEP_ROW(TSA_WAN_SROUTE_GET_GATE),
                                  STEP_ROW(TSA_WAN_SROUTE_SETUP),
                                  STEP_ROW(TSA_WAN_NO_SROUTE),
                                  STEP_ROW(TSA_WAN_WLAN_CHECK_SROUTE),
                              }};
// This static object registers the family when the program's statics are set up. The unnamed
// namespace keeps both the table and its registration private to this file.
const StepFamilyRegistration kRegistered(kRoutesSteps);

}  // namespace
