#include "Ordana/steps/router/TSADeviceSetup.h"

#include <QString>
#include <optional>

#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/router/PortMappingLines.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/engine/TextCase.h"

using routersteps::SetGauge;

namespace {

// A device that leaves this many commands in a row unanswered, reconnects included, is gone:
// going on would cost a send and a reconnect time-out for every line left.
constexpr int kUnansweredInARow = 3;
// The answer of the sample models to a line they do not take, for models whose table names none.
constexpr const char* kDefaultRefusal = "Invalid command";

// The reply line that holds the refusal, trimmed.
std::string RefusalLine(const std::string& reply, const std::string& refusal) {
  const std::size_t at = reply.find(refusal);
  const std::size_t before = reply.find_last_of("\r\n", at);
  const std::size_t start = before == std::string::npos ? 0 : before + 1;
  const std::size_t end = reply.find_first_of("\r\n", at);
  const std::string line =
      reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return QString::fromStdString(line).trimmed().toStdString();
}

}  // namespace

std::string TSADeviceSetup::Command(const std::string& section, const std::string& key) const {
  std::string text;
  if (TXMLDevice* models = Devices().models) models->GetCommand(section, key, text);
  return text;
}

StepResult TSADeviceSetup::Work() {
  TSetup& state = *Services().setup;
  TXMLProvider& providers = Devices().Providers();
  TTelnet3R& session = Devices().Blocking();
  SetGauge(Services(), 40 * static_cast<int>(providers.ChannelList.size()) + 135);
  providers.PutInternetChannelFirst();
  Devices().Channels().Save(state.StaticRouteNeeded);
  state.NeedFirmwareUpdate = false;
  state.RefusedSetupLines.clear();
  // The command tables are those of the firmware the device runs now: a firmware update before
  // this step changed it since the identification.
  if (state.CurrentDevice) {
    state.Model = state.CurrentDevice->Model;
    state.TargetFirmware = state.CurrentDevice->Firmware;
  }
  ExitCommand = Command("EXIT", "EXIT");
  const std::string outcome = Run(session);
  return outcome.empty() ? StepResult::None() : StepResult::Outcome(outcome);
}

bool TSADeviceSetup::SendOrReconnect(const std::string& line, std::string* reply) {
  std::string text;
  if ((*console_)->SendCommand(line, text)) {
    unansweredInARow_ = 0;
    NoteRefusal(line, text);
  } else if (++unansweredInARow_ >= kUnansweredInARow) {
    return false;
  } else {
    console_->Reconnect();
  }
  if (reply) *reply = text;
  return true;
}

TSADeviceSetup::Recovery TSADeviceSetup::RecoverLine(const std::string& line, bool portMapping) {
  if (Stopped()) return Recovery::Stopped;
  TTelnet3R& session = console_->Session();
  session.Disconnect(ExitCommand);
  Services().waits->Wait(500);
  if (Stopped()) return Recovery::Stopped;
  if (!session.Connect(ReconnectParams)) return Recovery::Lost;
  if (Stopped()) return Recovery::Stopped;
  std::string reply;
  const bool sent =
      portMapping ? session.SendCommandR(line, reply, 7000) || session.SendCommandR("", reply, 3000)
                  : session.SendCommand(line, reply);
  if (!sent) return Recovery::Lost;
  NoteRefusal(line, reply);
  return Recovery::Sent;
}

std::string TSADeviceSetup::Lost(const std::string& reason) {
  Services().writeLog("Device set-up stopped: " + reason + "; nothing more is sent");
  console_->Close();
  return "DeviceNotResponse";
}

void TSADeviceSetup::NoteRefusal(const std::string& line, const std::string& reply) {
  if (refusal_.empty() || reply.find(refusal_) == std::string::npos) return;
  const std::string entry = line + ": " + RefusalLine(reply, refusal_);
  Services().writeLog("The device refused the line " + entry);
  TSetup& state = *Services().setup;
  state.RefusedSetupLines.push_back(CleanLogText(entry, state.Secrets()));
}

