/*
 * Logs in to the router only to prove it answers, closing that session at once, then picks the
 * outcome from the saved wizard state.
 */
#include "Ordana/steps/powerline/THQL_SA_CHECK_IPTV_HPAV.h"

#include "Ordana/engine/TSetup.h"

StepResult THQL_SA_CHECK_IPTV_HPAV::Work() {
  const TSetup& state = *Services().setup;
  {
    KestrumConsole console = Login(2, 0);
    if (!console) return StepResult::Outcome("DeviceNotResponse");
  }
  const bool overPowerline = state.IptvConnector == 5 || state.IptvConnector == 6;
  return StepResult::Outcome(state.HpavMode == 2 && overPowerline ? "Off" : "Menu");
}
