#pragma once
// The order in which TSACheckWANIP asks the channels for their WAN address: every channel in turn,
// round after round, the first of a round after a long wait and the others soon after.

namespace diag {

class ChannelRounds {
 public:
  // The wait before the first channel of a round, and before each other channel.
  static constexpr int kRoundWaitMs = 6000;
  static constexpr int kChannelWaitMs = 500;

  // The rounds after the first one; the first channel of the round after the last is still asked.
  explicit ChannelRounds(int rounds = 10) : rounds_(rounds) {}

  // The channel to ask next and the wait before it.
  int Channel() const { return channel_; }
  int WaitMs() const { return waitMs_; }
  // Moves on after the current channel was asked, among channels: false once the rounds ran out
  // (finished then).
  bool Next(int channels);
  // Ends the rounds early (an address was found); a finished poll asks no more.
  void Finish() { finished_ = true; }
  bool Finished() const { return finished_; }

 private:
  bool finished_ = false;
  int rounds_;
  int round_ = 0;
  int channel_ = 0;
  int waitMs_ = kRoundWaitMs;
};

}  // namespace diag
