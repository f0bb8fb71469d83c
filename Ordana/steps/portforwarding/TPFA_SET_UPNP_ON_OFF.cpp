/*
 * Runs the ON transition's chain, then continues by OFF unless stopped.
 */
#include "Ordana/steps/portforwarding/TPFA_SET_UPNP_ON_OFF.h"

StepResult TPFA_SET_UPNP_ON_OFF::Work() {
  RunStep(FindTransition("ON"));
  if (Stopped()) return StepResult::None();
  return StepResult::Outcome("OFF");
}
