/*
 * First reading in one console session. A status query may switch the part on, then the adapters
 * fill PowerlineFound, the password reply fills Nmk and the sync query sets HpavSecureChoice. The
 * registry's adapters and keys are read last. A failed login still gives Next.
 */
#include "Ordana/steps/powerline/THQL_PW_A_Check.h"

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkPassword.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"

using namespace powerline;

StepResult THQL_PW_A_Check::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = Login(2, 6000);
  if (Stopped()) return LoggedStop("before the powerline part was read");
  if (!console) return StepResult::Outcome("Next");
  if (Holds(Query(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff))
    SwitchPart(console, true, kQueryMs);
  ReadAdapters(console, state.PowerlineFound);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  // The reply holds the password: logged only once the log knows to cut it.
  const std::optional<std::string> stored = Query(console, kKeySection, kGetNmk, kQueryMs, false);
  // Nmk is emptied first, so an unanswered query leaves no earlier password behind.
  state.Nmk.clear();
  if (stored) {
    TakeNmkReply(state, *stored);
    Log(*stored);
  }
  state.HpavSecureChoice =
      Holds(Query(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  // These reads happen only after a login; without one, PowerlineRegistered and PowerlineDaks keep
  // their values.
  RegReadPowerlineMacs(state.PowerlineRegistered, RegistryOf(Services()));
  RegReadPowerlineDaks(state.PowerlineDaks, RegistryOf(Services()));
  return StepResult::Outcome("Next");
}
