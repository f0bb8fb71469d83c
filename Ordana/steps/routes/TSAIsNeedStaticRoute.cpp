/*
 * Work runs the probe only when the setup asks for a static route. Probe logs in, reads both WAN
 * interfaces and turns a provider-network address into a .1 gateway. SendStaticRouteScript checks
 * that gateway and the route before it builds the model's lines and sends them. During the probe
 * RouteGate holds the raw provider value and afterwards the derived gateway. RouteSubnetMask may
 * be filled in from RouteSubnetBits.
 */
#include "Ordana/steps/routes/TSAIsNeedStaticRoute.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"
#include "Platform/net/Ipv4Address.h"

namespace {

bool HasProviderNetwork(const std::string& value) {
  // This is a plain substring test, so the value need not begin with these octets.
  return value.find("10.253") != std::string::npos || value.find("10.254") != std::string::npos;
}

// The dotted mask of a prefix length of 0 to 32; empty for any other text.
std::string MaskOfBits(const std::string& bits) {
  // Only one or two digits pass, so std::stoi cannot fail here; "33" to "99" are refused below.
  // Example: "24" gives 255.255.255.0.
  if (bits.empty() || bits.size() > 2 || bits.find_first_not_of("0123456789") != std::string::npos)
    return {};
  const int prefix = std::stoi(bits);
  if (prefix > 32) return {};
  return platform::net::Ipv4Address::MaskFromPrefix(static_cast<unsigned>(prefix)).ToString();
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
  // Cleared so that a gateway from an earlier run cannot remain when neither interface names a
  // provider network.
  state.RouteGate.clear();
  // GET_IP1 is read after GET_IP0, so a provider address on the second interface overwrites one on
  // the first.
  for (const char* key : {"GET_IP0", "GET_IP1"}) {
    const std::string command = ModelCommand("STATIC_ROUTE", key).value_or("");
    std::string reply;
    const Reading reading(*this);
    // A key the model lacks, or a failed send, skips only that interface.
    if (command.empty() || !console.Send(command, reply)) continue;
    if (ReplyShows(reply, "CONST", "Cnot_available")) continue;
    const std::string value = routes::ExtractLabelledValue(reply, inetLabel);
    if (!HasProviderNetwork(value)) continue;
    // Only an address names the provider network: other words are never taken into a line.
    if (wan::IsGatewayAddress(value))
      state.RouteGate = value;
    else
      Log(*wan::GatewayRefused(value));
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
  TSetup& state = *Services().setup;
  // The tariff gives the route's prefix length; the mask is made from it when none is given.
  if (state.RouteSubnetMask.empty()) state.RouteSubnetMask = MaskOfBits(state.RouteSubnetBits);
  std::optional<std::string> refused = wan::GatewayRefused(state.RouteGate);
  if (!refused) refused = wan::RouteRefused(state.RouteSubnetIp, state.RouteSubnetMask);
  // The gateway is judged first, so the log names at most one refusal.
  if (refused) {
    Log(*refused);
    console.Close();
    return;
  }
  std::vector<std::string> lines;
  try {
    lines = Devices().Commands().AddCommands("STATIC_ROUTE", "STATIC_ROUTE");
  } catch (const CommandValueError& e) {
    Log(std::string("The static route script is not sent: ") + e.what());
    return;
  }
  lines.insert(lines.begin(), std::string());
  // A cancel lets the script finish rather than cut it off midway, and its replies are not logged.
  SendLines(console, lines, {.onCancel = OnCancel::Finish, .logReplies = false});
  console.Close();
}
