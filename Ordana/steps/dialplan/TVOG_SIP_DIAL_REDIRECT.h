/*
 * Local-call routing page, a CallRoutePage driven by the key set below.
 */
#pragma once
// How local calls go; the step title names the chosen city.

#include "Ordana/steps/dialplan/CallRoutePage.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"

class TVOG_SIP_DIAL_REDIRECT : public CallRoutePage {
 public:
  // In order: title, city-line radio and reserve tick, Internet radio and reserve tick, note, then
  // the plan members LocalRoute and LocalReserve. The final flag is true here and false on the
  // long-distance page.
  static constexpr CallRouteKeys kKeys{"laVOGSIP_Title1",
                                       "VOGSIP_rbLocal_CITY",
                                       "VOGSIP_cbReserveLocalCall_CITY",
                                       "VOGSIP_rbLocal_INTERNET",
                                       "VOGSIP_cbReserveLocalCall_INTERNET",
                                       "VOGSIP_DialRedirectNote",
                                       &TVOGSIP::LocalRoute,
                                       &TVOGSIP::LocalReserve,
                                       true};
  TVOG_SIP_DIAL_REDIRECT(StepServices& services, int32_t stepId)
      : CallRoutePage(services, stepId, kKeys) {}
};
