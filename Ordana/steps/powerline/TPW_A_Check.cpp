/*
 * Restarts the bridge's powerline part and reads its station table over one blocking session, and
 * records in the chain whether the adapters were left cut off.
 */
#include "Ordana/steps/powerline/TPW_A_Check.h"

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"

StepResult TPW_A_Check::Work() {
  // Reset before anything else, so a later visit to the key page shows its common note rather than
  // an earlier refusal.
  Services().setup->PowerlineCheck = powerlinekeys::kKeysValid;
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = 1,
                                         .probe = ConnectPolicy::Probe::OnFailure,
                                         .exitCommand = ExitCommand()});
  if (!console) return LoggedOutcome("Next", "No login to the bridge: its powerline part stays");
  SentLines switched;
  {
    const NamedLines named(*this);
    switched = SendLines(console,
                         ModelLinesOf({{"PW_SWITCH", "OFF"}, {"PW_SWITCH", "ON"}}, IfMissing::Log),
                         {.countIgnored = true});
  }
  // Switched off, the part cuts the adapters off until it is on again: the record says which.
  Chain().Holds(switched ? addedtexts::kChainPowerlineRestarted : addedtexts::kChainPowerlineOff);
  // A stop during the switch lines ends the step only after the chain record is kept, so the
  // record still matches what the bridge was sent.
  if (switched.end == SentLines::End::Stopped) return LoggedStop("while the powerline restarted");
  if (!Pause(kSettleMs)) return LoggedStop("before the station table");
  SendLines(console, ModelLines("PW_DISP", "PW_DISP", {}, IfMissing::Log), {.read = true});
  StepResult result = Leave(console, "Next");
  Log("Disconnect!");
  return result;
}
