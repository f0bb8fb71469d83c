/*
 * One console session: after the login and a pause, the adapter listing fills PowerlineDevices,
 * which is compared against PowerlineFound from the first reading. The registry writes follow. The
 * console is closed only after the outcome has been worked out.
 */
#include "Ordana/steps/powerline/THQL_PW_A_CHECK_NEW.h"

#include <algorithm>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/PowerlineRegistry.h"

using namespace powerline;

StepResult THQL_PW_A_CHECK_NEW::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = Login(2, 15000);
  if (Stopped()) return LoggedStop("before the powerline re-check");
  if (!console) return StepResult::Outcome("NOT_FOUND");
  // A shortened pause only stops the step when a stop was asked for.
  if (!Pause(kAfterSwitchMs) && Stopped()) return LoggedStop("before the powerline re-check");
  ReadAdapters(console, state.PowerlineDevices);
  if (Stopped()) return LoggedStop("while the powerline part was read");
  state.PowerlineNew.clear();
  // The order of PowerlineDevices is kept: devices {A,B,C} against found {A} give new {B,C}.
  for (const std::string& mac : state.PowerlineDevices)
    if (std::find(state.PowerlineFound.begin(), state.PowerlineFound.end(), mac) ==
        state.PowerlineFound.end())
      state.PowerlineNew.push_back(mac);
  platform::win::Registry& registry = RegistryOf(Services());
  // StorableAdapters gets Log to write its notes.
  RegWritePowerlineMacs(
      StorableAdapters(state.PowerlineDevices, [this](const std::string& text) { Log(text); }),
      registry);
  if (powerlinekeys::StorableText(state.Nmk))
    RegWritePowerlineNmk(state.Nmk, registry);
  else
    Log("The network password holds bytes that are no text: it is not stored, the stored one "
        "is kept");
  RegWritePowerlineEncrypt(state.HpavSecureChoice != 0, registry);
  // The keys the router refused are not stored as registered.
  std::vector<std::string> taken;
  // For example, keys {K1,K2} with K2 in DakErrors store only {K1}; with no errors every key is
  // stored.
  for (const std::string& key : state.PowerlineDaks)
    if (std::find(state.DakErrors.begin(), state.DakErrors.end(), key) == state.DakErrors.end())
      taken.push_back(key);
  RegWritePowerlineDaks(taken, registry);
  // The outcome rests on three facts: whether there are no keys, whether there is any new adapter,
  // and whether there is any adapter at all.
  const std::string outcome = CheckNewOutcome(
      state.PowerlineDaks.empty(), !state.PowerlineNew.empty(), !state.PowerlineDevices.empty());
  console.Close();
  return StepResult::Outcome(outcome);
}