std::string TSADeviceSetup::Run(TTelnet3R& session) {
  TSetup& state = *Services().setup;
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
  refusal_ = Command("CONST", "CInvalid_command");
  if (refusal_.empty()) refusal_ = kDefaultRefusal;
  unansweredInARow_ = 0;
  ReconnectParams = TTelnetParams();
  if (state.CurrentDevice) state.CurrentDevice->GetTelnetParams(ReconnectParams);
  ReconnectParams.TimeOut = TimeOutMs();

  // The parameters step leaves the session open; without it, the session starts here.
  BlockingConsole console =
      Consoles().OpenBlocking(Device(), routersteps::HandedOnTimeOut(session, TimeOutMs()),
                              routersteps::HandedOnPolicy(ExitCommand));
  if (!console) return "DeviceNotResponse";
  console_ = &console;
  struct Forget {
    BlockingConsole*& console;
    ~Forget() { console = nullptr; }
  } forget{console_};
  if (Stopped()) return {};
  // The node pass reads a reply constant of the identified model and firmware.
  LoadReplyConstants(Devices().Models());

  const auto unanswered = [this](const std::string& line) {
    return Lost("no answer to " + std::to_string(kUnansweredInARow) +
                " commands in a row, the last " + line);
  };
  for (int node = 1; node <= 8; ++node) {
    if (Stopped()) return {};
    const std::string n = std::to_string(node);
    if (!SendOrReconnect(NdIndex + " " + n)) return unanswered(NdIndex + " " + n);
    state.VpiVciAnswer = true;
    if (Stopped()) return {};
    std::string display;
    if (!SendOrReconnect(NdDisp + " " + n, &display)) return unanswered(NdDisp + " " + n);
    if (Stopped()) return {};
    const std::string& mark = ReplyConstant("CVPI_VCI");
    if (!mark.empty() && display.find(mark) != std::string::npos) continue;
    const std::string lines[] = {NdClear,
                                 NdIspName + " " + n,
                                 NdVpi + " " + std::to_string(DummyVpi),
                                 NdVci + " " + std::to_string(DummyVci),
                                 NdDisable,
                                 NdSave};
    for (const std::string& line : lines) {
      if (!SendOrReconnect(line)) return unanswered(line);
      if (Stopped()) return {};
    }
    ++DummyVpi;
    ++DummyVci;
  }

  if (!state.PppoePassThrough) {
    for (const char* key : {"INDEX", "NO", "SAVE"}) {
      const std::string line = Command("POE_PASS_SEL", key);
      if (!SendOrReconnect(line)) return unanswered(line);
      if (Stopped()) return {};
    }
  }

  const std::vector<std::string> script = Devices().Commands().BuildSetupScript();
  // A line lost on its resend ends the run: what follows (the node save among it) must not
  // store a channel that lacks it.
  const auto recover = [this](const std::string& line,
                              bool portMapping) -> std::optional<std::string> {
    switch (RecoverLine(line, portMapping)) {
      case Recovery::Sent:
        return std::nullopt;
      case Recovery::Stopped:
        return std::string();
      case Recovery::Lost:
        break;
    }
    return Lost("the line " + line + " was not taken on its resend");
  };
  for (const std::string& line : script) {
    if (Stopped()) return {};
    std::string reply;
    if (session.SendCommand(line, reply)) {
      NoteRefusal(line, reply);
      continue;
    }
    if (auto end = recover(line, false)) return *end;
  }

  TXMLProvider& providers = Devices().Providers();
  const auto& channels = providers.ChannelList;
  if (!channels.empty() && channels.front()->MTU != 0) {
    const std::string line = "ip mtu " + std::to_string(channels.front()->MTU);
    std::string reply;
    if (session.SendCommand(line, reply)) NoteRefusal(line, reply);
  }

  PortMappingInput mapping;
  mapping.command = [this](const std::string& section, const std::string& key) {
    return Command(section, key);
  };
  for (const auto& g : providers.Groups) mapping.groups.push_back(g.get());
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
    if (session.SendCommandR(line, reply, 7000)) {
      NoteRefusal(line, reply);
      continue;
    }
    if (session.SendCommandR("", reply, 3000)) continue;
    if (auto end = recover(line, true)) return *end;
  }

  for (const auto& c : channels) {
    if (AsciiUpper(c->MODE) == "BRIDGE" && AsciiUpper(c->LAN_DHCP) == "FALSE") {
      std::string reply;
      for (const char* line : {"lan index 1", "lan dhcp mode none", "lan save"})
        if (session.SendCommandR(line, reply, 10000)) NoteRefusal(line, reply);
      break;
    }
  }
  console.Close();
  return "ASetInternetSettings";
}
