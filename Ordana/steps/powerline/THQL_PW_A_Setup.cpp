#include "Ordana/steps/powerline/THQL_PW_A_Setup.h"

#include "Ordana/engine/TSetup.h"

using namespace powerline;

StepResult THQL_PW_A_Setup::Work() {
  const Result result = Write();
  if (Stopped()) return ReportedStop("while the powerline network was set up");
  ReportWrite(result == Result::Written && whole_);
  if (result == Result::Written) return StepResult::Outcome("OK");
  const std::string outcome =
      result == Result::ValueRefused
          ? AddedOutcome("Error", "OK", "a value was refused before any line: back to its page")
          : AddedOutcome("DeviceNotResponse", "OK", "the router took no powerline key");
  // Back on the key page the typed values stay to be corrected; anywhere else the state shows
  // only what the router has.
  if (outcome == "OK" || result == Result::NotWritten) KeepWhatTheRouterHas();
  return StepResult::Outcome(outcome);
}

THQL_PW_A_Setup::Result THQL_PW_A_Setup::Write() {
  TSetup& state = *Services().setup;
  state.DakErrors.clear();
  // Password and keys may come from the device or the registry: each is checked before any
  // line goes out, and a set-up with one that cannot be sent sends nothing.
  if (!NetworkKeysSendable()) {
    state.PowerlineCheck = RefusedValueCheck(state.Nmk, state.PowerlineDaks);
    return Result::ValueRefused;
  }
  const std::optional<KeyCommands> commands = NetworkKeyCommands();
  if (!commands) return Result::NotWritten;
  KestrumConsole console = WriteLogin();
  if (!console || Stopped()) return Result::NotWritten;
  const NetworkKeysSent sent = SendNetworkKeys(console, commands->setNmk, commands->setDak, 2000);
  whole_ = sent.allAnswered;
  return sent.nmkAnswered ? Result::Written : Result::NotWritten;
}
