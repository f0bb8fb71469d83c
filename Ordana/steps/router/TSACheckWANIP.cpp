#include "Ordana/steps/router/TSACheckWANIP.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

StepResult TSACheckWANIP::Work() {
  Services().waits->Wait(1000);
  rounds_ = diag::ChannelRounds();
  Services().setup->WanIpCheckResult = false;
  Poll();
  return StepResult::Later();
}

void TSACheckWANIP::Poll() {
  TSetup& state = *Services().setup;
  if (rounds_.Finished() || state.WanIpCheckResult) return;
  Services().waits->Wait(rounds_.WaitMs());
  // Only this reply's address counts, not one an earlier request left behind.
  state.RouteGate.clear();
  Request(
      diag::ChannelCommand(Devices(), "WAN_IP", rounds_.Channel()), GetInetMasks(),
      [this](bool found) { OnValues(found); }, [this] { OnFinish(); });
}

void TSACheckWANIP::OnFinish() {
  if (Services().setup->WanIpCheckResult || rounds_.Finished()) return;
  if (!rounds_.Next(static_cast<int>(Devices().Providers().ChannelList.size())))
    return End("AlgoritmDiagTraceDial");
  After(0, [this] { Poll(); });
}

// The label's value is the channel's WAN address: one that is set and not 0.0.0.0 means the
// provider gave the device an address.
void TSACheckWANIP::OnValues(bool found) {
  TSetup& state = *Services().setup;
  if (!found || !diag::IsUsableAddress(state.RouteGate)) return;
  state.WanIpCheckResult = true;
  rounds_.Finish();
  End("InternetConnectionSuccess");
}
