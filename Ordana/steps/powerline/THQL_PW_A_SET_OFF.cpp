/*
 * Logs in and switches the powerline part off; a failed login or an ignored switch still ends in
 * Next.
 */
#include "Ordana/steps/powerline/THQL_PW_A_SET_OFF.h"

#include "Ordana/engine/TSetup.h"

using namespace powerline;

StepResult THQL_PW_A_SET_OFF::Work() {
  Services().setup->PowerlineCheck = 0;
  KestrumConsole console = Login(2, 0);
  if (Stopped()) return LoggedStop("before the powerline part was switched off");
  // The answer to the switch is not checked.
  if (console) SwitchPart(console, false, kQueryMs);
  return StepResult::Outcome("Next");
}
