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
  ExitCommand = ConsoleStep::ExitCommand();
  const std::string outcome = Run(session);
  return outcome.empty() ? StepResult::None() : StepResult::Outcome(outcome);
}

std::string TSADeviceSetup::Lost(BlockingConsole& console, const std::string& reason) {
  Services().writeLog("Device set-up stopped: " + reason + "; nothing more is sent");
  console.Close();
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
  const auto command = [this](const std::string& section, const std::string& key) {
    return ModelCommand(section, key).value_or("");
  };
  NdIndex = command("NODE_DISABLE", "ND_INDEX");
  NdDisp = command("NODE_DISABLE", "ND_DISP");
  NdClear = command("NODE_DISABLE", "ND_CLEAR");
  NdIspName = command("NODE_DISABLE", "ND_ISPNAME");
  NdVpi = command("NODE_DISABLE", "ND_VPI");
  NdVci = command("NODE_DISABLE", "ND_VCI");
  NdDisable = command("NODE_DISABLE", "ND_DISABLE");
  NdSave = command("NODE_DISABLE", "ND_SAVE");
  refusal_ = command("CONST", "CInvalid_command");
  if (refusal_.empty()) refusal_ = kDefaultRefusal;

  // The parameters step leaves the session open; without it, the session starts here.
  BlockingConsole console =
      Consoles().OpenBlocking(Device(), routersteps::HandedOnTimeOut(session, TimeOutMs()),
                              routersteps::HandedOnPolicy(ExitCommand));
  if (!console) return "DeviceNotResponse";
  if (Stopped()) return {};
  // The node pass reads a reply constant of the identified model and firmware.
  LoadReplyConstants(Devices().Models());

  // The set-up lines may carry the account: their replies stay out of the log.
  const auto refused = [this](const std::string& line, const std::string& reply) {
    NoteRefusal(line, reply);
  };
  // The node and pass-through passes: a failed line reconnects and the pass goes on; the count
  // of unanswered lines runs over both.
  int unanswered = 0;
  const SendPolicy pass = {.onFailure = LineFailure::ReconnectAndSkip,
                           .unansweredInARow = &unanswered,
                           .logReplies = false,
                           .onReply = refused};
  // A set-up or port-mapping line lost on its resend ends the run: what follows (the node save
  // among it) must not store a channel that lacks it.
  const SendPolicy resend = {.onFailure = LineFailure::ReconnectAndResend,
                             .reconnectDelayMs = 500,
                             .logReplies = false,
                             .onReply = refused};
  // The outcome when a list ended the run early: empty on a stop.
  const auto ended = [this, &console](const SentLines& sent) -> std::optional<std::string> {
    switch (sent.end) {
      case SentLines::End::Complete:
        return std::nullopt;
      case SentLines::End::Stopped:
        return std::string();
      case SentLines::End::Unanswered:
        return Lost(console, "no answer to " + std::to_string(kUnansweredInARow) +
                                 " commands in a row, the last " + sent.failedLine);
      case SentLines::End::Failed:
        break;
    }
    return Lost(console, "the line " + sent.failedLine + " was not taken on its resend");
  };

  for (int node = 1; node <= 8; ++node) {
    const std::string n = std::to_string(node);
    const SentLines shown = SendLines(console, {NdIndex + " " + n, NdDisp + " " + n}, pass);
    if (auto end = ended(shown)) return *end;
    state.VpiVciAnswer = true;
    // A display left unanswered is read as far as it came.
    const std::string& display = shown.failedReply.empty() ? shown.lastReply : shown.failedReply;
    const std::string& mark = ReplyConstant("CVPI_VCI");
    if (!mark.empty() && display.find(mark) != std::string::npos) continue;
    const SentLines cleared =
        SendLines(console,
                  {NdClear, NdIspName + " " + n, NdVpi + " " + std::to_string(DummyVpi),
                   NdVci + " " + std::to_string(DummyVci), NdDisable, NdSave},
                  pass);
    if (auto end = ended(cleared)) return *end;
    ++DummyVpi;
    ++DummyVci;
  }
  if (!state.PppoePassThrough) {
    const SentLines off =
        SendLines(console,
                  {command("POE_PASS_SEL", "INDEX"), command("POE_PASS_SEL", "NO"),
                   command("POE_PASS_SEL", "SAVE")},
                  pass);
    if (auto end = ended(off)) return *end;
  }
  if (Stopped()) return {};

  if (auto end = ended(SendLines(console, Devices().Commands().BuildSetupScript(), resend)))
    return *end;

  TXMLProvider& providers = Devices().Providers();
  const auto& channels = providers.ChannelList;
  if (!channels.empty() && channels.front()->MTU != 0)
    SendLines(console, {"ip mtu " + std::to_string(channels.front()->MTU)},
              {.onCancel = OnCancel::Finish, .logReplies = false, .onReply = refused});

  PortMappingInput mapping;
  mapping.command = command;
  for (const auto& g : providers.Groups) mapping.groups.push_back(g.get());
  for (const auto& c : channels) mapping.channels.push_back(c.get());
  mapping.portMappingUsed = state.PortMappingUsed;
  mapping.modelUsbPorts = state.CurrentDevice ? state.CurrentDevice->Device.NUM_USB : 0;
  std::vector<std::string> lines = BuildPortMappingV2(mapping);
  for (auto* build : {&BuildPortMappingV3, &BuildPortMappingV4}) {
    const std::vector<std::string> more = (*build)(mapping);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  // A slow model answers a port-mapping line only at the next prompt.
  SendPolicy mappingPolicy = resend;
  mappingPolicy.timeOutMs = 7000;
  mappingPolicy.emptyLineMs = 3000;
  if (auto end = ended(SendLines(console, lines, mappingPolicy))) return *end;

  for (const auto& c : channels) {
    if (AsciiUpper(c->MODE) == "BRIDGE" && AsciiUpper(c->LAN_DHCP) == "FALSE") {
      SendLines(console, {"lan index 1", "lan dhcp mode none", "lan save"},
                {.timeOutMs = 10000,
                 .onCancel = OnCancel::Finish,
                 .logReplies = false,
                 .onReply = refused});
      break;
    }
  }
  console.Close();
  return "ASetInternetSettings";
}
