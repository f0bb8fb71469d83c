#include "Ordana/steps/router/TSADeviceSetup.h"

#include "Ordana/device/ReplyLabels.h"
#include "Ordana/device/TComList.h"
#include "Ordana/device/TTelnet3.h"
#include "Ordana/device/TXMLChannel.h"
#include "Ordana/device/TXMLDevice.h"
#include "Ordana/device/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/PortMappingLines.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

using routersteps::SetGauge;
using routersteps::Upper;

std::string TSADeviceSetup::Command(const std::string& section, const std::string& key) const {
  std::string text;
  if (XMLDevice) XMLDevice->GetCommand(section, key, text);
  return text;
}

bool TSADeviceSetup::Stopped() const {
  return Services().setup->CancelRequested || Services().exitFlag;
}

StepResult TSADeviceSetup::Work() {
  TSetup& state = *Services().setup;
  if (state.ServiceMode) return StepResult::None();
  if (!XMLProvider || !Telnet3R)
    throw std::runtime_error("the device set-up has no provider data or console session");
  SetGauge(Services(), 40 * static_cast<int>(XMLProvider->ChannelList.size()) + 135);
  XMLProvider->PutInternetChannelFirst();
  if (XMLChannel) XMLChannel->Save(state.StaticRouteNeeded);
  state.NeedFirmwareUpdate = false;
  // The command tables are those of the firmware the device runs now: a firmware update before
  // this step changed it since the identification.
  if (state.CurrentDevice) {
    state.Model = state.CurrentDevice->Model;
    state.TargetFirmware = state.CurrentDevice->Firmware;
  }
  ExitCommand = Command("EXIT", "EXIT");
  const std::string outcome = Run();
  return outcome.empty() ? StepResult::None() : StepResult::Outcome(outcome);
}

void TSADeviceSetup::Reconnect() {
  Telnet3R->Disconnect(ExitCommand);
  Telnet3R->Connect(Telnet3R->LastParams());
}

void TSADeviceSetup::SendOrReconnect(const std::string& line, std::string* reply) {
  std::string text;
  if (!Telnet3R->SendCommand(line, text)) Reconnect();
  if (reply) *reply = text;
}

bool TSADeviceSetup::RecoverLine(const std::string& line, bool portMapping) {
  if (Stopped()) return false;
  Telnet3R->Disconnect(ExitCommand);
  Services().waits->Wait(500);
  if (Stopped()) return false;
  if (!Telnet3R->Connect(ReconnectParams)) return true;
  if (Stopped()) return false;
  std::string reply;
  if (!portMapping) {
    Telnet3R->SendCommand(line, reply);
  } else if (!Telnet3R->SendCommandR(line, reply, 7000)) {
    Telnet3R->SendCommandR("", reply, 3000);
  }
  return true;
}

