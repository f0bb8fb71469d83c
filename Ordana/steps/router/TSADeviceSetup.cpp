#include "Ordana/steps/router/TSADeviceSetup.h"

#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/router/DeviceSetupLines.h"
#include "Ordana/steps/router/RouterStepHelpers.h"

StepResult TSADeviceSetup::Work() {
  TSetup& state = *Services().setup;
  TXMLProvider& providers = Devices().Providers();
  routersteps::SetGauge(Services(), 40 * static_cast<int>(providers.ChannelList.size()) + 135);
  providers.PutInternetChannelFirst();
  Devices().Channels().Save(state.StaticRouteNeeded);
  state.NeedFirmwareUpdate = false;
  state.RefusedSetupLines.clear();
  state.ResultFixedWan.clear();
  // The command tables are those of the firmware the device runs now: a firmware update before
  // this step changed it since the identification.
  if (state.CurrentDevice) {
    state.Model = state.CurrentDevice->Model;
    state.TargetFirmware = state.CurrentDevice->Firmware;
  }
  const std::string outcome = Run();
  return outcome.empty() ? StepResult::None() : StepResult::Outcome(outcome);
}

std::optional<std::string> TSADeviceSetup::ClearNodes(BlockingConsole& console) {
  TSetup& state = *Services().setup;
  devicesetup::NodePass nodes(
      [this](const char* key) { return ModelCommand("NODE_DISABLE", key).value_or(""); },
      ReplyConstant("CVPI_VCI"));
  // A failed line reconnects and the pass goes on; the count of unanswered lines runs over the
  // node and pass-through passes.
  int unanswered = 0;
  const SendPolicy pass = {.onFailure = LineFailure::ReconnectAndSkip,
                           .unansweredInARow = &unanswered,
                           .logReplies = false,
                           .onReply = refused_};
  for (int node = 1; node <= devicesetup::kNodes; ++node) {
    const SentLines shown = SendLines(console, nodes.ShowLines(node), pass);
    if (auto end = devicesetup::Ended(console, shown, log_)) return end;
    state.VpiVciAnswer = true;
    // A display left unanswered is read as far as it came.
    const std::vector<std::string> clear =
        nodes.ClearLines(node, shown.failedReply.empty() ? shown.lastReply : shown.failedReply);
    if (clear.empty()) continue;
    WritingUntilDone(DeviceWrite::Kind::Setup);  // a cleared node is written back with the set-up
    if (auto end = devicesetup::Ended(console, SendLines(console, clear, pass), log_)) return end;
  }
  if (state.PppoePassThrough) return std::nullopt;
  std::vector<std::string> off;
  for (const char* key : {"INDEX", "NO", "SAVE"})
    off.push_back(ModelCommand("POE_PASS_SEL", key).value_or(""));
  return devicesetup::Ended(console, SendLines(console, off, pass), log_);
}

std::string TSADeviceSetup::Run() {
  // The set-up lines may carry the account: their replies stay out of the log.
  refused_ = devicesetup::RefusalKeeper(ModelCommand("CONST", "CInvalid_command").value_or(""),
                                        *Services().setup, log_);
  // Every line is built first: the node pass clears the user's channels.
  const std::optional<devicesetup::SetupLines> lines = devicesetup::BuildLines(
      Devices().Commands(), Devices().Providers(), *Services().setup,
      [this](auto& s, auto& k) { return ModelCommand(s, k).value_or(""); }, log_);
  if (!lines) {
    Consoles().LeaveKeptBlocking(ExitCommand());  // the parameters step may have left it open
    return RefusedBeforeWrite(FailureOutcome(), "The device set-up is not sent").OutcomeName();
  }
  // The parameters step leaves the session open; without it, the session starts here.
  BlockingConsole console =
      Consoles().OpenHandedOn(Device(), TimeOutMs(), routersteps::HandedOnPolicy(ExitCommand()));
  if (!console) return "DeviceNotResponse";
  if (Stopped()) return devicesetup::Halted(log_);
  LoadReplyConstants(Devices().Models());  // the node pass reads one of the model's firmware
  if (auto end = ClearNodes(console)) return *end;
  if (Stopped()) return devicesetup::Halted(log_);

  // A set-up or port-mapping line lost on its resend ends the run: what follows (the node save
  // among it) must not store a channel that lacks it.
  SendPolicy resend = {.onFailure = LineFailure::ReconnectAndResend,
                       .reconnectDelayMs = 500,
                       .logReplies = false,
                       .onReply = refused_};
  // From the script on, the set-up is one whole: a stop waits for its last line.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::Internet);
  if (auto end = devicesetup::Ended(console, SendLines(console, lines->script, resend), log_))
    return *end;
  Services().setup->ResultFixedWan =
      devicesetup::FixedWanAddresses(Devices().Providers().ChannelList);

  const auto& channels = Devices().Providers().ChannelList;
  const SendPolicy whole = {.onCancel = OnCancel::Finish, .logReplies = false, .onReply = refused_};
  if (!channels.empty() && channels.front()->MTU != 0)
    SendLines(console, {"ip mtu " + std::to_string(channels.front()->MTU)}, whole);

  // A slow model answers a port-mapping line only at the next prompt.
  resend.timeOutMs = 7000;
  resend.emptyLineMs = 3000;
  if (auto end = devicesetup::Ended(console, SendLines(console, lines->portMapping, resend), log_))
    return *end;

  if (Stopped()) return devicesetup::Halted(log_);
  if (devicesetup::BridgeWithoutDhcp(channels)) {
    SendPolicy dhcp = whole;
    dhcp.timeOutMs = 10000;
    SendLines(console, {"lan index 1", "lan dhcp mode none", "lan save"}, dhcp);
  }
  console.Close();
  Chain().Written(ChainWrite::Internet);
  return "ASetInternetSettings";
}
