#include "Ordana/steps/wifi/TSA_WAN_WLAN_AP_SETUP.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/JoinPlans.h"
#include "Platform/net/Ipv4Address.h"

namespace {

constexpr uint8_t kBridgeMode = 3;
constexpr uint8_t kUplinkMode = 2;
constexpr uint8_t kAccessPointRadio = 1;
constexpr uint8_t kClientRadio = 2;

}  // namespace

std::vector<std::string> TSA_WAN_WLAN_AP_SETUP::SetupLines() {
  TSetup& state = *Services().setup;
  const TWLAN& network = *state.CurrentWlan;
  const bool bridge = state.WlanMode == kBridgeMode;
  TComX lines;
  const wan::CommandLookup commands = joinplans::WithFactoryClone(Lookup(IfMissing::Log));
  const auto add = [&](const char* section, const std::string& key) {
    // Nothing stands in for a command the model lacks: the line is left out.
    if (const auto text = commands(section, key)) lines.AddLine(*text);
  };

  if (!bridge) {
    add("WLAN_AP", "PRECOM");
    lines.AddValue("NUM_OPERATION", state.WlanMode == kUplinkMode ? "1" : "2");
  }
  add("WLAN_COM1", "WLAN_BAND");
  lines.AddValue("BAND", wifisummary::BandValue(network.Band));
  if (bridge) {
    add("WLAN_AP", "MODE_BRIDGE");
    Device().WirelessMode = kClientRadio;
  } else {
    int channel = state.BestWlanChannel();
    if (channel <= 0) {
      Log("No channel from the survey: the access point takes channel " +
          std::to_string(kFallbackChannel));
      channel = kFallbackChannel;
    }
    add("WLAN_AP", "MODE_AP");
    lines.AddValue("CHANNEL_ID", std::to_string(channel));
    Device().WirelessMode = kAccessPointRadio;
  }
  add("WLAN_COM1", "WLAN_ESSID");
  lines.AddValue("SSID", network.Ssid);
  // A security the device has no line for (6: another kind) sends none.
  joinplans::CheckNetworkKey(network, commands);
  if (const std::string key = wifisummary::SecurityLineKey(network.Security, network.Key);
      !key.empty())
    add("WLAN_COM1", key);
  lines.AddValue("KEY", network.Key);
  // The record moves to this address once the set-up is through: only a plain dotted address
  // may go into the line and the record.
  if (!platform::net::Ipv4Address::Parse(state.NewDeviceIp))
    throw CommandValueError("the LAN address \"" + state.NewDeviceIp +
                            "\" is not a dotted IPv4 address");
  add("IP", "ADDRESS");
  lines.AddValue("IP_ADDRESS", state.NewDeviceIp);
  if (bridge) {
    add("WLAN_AP", "PRECOM");
    lines.AddValue("NUM_OPERATION", "3");
  }
  add("WAN_CLONE", "WAN_CLONE");
  // Split at "$" before the values go in: a value never adds a line; one with a control
  // character is refused here, before anything is sent.
  return lines.Expand();
}

StepResult TSA_WAN_WLAN_AP_SETUP::Work() {
  if (!ChosenNetwork("the access point")) return StepResult::Outcome("ConnectError");
  const auto setup = BuiltLines([this] { return SetupLines(); }, "The Wi-Fi settings");
  if (!setup) return RefusedBeforeWrite("ConnectError", "Nothing was written to the router");
  BlockingConsole console = OpenConsole({.attempts = kConnects, .exitCommand = ExitCommand()});
  if (!console)
    return LoggedOutcome("ConnectError", "No session for the Wi-Fi set-up after " +
                                             std::to_string(kConnects) + " connects");
  if (Stopped()) return LoggedStop("the Wi-Fi set-up ends before the router is changed");
  // Once begun, the router takes the set-up whole.
  if (!SendLines(console, *setup, kWhole))
    return LoggedOutcome("ConnectError",
                         "A Wi-Fi set-up line was not answered: nothing more is sent");
  // The reload moves the device to its new address, so its session ends without a prompt; a stop
  // asked from here waits for it, and the record names the router's new role and address.
  WritingUntilDone(DeviceWrite::Kind::Restart);
  const bool bridge = Services().setup->WlanMode == kBridgeMode;
  Chain().ModeSwitched(bridge ? addedtexts::kChainWirelessBridgeAt : addedtexts::kChainWifiRoleAt,
                       ChainDevice::Router, std::nullopt, {Services().setup->NewDeviceIp});
  SendModelCommand(console, "RELOAD", "RELOAD", {}, {.onCancel = OnCancel::Finish});
  console.Close();
  // The device restarts at its new address: the next step must find it there, not at the old
  // one, where the network's own router may answer.
  DeviceMovedTo(Services().setup->NewDeviceIp);
  if (wifisummary::ResetsCloneMac(*setup)) wifisummary::NoteFactoryCloneMac(*Services().setup);
  const TWLAN& network = *Services().setup->CurrentWlan;
  wifisummary::FillSummary(Services(), network.Security, network.Ssid, network.Key);
  wifisummary::SaveParameterFile(Services());
  return StepResult::Outcome("OK");
}
