#include "Ordana/steps/routes/TSAIsNeedStaticRoute.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"

namespace {

bool HasProviderNetwork(const std::string& value) {
  return value.find("10.253") != std::string::npos || value.find("10.254") != std::string::npos;
}

}  // namespace

StepResult TSAIsNeedStaticRoute::Work() {
  if (Services().setup->StaticRouteNeeded) Probe();
  return StepResult::Outcome("Next");
}

void TSAIsNeedStaticRoute::Probe() {
  TSetup& state = *Services().setup;
  // A login that went through while the probe line failed is tried again as a whole.
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = kMoreLogins,
                                         .waitBeforeMs = kWaitBeforeMs,
                                         .probe = ConnectPolicy::Probe::EveryRound,
                                         .exitCommand = ExitCommand()});
  if (!console || Stopped()) {
    Log("No login to look for the provider network: no static route is set");
    return;
  }
  const std::string inetLabel = ModelCommand("CONST", "Cinet").value_or("");
  state.RouteGate.clear();
  for (const char* key : {"GET_IP0", "GET_IP1"}) {
    const std::string command = ModelCommand("STATIC_ROUTE", key).value_or("");
    std::string reply;
    if (command.empty() || !console.Send(command, reply)) continue;
    if (ReplyShows(reply, "CONST", "Cnot_available")) continue;
    const std::string value = routes::ExtractLabelledValue(reply, inetLabel);
    if (HasProviderNetwork(value)) state.RouteGate = value;
  }
  if (state.RouteGate.empty()) {
    Log("No provider network on the device: no static route is set");
    return;
  }
  const std::string gate = routes::DeriveGate(state.RouteGate);
  if (gate.empty()) {
    Log("The provider network " + state.RouteGate + " gives no gateway: no static route is set");
    return;
  }
  state.RouteGate = gate;
  SendStaticRouteScript(console);
}

void TSAIsNeedStaticRoute::SendStaticRouteScript(BlockingConsole& console) {
  std::vector<std::string> lines;
  try {
    lines = Devices().Commands().AddCommands("STATIC_ROUTE", "STATIC_ROUTE");
  } catch (const CommandValueError& e) {
    Log(std::string("The static route script is not sent: ") + e.what());
    return;
  }
  lines.insert(lines.begin(), std::string());
  SendLines(console, lines, {.onCancel = OnCancel::Finish, .logReplies = false});
  console.Close();
}
