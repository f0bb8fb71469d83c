/*
 * Reads the ADSL line rates over a blocking console and routes on the result. A console that does
 * not open goes straight to RoutingTest. A reply carrying the not-up label sets DslNotUp and ends
 * with "dsl_modem_not_up". PPPoE pass-through or skipped line checks set the console idle timeout
 * and end there. Otherwise RoutingTest chooses "NextStep" for a routed channel or
 * "InternetConnectionBridge".
 */
#include "Ordana/steps/router/TSADiagADSLSpeed.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/AdslLineRates.h"
#include "Ordana/steps/router/DiagSessions.h"

StepResult TSADiagADSLSpeed::Work() {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;

  waits.Wait(500);
  Device();
  waits.Wait(2000);
  BlockingConsole console = OpenConsole(diag::BlockingPolicy(diag::ExitCommand(Devices())));
  if (!console) {
    console.Close();
    return RoutingTest();
  }

  // Cleared first so a flag from an earlier run cannot survive a line that is up.
  state.DslNotUp = false;
  std::string reply;
  {
    const Reading reading(*this);
    diag::SendLines(console, diag::DeviceCommand(Devices(), "DIAG", "ADSL_SPEED"), reply, 10000);
  }
  // The rates are parsed before the not-up check, so they are stored even when the line is down.
  diag::ReadLineRates(reply, ReplyConstant, state);

  if (diag::Contains(reply, ReplyConstant("Cdsl_modem_not_up"))) {
    state.DslNotUp = true;
    return StepResult::Outcome("dsl_modem_not_up");
  }
  console.Close();
  if (state.PppoePassThrough || state.SkipLineDiag) {
    diag::SetConsoleIdleTimeout(Devices(), state, waits, SentHook());
    return StepResult::Outcome(state.PppoePassThrough ? "PPPoE_pass_through" : "Skip");
  }
  return RoutingTest();
}

StepResult TSADiagADSLSpeed::RoutingTest() {
  // Only the routed path clears NailedUp; the bridge path leaves it unchanged.
  if (diag::AnyRoutedChannel(Devices().Providers().ChannelList)) {
    Services().setup->NailedUp = false;
    return StepResult::Outcome("NextStep");
  }
  diag::SetConsoleIdleTimeout(Devices(), *Services().setup, *Services().waits, SentHook());
  return StepResult::Outcome("InternetConnectionBridge");
}
