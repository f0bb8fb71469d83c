#include "Ordana/steps/gateway/TVOG_SA_SetBridge.h"

#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Platform/net/Ipv4Address.h"

namespace {

constexpr int kKeepAliveMs = 10000;
constexpr int kCableMs = 20000;
constexpr int kSwitchMs = 20000;
constexpr int kIfconfigMs = 20000;
// The gateway changes its mode, then the PC's neighbours settle before the scan.
constexpr int kAfterSwitchMs = 30000;
constexpr int kBeforeScanMs = 10000;

bool Dotted(const PelixResult<std::string>& address) {
  if (!address) return false;
  const auto parsed = platform::net::Ipv4Address::Parse(address.Value);
  return parsed && !parsed->IsZero();
}

}  // namespace

StepResult TVOG_SA_SetBridge::Work() {
  TSetup& state = *Services().setup;
  state.BridgeMode = 0;
  const std::string exit = ExitCommand();
  Consoles().LeaveKeptBlocking(exit);
  const std::vector<std::string> mode = ModelLines("MGMTIP", "OPMODE", {}, IfMissing::Log);
  if (mode.empty()) return LoggedOutcome("CanNotFind", "The model has no mode query");

  const GatewayConsole gateway = GatewayLivenessConsoleOf(Device(), exit, *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the gateway's mode was read");
  if (!console) return LoggedOutcome("CanNotFind", "The gateway does not answer");
  // Asked twice: the first answer after a login may still be the old state; the second decides.
  const SentLines modes = SendLines(console, {mode.front(), mode.front()},
                                    {.timeOutMs = gatewayconsole::kLineTimeOutMs});
  if (Stopped()) return LoggedStop("while the gateway's mode was read");
  if (modes.lastReply.empty())
    return LoggedOutcome("CanNotFind", "The gateway does not tell its mode");
  if (!gatewaybridge::ShowsMode(modes.lastReply))
    return LoggedOutcome(
        "CanNotFind", "The gateway's mode reply shows neither mode: \"" + modes.lastReply + "\"");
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
  PrepareManagementIp();
  if (Stopped()) return LoggedStop("while the management address was prepared");

  OpenServices(console);
  KeepAlive(console);
  const SentLines set = SendLines(console, {management.front() + " " + ManagementIp},
                                  {.onFailure = LineFailure::Stop,
                                   .timeOutMs = gatewayconsole::kLineTimeOutMs,
                                   .onCancel = OnCancel::Finish});
  if (!set) return LoggedOutcome("CanNotFind", "The gateway refused its management address");
  Remember();
  SwitchToBridge(console, bridge);
  if (Stopped()) return LoggedStop("after the gateway was switched to bridge mode");
  if (!Pause(kBeforeScanMs)) return LoggedStop("before the gateway was looked for");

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

void TVOG_SA_SetBridge::KeepAlive(KestrumConsole& console) {
  SendLines(console, {Line{"sys atsh", LineFailure::ReconnectAndSkip}},
            {.timeOutMs = kKeepAliveMs, .reconnectDelayMs = gatewayconsole::kLivenessDelayMs});
}

std::string TVOG_SA_SetBridge::ReadWanMac(KestrumConsole& console) {
  KeepAlive(console);
  for (int ask = 0; ask < 2 && !Stopped(); ++ask) {
    const std::string mac =
        gatewaybridge::ParseWanMac(ReadCable(console, {.timeOutMs = kCableMs}).reply);
    if (!mac.empty()) return mac;
  }
  return {};
}

void TVOG_SA_SetBridge::PrepareManagementIp() {
  ManagementIp.clear();
  sipadapter::AdapterInterface adapter(Device().AdapterId,
                                       [this](const std::string& line) { Log(line); });
  if (adapter.Found()) {
    PelixIface& iface = adapter.Iface();
    const PelixResult<std::string> pc =
        iface.IFACE_GetUnusedIP(gatewaybridge::kPcAddressStart, gatewaybridge::kManagementMask,
                                gatewaybridge::kPcHostStart);
    if (Dotted(pc)) {
      if (const PelixDone added = iface.IFACE_AddIP(pc.Value, gatewaybridge::kManagementMask);
          !added)
        Log("The PC's address " + pc.Value + " cannot be added: " + added.Error);
    } else {
      Log("No free address for the PC in the management network");
    }
    const PelixResult<std::string> managed = iface.IFACE_GetUnusedIP(
        gatewaybridge::kManagementAddressStart, gatewaybridge::kManagementMask,
        gatewaybridge::kManagementHostStart);
    if (Dotted(managed)) ManagementIp = managed.Value;
  }
  if (ManagementIp.empty()) ManagementIp = gatewaybridge::kManagementAddressStart;
}

void TVOG_SA_SetBridge::OpenServices(KestrumConsole& console) {
  std::vector<std::string> lines = ModelLines("OTHER_COMMANDS", "ACC_LOAD", {}, IfMissing::Log);
  for (const char* key : {"ACC_TELNET", "ACC_FTP", "ACC_HTTP", "ACC_ICMP", "ACC_SNTP", "ACC_DNS"})
    for (const std::string& line : ModelLines("OTHER_COMMANDS", key, {}, IfMissing::Log))
      lines.push_back(line + " 0");
  for (const char* key : {"ACC_SAVE", "NETBIOS_ON"})
    for (const std::string& line : ModelLines("OTHER_COMMANDS", key, {}, IfMissing::Log))
      lines.push_back(line);
  SendLines(console, lines,
            {.timeOutMs = gatewayconsole::kLineTimeOutMs, .onCancel = OnCancel::Finish});
}

void TVOG_SA_SetBridge::Remember() {
  try {
    platform::win::Registry& registry =
        Services().registry ? *Services().registry : platform::win::DefaultRegistry();
    RegWriteR5301VLAddress(ManagementIp, WanMac, registry);
  } catch (const std::exception& e) {
    Log(std::string("The bridge's address cannot be remembered: ") + e.what());
  }
}

void TVOG_SA_SetBridge::SwitchToBridge(KestrumConsole& console,
                                       const std::vector<std::string>& lines) {
  Log(lines.front());
  // The gateway leaves the session as it takes its new address.
  SendLines(console, lines, {.timeOutMs = kSwitchMs, .onCancel = OnCancel::Finish});
  Services().setup->BridgeMode = 1;
  Pause(kAfterSwitchMs);
  console.Close();
  DeviceMovedTo(ManagementIp);
}

bool TVOG_SA_SetBridge::FindByScan() {
  const auto log = [this](const std::string& line) { Log(line); };
  sipadapter::AdapterInterface adapter(Device().AdapterId, log);
  const std::optional<sipadapter::FoundDevice> found =
      sipadapter::ScanForDevice(adapter, {Device().MAC, WanMac}, log);
  if (!found) return false;
  DeviceMovedTo(found->ip);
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
  const SentLines sent =
      SendLines(console, {gatewaybridge::kIfconfigCommand}, {.timeOutMs = kIfconfigMs});
  const std::string address = gatewaybridge::DhcpAddressOf(sent.lastReply);
  if (address.empty()) {
    Log("Can't find IP by telnet");
    return true;
  }
  DeviceMovedTo(address);
  Log("Set new DHCP IP: " + address);
  return true;
}
