#include "Ordana/steps/router/TSACheckWANIP.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

StepResult TSACheckWANIP::Work() {
  Services().waits->Wait(1000);
  channel_ = 0;
  round_ = 0;
  waitMs_ = 6000;
  limit_ = 10;
  command_ = diag::DeviceCommand(Devices(), "DIAG", "WAN_IP");
  Services().setup->WanIpCheckResult = false;
  Poll();
  return StepResult::Later();
}

void TSACheckWANIP::Poll() {
  TSetup& state = *Services().setup;
  if (round_ == -1 || state.WanIpCheckResult) return;
  Services().waits->Wait(waitMs_);
  // Only this reply's address counts, not one an earlier request left behind.
  state.RouteGate.clear();
  Request(
      command_ + std::to_string(channel_), GetInetMasks(), [this](bool found) { OnValues(found); },
      [this] { OnFinish(); });
}

void TSACheckWANIP::OnFinish() {
  if (Services().setup->WanIpCheckResult || round_ == -1) return;
  if (round_ >= limit_) {
    round_ = -1;
    return End("AlgoritmDiagTraceDial");
  }
  const int channels = static_cast<int>(Devices().Providers().ChannelList.size());
  if (channel_ < channels - 1) {
    ++channel_;
    waitMs_ = 500;
  } else {
    ++round_;
    channel_ = 0;
    waitMs_ = 6000;
  }
  After(0, [this] { Poll(); });
}

// The label's value is the channel's WAN address: one that is set and not 0.0.0.0 means the
// provider gave the device an address.
void TSACheckWANIP::OnValues(bool found) {
  TSetup& state = *Services().setup;
  if (!found || !diag::IsUsableAddress(state.RouteGate)) return;
  state.WanIpCheckResult = true;
  round_ = -1;
  End("InternetConnectionSuccess");
}
