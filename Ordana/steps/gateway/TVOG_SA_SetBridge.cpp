/*
 * Switches a gateway from router to bridge mode and finds it again afterwards. Work reads the mode
 * twice and leaves a bridge as it is. It reads the WAN MAC and prepares the management address
 * before anything on the gateway changes; only then are the services opened, the address set and
 * remembered, and the mode switched. FindByScan and FindByConsole then run one after the other,
 * each moving the device record when it finds an address, and the step fails when both miss.
 * BridgeMode in the shared set-up state stays 0 except on the two "Next" ends.
 */
#include "Ordana/steps/gateway/TVOG_SA_SetBridge.h"

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/BridgeAddresses.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
#include "Ordana/steps/shared/GatewayConsole.h"

namespace {

constexpr int kIfconfigMs = 20000;
// The PC's neighbours settle before the scan.
constexpr int kBeforeScanMs = 10000;

}  // namespace

StepResult TVOG_SA_SetBridge::Work() {
  TSetup& state = *Services().setup;
  // Reset first so that every "CanNotFind" or stop leaves BridgeMode at 0; only the two "Next"
  // ends set it to 1.
  state.BridgeMode = 0;
  const std::string exit = ExitCommand();
  // A console kept from an earlier step is left with the model's exit line before a new one is
  // opened here.
  Consoles().LeaveKeptBlocking(exit);
  const std::vector<std::string> mode = ModelLines("MGMTIP", "OPMODE", {}, IfMissing::Log);
  if (mode.empty()) return LoggedOutcome("CanNotFind", "The model has no mode query");

  const GatewayConsole gateway = GatewayLivenessConsoleOf(Device(), exit, *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's mode was read");
  if (!console) return LoggedOutcome("CanNotFind", "The gateway does not answer");
  // Asked twice: the first answer after a login may still be the old state; the second decides.
  const SentLines modes = SendLines(console, {mode.front(), mode.front()},
                                    {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (Stopped()) return LoggedStop("while the gateway's mode was read");
  if (const auto problem = ModeProblem(modes.lastReply))
    return LoggedOutcome("CanNotFind", *problem);
  // A reply that passed ModeProblem but lacks the router-mode marker is taken as a bridge already,
  // and nothing is written.
  if (modes.lastReply.find(gatewaybridge::kRouterMode) == std::string::npos) {
    Log("The gateway works as a bridge already");
    state.BridgeMode = 1;
    return StepResult::Outcome("Next");
  }

  const std::vector<std::string> management = ModelLines("MGMTIP", "MGMTIP", {}, IfMissing::Log);
  const std::vector<std::string> bridge = ModelLines("MGMTIP", "SETBRIDGE", {}, IfMissing::Log);
  if (management.empty() || bridge.empty())
    return LoggedOutcome("CanNotFind", "The model has no management address or bridge command");
  // Read and prepared before the gateway is changed, so that a failure here changes nothing.
  WanMac = ReadWanMac(console);
  if (Stopped()) return LoggedStop("while the gateway's WAN MAC was read");
  if (WanMac.empty()) return LoggedOutcome("CanNotFind", "The gateway's WAN MAC cannot be read");
  const auto log = [this](const std::string& line) { Log(line); };
  ManagementIp = gatewaybridge::PrepareManagementIp(Device().AdapterId, log);
  if (Stopped()) return LoggedStop("while the management address was prepared");

  OpenServices(console);
  KeepAlive(console);
  // A refused line stops the send and fails the step, while a stop asked meanwhile lets this line
  // finish rather than cutting it.
  const SentLines set = SendLines(console, {management.front() + " " + ManagementIp},
                                  {.onFailure = LineFailure::Stop,
                                   .timeOutMs = gatewayconsole::kLineTimeOutMs,
                                   .onCancel = OnCancel::Finish});
  if (!set) return LoggedOutcome("CanNotFind", "The gateway refused its management address");
  // The address and WAN MAC go to the registry only after the gateway has accepted the address.
  gatewaybridge::RememberBridge(RegistryOrDefault(Services()), ManagementIp, WanMac, log);
  SwitchMode(console, bridge, 1, ManagementIp);
  if (Stopped()) return LoggedStop("after the gateway was switched to bridge mode");
  if (!Pause(kBeforeScanMs)) return LoggedStop("before the gateway was looked for");

  // Both searches run whatever the scan found: the scan may move the record, and the console
  // search then tries the address the record holds at that point.
  const bool scanned = FindByScan();
  if (!scanned) Log("New IP: " + Device().IP);
  if (Stopped()) return LoggedStop("while the gateway was looked for");
  const bool answered = FindByConsole();
  if (!scanned && !answered)
    return LoggedOutcome("CanNotFind", "The gateway is found neither by the scan nor at " +
                                           Device().IP + " after its switch to bridge mode");
  state.BridgeMode = 1;
  return StepResult::Outcome("Next");
}

bool TVOG_SA_SetBridge::FindByScan() {
  const std::optional<sipadapter::FoundDevice> found = gatewaybridge::ScanForGateway(
      Device().AdapterId, Device().MAC, WanMac, [this](const std::string& line) { Log(line); });
  if (!found) return false;
  DeviceMovedTo(found->ip);
  // The record takes the WAN MAC only when the scan matched on it; a match on the LAN MAC keeps
  // the record's MAC.
  if (found->mac == WanMac) Device().MAC = WanMac;
  return true;
}

bool TVOG_SA_SetBridge::FindByConsole() {
  const GatewayConsole gateway =
      GatewayLivenessConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) {
    Log("Can't find IP by telnet");
    return false;
  }
  const SentLines sent = SendLines(console, {gatewaybridge::kIfconfigCommand},
                                   {.read = true, .timeOutMs = kIfconfigMs});
  const std::string address = gatewaybridge::DhcpAddressOf(sent.lastReply);
  // A gateway that answered but shows no DHCP address still counts as found, and the record keeps
  // its address.
  if (address.empty()) {
    Log("Can't find IP by telnet");
    return true;
  }
  DeviceMovedTo(address);
  Log("Set new DHCP IP: " + address);
  return true;
}
