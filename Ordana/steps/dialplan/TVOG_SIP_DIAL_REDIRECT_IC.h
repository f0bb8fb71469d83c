/*
 * Long-distance routing page, a CallRoutePage driven by the key set below.
 */
#pragma once
// How long-distance calls go.

#include "Ordana/steps/dialplan/CallRoutePage.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_DIAL_REDIRECT_IC : public CallRoutePage {
 public:
  // The same layout as the local page's keys, bound to LongRoute and LongReserve. The final flag
  // is false here and true on the local page.
  static constexpr CallRouteKeys kKeys{"laVOGSIP_Title2",
                                       "VOGSIP_rbLongDistance_CITY",
                                       "VOGSIP_cbReserveLongDistanceCall_CITY",
                                       "VOGSIP_rbLongDistance_INTERNET",
                                       "VOGSIP_cbReserveLongDistanceCall_INTERNET",
                                       "VOGSIP_DialRedirectNoteIC",
                                       &TVOGSIP::LongRoute,
                                       &TVOGSIP::LongReserve,
                                       false};
  TVOG_SIP_DIAL_REDIRECT_IC(StepServices& services, int32_t stepId)
      : CallRoutePage(services, stepId, kKeys) {}
};
