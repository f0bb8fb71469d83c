/*
 * Writes the dial plan's rules to the gateway as outgoing-call policies. Work first loads and
 * expands the rules from the dial-code file, the loaded cities and the registry, and stops on a
 * problem before any console opens. It then builds the command lines for the device model and dial
 * type and logs each rule beyond the slot count as not written. Finally it opens the console and
 * sends the lines. DialRulesSet records whether the gateway kept answering to the end.
 */
#include "Ordana/steps/dialplan/TVOG_SIP_SA_SETUP_DIAL_RULES.h"

#include <stdexcept>
#include <vector>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/dialplan/PolicyCommands.h"
#include "Ordana/steps/dialplan/TVOGSIP.h"
#include "Ordana/steps/dialplan/DialPlanStores.h"
#include "Platform/win/Registry.h"

StepResult TVOG_SIP_SA_SETUP_DIAL_RULES::Work() {
  TSetup& state = *Services().setup;
  if (!state.VoipSip) throw std::runtime_error("the wizard state holds no dial plan");
  TVOGSIP& plan = *state.VoipSip;
  platform::win::Registry& registry = RegistryOrDefault(Services());
  // Expansion uses every city held by the store's lists at this point.
  const std::vector<TCityRec> cities = FamilyStoresOf<DialPlanStores>().LoadedCities();
  // Expanding before opening the console means a bad file or rule sends nothing.
  if (const auto problem = LoadAndExpandRules(plan, DialCodesFileOf(state), cities, registry))
    return LoggedOutcome(FailureOutcome(),
                         "The dial rules cannot be written: " + ProblemText(*problem) +
                             "; nothing was sent to the gateway");
  const TDev& device = Device();
  const auto write = BuiltLines(
      [&] { return dialplan::PolicyCommands(plan.Rules.Items(), device.Model, plan.DialType); },
      "The outgoing-call policies");
  // If building the lines fails, the same failure outcome is returned and no console is opened.
  if (!write) return LoggedOutcome(FailureOutcome(), "Nothing was sent to the gateway");
  // Rules past the gateway's slot count are logged one by one; the rest are still written.
  for (const std::string& rule : write->notWritten)
    Log("Rule \"" + rule + "\" is not written: the gateway takes " +
        std::to_string(dialplan::kRuleSlots) + " rules");

  const GatewayConsole gateway = GatewayConsoleOf(device, ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  // Unlike the build failures above, an unreachable gateway gives "DeviceNotPresent".
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  // Once the old policies are freed the new ones go out whole; a gateway that stops answering
  // ends the write after a few lines rather than a time-out for each.
  const SentLines sent = SendLines(console, write->lines,
                                   {.timeOutMs = gatewayconsole::kLineTimeOutMs,
                                    .onCancel = OnCancel::Finish,
                                    .countIgnored = true});
  // Only an unanswered line leaves the flag false; every other end of the send sets it.
  state.DialRulesSet = sent.end != SentLines::End::Unanswered;
  if (!state.DialRulesSet)
    return LoggedOutcome("DeviceNotPresent", "The gateway stopped answering at \"" +
                                                 sent.failedLine +
                                                 "\": its outgoing-call policies are not set");
  return StepResult::Outcome("Next");
}
