/*
 * GatewayModeAction's console work for switching the gateway between router and bridge mode:
 * asking and checking the mode, sending the switch, keeping the session alive, reading the WAN MAC
 * and opening the gateway's services. SwitchMode marks the write as a restart, sends the lines,
 * records the change and stores the mode in the set-up state. It then waits for the restart,
 * closes the console and points the step at the new address, so the session must be reopened
 * afterward. ForgetBridge resets the stored mode and deletes the registry entry.
 */
#include "Ordana/steps/gateway/GatewayModeAction.h"

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewayBridge.h"
#include "Ordana/steps/shared/GatewayConsole.h"

namespace {

constexpr int kSwitchMs = 20000;
constexpr int kKeepAliveMs = 10000;
constexpr int kCableMs = 20000;
// The gateway changes its mode (a restart as a router).
constexpr int kAfterSwitchMs = 30000;

}  // namespace

consolelines::SentLines GatewayModeAction::AskMode(KestrumConsole& console) {
  return SendModelCommand(console, "MGMTIP", "OPMODE", {},
                          {.read = true, .timeOutMs = gatewayconsole::kLineTimeOutMs});
}

std::optional<std::string> GatewayModeAction::ModeProblem(const std::string& reply) {
  // An empty reply and a reply with neither mode text are separate problems with their own
  // messages; nullopt means a mode is shown.
  if (reply.empty()) return "The gateway does not tell its mode";
  if (!gatewaybridge::ShowsMode(reply))
    return "The gateway's mode reply shows neither mode: \"" + reply + "\"";
  return std::nullopt;
}

void GatewayModeAction::SwitchMode(KestrumConsole& console, const std::vector<std::string>& lines,
                                   int bridgeMode, const std::string& address) {
  // lines must hold at least one line, since its front is logged.
  Log(lines.front());
  // The switch and the gateway's restart in its new mode are one whole: a stop asked meanwhile
  // waits for the restart, and the record names the mode and the address the gateway answers at.
  WritingUntilDone(DeviceWrite::Kind::Restart);
  SendLines(console, lines, {.timeOutMs = kSwitchMs, .onCancel = OnCancel::Finish});
  // A bridgeMode of 0 records the router-mode text, and any other value records the bridge text.
  Chain().ModeSwitched(bridgeMode == 0 ? addedtexts::kChainGatewayRouterModeAt
                                       : addedtexts::kChainGatewayBridgeModeAt,
                       ChainDevice::Gateway, std::nullopt, {address});
  Services().setup->BridgeMode = bridgeMode;
  Services().setup->GatewayBridgeShown = static_cast<uint8_t>(bridgeMode);
  // Gives the gateway 30 s to restart in its new mode before the session is closed and the step
  // follows the new address.
  Pause(kAfterSwitchMs);
  console.Close();
  DeviceMovedTo(address);
}

void GatewayModeAction::ForgetBridge() {
  Services().setup->BridgeMode = 0;
  // A registry failure is only logged, and the state already says router mode.
  try {
    RegDeleteR5301VLAddress(RegistryOrDefault(Services()));
  } catch (const std::exception& e) {
    Log(std::string("The bridge's remembered address cannot be deleted: ") + e.what());
  }
}

void GatewayModeAction::KeepAlive(KestrumConsole& console) {
  // The line reconnects and is skipped on failure, so a dropped session is renewed before the
  // cable reads.
  SendLines(console, {Line{"sys atsh", LineFailure::ReconnectAndSkip}},
            {.read = true,
             .timeOutMs = kKeepAliveMs,
             .reconnectDelayMs = gatewayconsole::kLivenessDelayMs});
}

std::string GatewayModeAction::ReadWanMac(KestrumConsole& console) {
  KeepAlive(console);
  // The cable status is read at most twice and a stop ends the loop early; two failed reads give
  // an empty MAC.
  for (int ask = 0; ask < 2 && !Stopped(); ++ask) {
    const std::string mac =
        gatewaybridge::ParseWanMac(ReadCable(console, {.timeOutMs = kCableMs}).reply);
    if (!mac.empty()) return mac;
  }
  return {};
}

void GatewayModeAction::OpenServices(KestrumConsole& console) {
  std::vector<std::string> lines = ModelLines("OTHER_COMMANDS", "ACC_LOAD", {}, IfMissing::Log);
  // The load line comes first, each access key's lines get " 0" appended, and the save and NetBIOS
  // lines come last. Keys the model lacks are only logged.
  for (const char* key : {"ACC_TELNET", "ACC_FTP", "ACC_HTTP", "ACC_ICMP", "ACC_SNTP", "ACC_DNS"})
    for (const std::string& line : ModelLines("OTHER_COMMANDS", key, {}, IfMissing::Log))
      lines.push_back(line + " 0");
  for (const char* key : {"ACC_SAVE", "NETBIOS_ON"})
    for (const std::string& line : ModelLines("OTHER_COMMANDS", key, {}, IfMissing::Log))
      lines.push_back(line);
  SendLines(console, lines,
            {.timeOutMs = gatewayconsole::kLineTimeOutMs, .onCancel = OnCancel::Finish});
}
