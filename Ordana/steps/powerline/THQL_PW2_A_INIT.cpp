/*
 * Reads everything the network dialog needs: it logs in, switches the part on where the status
 * reply says it is off, and reads the encryption marker. It then takes the registered adapters and
 * keys from the registry, matches them, lists the adapters the part sees, and reads the network
 * password where none is known. A router that does not answer skips all of this with "Next".
 */
#include "Ordana/steps/powerline/THQL_PW2_A_INIT.h"

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkPassword.h"
#include "Ordana/steps/powerline/PowerlineWaits.h"
#include "Ordana/steps/powerline/RegisteredKeys.h"

using namespace powerline;

StepResult THQL_PW2_A_INIT::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = Login(2, 5000);
  if (Stopped()) return LoggedStop("before the powerline part was read");
  if (!console) return StepResult::Outcome("Next");
  if (Holds(Query(console, kStatusSection, kStatusKey, kQueryMs), kSwitchedOff)) {
    SwitchPart(console, true, kQueryMs);
    // A wait cut short without a stop goes on with the reading.
    if (!Pause(kAfterSwitchOnMs) && Stopped())
      return LoggedStop("while the powerline part started");
  }
  state.HpavSecureChoice =
      Holds(Query(console, kEncryptSection, kEncryptKey, kQueryMs), kNotSynced);
  RegReadPowerlineMacs(state.PowerlineRegistered, Registry());
  RegReadPowerlineDaks(state.PowerlineDaks, Registry());
  // It is called only after both registry reads, which it matches against each other.
  MatchDakList(state);
  ReadAdapters(console, state.PowerlineFound);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  // A password already in the set-up is not read again from the router.
  if (state.Nmk.empty()) {
    // The reply holds the password: logged only once the log knows to cut it.
    if (const std::optional<std::string> stored =
            Query(console, kKeySection, kGetNmk, kQueryMs, false)) {
      TakeNmkReply(state, *stored);
      Log(*stored);
    }
  }
  // The mode is 1 when the password equals DefaultNmk, else 0.
  state.HpavMode = state.Nmk == state.DefaultNmk ? 1 : 0;
  return StepResult::Outcome("Next");
}
