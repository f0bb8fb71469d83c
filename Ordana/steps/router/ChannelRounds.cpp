/*
 * Steps through the channels round after round and sets the wait before the next ask.
 */
#include "Ordana/steps/router/ChannelRounds.h"

namespace diag {

bool ChannelRounds::Next(int channels) {
  // For example, with rounds 10 and 3 channels, this stops only after round 10's channel 0 was
  // set.
  if (finished_ || round_ >= rounds_) {
    finished_ = true;
    return false;
  }
  if (channel_ < channels - 1) {
    ++channel_;
    waitMs_ = kChannelWaitMs;
  } else {
    ++round_;
    channel_ = 0;
    waitMs_ = kRoundWaitMs;
  }
  return true;
}

}  // namespace diag