std::string TSADeviceSetup::Run() {
  TSetup& state = *Services().setup;
  TTelnet3R& session = *Telnet3R;
  DummyVpi = 240;
  DummyVci = 65000;
  NdIndex = Command("NODE_DISABLE", "ND_INDEX");
  NdDisp = Command("NODE_DISABLE", "ND_DISP");
  NdClear = Command("NODE_DISABLE", "ND_CLEAR");
  NdIspName = Command("NODE_DISABLE", "ND_ISPNAME");
  NdVpi = Command("NODE_DISABLE", "ND_VPI");
  NdVci = Command("NODE_DISABLE", "ND_VCI");
  NdDisable = Command("NODE_DISABLE", "ND_DISABLE");
  NdSave = Command("NODE_DISABLE", "ND_SAVE");
  ReconnectParams = TTelnetParams();
  if (state.CurrentDevice) state.CurrentDevice->GetTelnetParams(ReconnectParams);
  ReconnectParams.TimeOut = 50000;

  // The parameters step leaves the session open; without it, the session starts here.
  const TTelnetParams first = routersteps::SessionParams(session, state, ReconnectParams.TimeOut);
  bool connected = false;
  for (int round = 0; round < 2; ++round) {
    std::string reply;
    connected = session.Connect(first) && session.SendCommand("sys atsh", reply);
    if (connected) break;
    session.Disconnect(ExitCommand);
    connected = session.Connect(first) || session.Connect(first);
  }
  if (!connected) return "DeviceNotResponse";
  if (Services().exitFlag) return {};
  // The node pass reads a reply constant of the identified model and firmware.
  if (XMLDevice) LoadReplyConstants(*XMLDevice);

  for (int node = 1; node <= 8; ++node) {
    if (Stopped()) return {};
    const std::string n = std::to_string(node);
    SendOrReconnect(NdIndex + " " + n);
    state.VpiVciAnswer = true;
    if (Services().exitFlag) return {};
    std::string display;
    SendOrReconnect(NdDisp + " " + n, &display);
    if (Services().exitFlag) return {};
    const std::string& mark = ReplyConstant("CVPI_VCI");
    if (!mark.empty() && display.find(mark) != std::string::npos) continue;
    SendOrReconnect(NdClear);
    if (Services().exitFlag) return {};
    SendOrReconnect(NdIspName + " " + n);
    if (Services().exitFlag) return {};
    SendOrReconnect(NdVpi + " " + std::to_string(DummyVpi));
    SendOrReconnect(NdVci + " " + std::to_string(DummyVci));
    SendOrReconnect(NdDisable);
    SendOrReconnect(NdSave);
    if (Services().exitFlag) return {};
    ++DummyVpi;
    ++DummyVci;
  }

  if (!state.PppoePassThrough) {
    for (const char* key : {"INDEX", "NO", "SAVE"}) {
      SendOrReconnect(Command("POE_PASS_SEL", key));
      if (Services().exitFlag) return {};
    }
  }

  std::vector<std::string> script;
  try {
    script = ComList->BuildSetupScript();
  } catch (const std::exception&) {
    session.Disconnect(ExitCommand);
    throw;
  }
  for (const std::string& line : script) {
    if (Stopped()) return {};
    std::string reply;
    if (!session.SendCommand(line, reply) && !RecoverLine(line, false)) return {};
  }

  const auto& channels = XMLProvider->ChannelList;
  if (!channels.empty() && channels.front()->MTU != 0) {
    std::string reply;
    session.SendCommand("ip mtu " + std::to_string(channels.front()->MTU), reply);
  }

  PortMappingInput mapping;
  mapping.command = [this](const std::string& section, const std::string& key) {
    return Command(section, key);
  };
  for (const auto& g : XMLProvider->Groups) mapping.groups.push_back(g.get());
  for (const auto& c : channels) mapping.channels.push_back(c.get());
  mapping.portMappingUsed = state.PortMappingUsed;
  mapping.modelUsbPorts = state.CurrentDevice ? state.CurrentDevice->Device.NUM_USB : 0;
  std::vector<std::string> lines = BuildPortMappingV2(mapping);
  for (auto* build : {&BuildPortMappingV3, &BuildPortMappingV4}) {
    const std::vector<std::string> more = (*build)(mapping);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  for (const std::string& line : lines) {
    if (Stopped()) return {};
    std::string reply;
    if (session.SendCommandR(line, reply, 7000) || session.SendCommandR("", reply, 3000)) continue;
    if (!RecoverLine(line, true)) return {};
  }

  for (const auto& c : channels) {
    if (Upper(c->MODE) == "BRIDGE" && Upper(c->LAN_DHCP) == "FALSE") {
      std::string reply;
      for (const char* line : {"lan index 1", "lan dhcp mode none", "lan save"})
        session.SendCommandR(line, reply, 10000);
      break;
    }
  }
  session.Disconnect(ExitCommand);
  return "ASetInternetSettings";
}
