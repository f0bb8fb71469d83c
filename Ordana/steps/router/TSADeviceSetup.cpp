#include "Ordana/steps/router/TSADeviceSetup.h"

#include <QString>

#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"
#include "Ordana/steps/router/PortMappingLines.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/engine/TextCase.h"

namespace {

// The answer of the sample models to a line they do not take, for models whose table names none.
constexpr const char* kDefaultRefusal = "Invalid command";
// The VPI and VCI a disabled node is moved to, one more for each node cleared.
constexpr int kDummyVpi = 240;
constexpr int kDummyVci = 65000;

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
  routersteps::SetGauge(Services(), 40 * static_cast<int>(providers.ChannelList.size()) + 135);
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
  const std::string outcome = Run();
  return outcome.empty() ? StepResult::None() : StepResult::Outcome(outcome);
}

void TSADeviceSetup::NoteRefusal(const std::string& line, const std::string& reply) {
  if (refusal_.empty() || reply.find(refusal_) == std::string::npos) return;
  const std::string entry = line + ": " + RefusalLine(reply, refusal_);
  Services().writeLog("The device refused the line " + entry);
  TSetup& state = *Services().setup;
  state.RefusedSetupLines.push_back(CleanLogText(entry, state.Secrets()));
}

std::string TSADeviceSetup::Halted() {
  Services().writeLog(
      "Device set-up stopped: the lines sent so far are in the device, the rest of the set-up "
      "was not sent");
  return {};
}

std::optional<std::string> TSADeviceSetup::Ended(BlockingConsole& console, const SentLines& sent) {
  std::string reason;
  switch (sent.end) {
    case SentLines::End::Complete:
      return std::nullopt;
    case SentLines::End::Stopped:
      return Halted();
    case SentLines::End::Unanswered:
      reason = "no answer to " + std::to_string(kUnansweredInARow) +
               " commands in a row, the last " + sent.failedLine;
      break;
    case SentLines::End::Failed:
      reason = "the line " + sent.failedLine + " was not taken on its resend";
      break;
  }
  Services().writeLog("Device set-up stopped: " + reason + "; nothing more is sent");
  console.Close();
  return "DeviceNotResponse";
}

std::optional<std::string> TSADeviceSetup::ClearNodes(BlockingConsole& console) {
  TSetup& state = *Services().setup;
  const auto command = [this](const char* key) {
    return ModelCommand("NODE_DISABLE", key).value_or("");
  };
  // A failed line reconnects and the pass goes on; the count of unanswered lines runs over the
  // node and pass-through passes.
  int unanswered = 0;
  const SendPolicy pass = {.onFailure = LineFailure::ReconnectAndSkip,
                           .unansweredInARow = &unanswered,
                           .logReplies = false,
                           .onReply = refused_};
  int vpi = kDummyVpi, vci = kDummyVci;
  for (int node = 1; node <= 8; ++node) {
    const std::string n = std::to_string(node);
    const SentLines shown =
        SendLines(console, {command("ND_INDEX") + " " + n, command("ND_DISP") + " " + n}, pass);
    if (auto end = Ended(console, shown)) return end;
    state.VpiVciAnswer = true;
    // A display left unanswered is read as far as it came.
    const std::string& display = shown.failedReply.empty() ? shown.lastReply : shown.failedReply;
    const std::string& mark = ReplyConstant("CVPI_VCI");
    if (!mark.empty() && display.find(mark) != std::string::npos) continue;
    WritingUntilDone(DeviceWrite::Kind::Setup);  // a cleared node is written back with the set-up
    const SentLines cleared = SendLines(console,
                                        {command("ND_CLEAR"), command("ND_ISPNAME") + " " + n,
                                         command("ND_VPI") + " " + std::to_string(vpi++),
                                         command("ND_VCI") + " " + std::to_string(vci++),
                                         command("ND_DISABLE"), command("ND_SAVE")},
                                        pass);
    if (auto end = Ended(console, cleared)) return end;
  }
  if (state.PppoePassThrough) return std::nullopt;
  std::vector<std::string> off;
  for (const char* key : {"INDEX", "NO", "SAVE"})
    off.push_back(ModelCommand("POE_PASS_SEL", key).value_or(""));
  return Ended(console, SendLines(console, off, pass));
}

std::vector<std::string> TSADeviceSetup::PortMappingLines() const {
  const TSetup& state = *Services().setup;
  const TXMLProvider& providers = Devices().Providers();
  PortMappingInput mapping;
  mapping.command = [this](const std::string& section, const std::string& key) {
    return ModelCommand(section, key).value_or("");
  };
  for (const auto& g : providers.Groups) mapping.groups.push_back(g.get());
  for (const auto& c : providers.ChannelList) mapping.channels.push_back(c.get());
  mapping.portMappingUsed = state.PortMappingUsed;
  mapping.modelUsbPorts = state.CurrentDevice ? state.CurrentDevice->Device.NUM_USB : 0;
  std::vector<std::string> lines = BuildPortMappingV2(mapping);
  for (auto* build : {&BuildPortMappingV3, &BuildPortMappingV4}) {
    const std::vector<std::string> more = (*build)(mapping);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

std::string TSADeviceSetup::Run() {
  refusal_ = ModelCommand("CONST", "CInvalid_command").value_or("");
  if (refusal_.empty()) refusal_ = kDefaultRefusal;
  // The set-up lines may carry the account: their replies stay out of the log.
  refused_ = [this](const std::string& line, const std::string& reply) {
    NoteRefusal(line, reply);
  };

  // The parameters step leaves the session open; without it, the session starts here.
  BlockingConsole console =
      Consoles().OpenHandedOn(Device(), TimeOutMs(), routersteps::HandedOnPolicy(ExitCommand()));
  if (!console) return "DeviceNotResponse";
  if (Stopped()) return Halted();
  // The node pass reads a reply constant of the identified model and firmware.
  LoadReplyConstants(Devices().Models());
  if (auto end = ClearNodes(console)) return *end;
  if (Stopped()) return Halted();

  // A set-up or port-mapping line lost on its resend ends the run: what follows (the node save
  // among it) must not store a channel that lacks it.
  SendPolicy resend = {.onFailure = LineFailure::ReconnectAndResend,
                       .reconnectDelayMs = 500,
                       .logReplies = false,
                       .onReply = refused_};
  if (auto end =
          Ended(console, SendLines(console, Devices().Commands().BuildSetupScript(), resend)))
    return *end;

  const auto& channels = Devices().Providers().ChannelList;
  const SendPolicy whole = {.onCancel = OnCancel::Finish, .logReplies = false, .onReply = refused_};
  // A stop that came with the end of a batch ends the set-up there: the lists below would go
  // out whole.
  if (Stopped()) return Halted();
  if (!channels.empty() && channels.front()->MTU != 0)
    SendLines(console, {"ip mtu " + std::to_string(channels.front()->MTU)}, whole);

  // A slow model answers a port-mapping line only at the next prompt.
  resend.timeOutMs = 7000;
  resend.emptyLineMs = 3000;
  if (auto end = Ended(console, SendLines(console, PortMappingLines(), resend))) return *end;

  if (Stopped()) return Halted();
  for (const auto& c : channels) {
    if (AsciiUpper(c->MODE) == "BRIDGE" && AsciiUpper(c->LAN_DHCP) == "FALSE") {
      SendPolicy dhcp = whole;
      dhcp.timeOutMs = 10000;
      SendLines(console, {"lan index 1", "lan dhcp mode none", "lan save"}, dhcp);
      break;
    }
  }
  console.Close();
  return "ASetInternetSettings";
}
