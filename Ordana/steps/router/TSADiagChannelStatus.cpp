/*
 * Polls the dial channel's state over the event-driven session. Work finds the channel, resets the
 * counters and AdslState, and sends the first request; each answer reaches OnValues. OnValues ends
 * the step on state 5 or 0, or once the limit is passed, and otherwise schedules the next Poll 5 s
 * later. Without a dial channel the step ends at once.
 */
#include "Ordana/steps/router/TSADiagChannelStatus.h"

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/TSetup.h"

StepResult TSADiagChannelStatus::Work() {
  channel_ = diag::DialChannelIndex(Devices());
  if (channel_ < 0) return StepResult::Outcome("ACheckInternetConnection");
  limit_ = 24;
  // Counted per run: a second diagnosis in the same wizard run gets its own 24 polls.
  polls_ = 0;
  Services().setup->AdslState = 0;
  Poll();
  return StepResult::Later();
}

void TSADiagChannelStatus::Poll() {
  ++polls_;
  Request(diag::ChannelCommand(Devices(), "CHANNEL_STATUS", channel_), GetModemStateMasks(),
          [this](bool) { OnValues(); });
}

void TSADiagChannelStatus::OnValues() {
  // The limit is checked before the state: after the 24th answer a 25th request is sent, and its
  // answer ends the step as "ACheckInternetConnection" whatever it says.
  if (polls_ > limit_) return End("ACheckInternetConnection");
  const int32_t state = Services().setup->AdslState;
  if (state == 5) return End("InternetConnectionSuccess");
  if (state == 0) return End("DiagTraceDial");
  After(5000, [this] { Poll(); });
}
