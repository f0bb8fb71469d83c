/*
 * Add collects scan entries; BestChannel then sums them per channel, spreads each sum into
 * ChannelLoad over up to three neighbours on each side, and returns the least loaded of channels 1
 * to 11.
 */
#include "Ordana/device/store/TBestChannel.h"

#include <string>

namespace {

// Positive levels pass unchanged; a dBm level becomes dBm + 100 with a floor of 1, so -60 gives
// 40, and -100 and -120 both give 1.
int64_t Strength(int32_t level) {
  if (level >= 0) return level;
  const int64_t strength = static_cast<int64_t>(level) + 100;
  return strength < 1 ? 1 : strength;
}

}  // namespace

std::vector<TBestChannel::Merged> TBestChannel::MergeChannels() const {
  std::vector<Merged> merged;
  for (const TU& entry : ScanEntries) {
    if (entry.Channel == -1) continue;
    bool found = false;
    for (Merged& m : merged)
      if (m.Channel == entry.Channel) {
        m.Level += Strength(entry.Level);  // 64-bit: thousands of strong networks cannot overflow
        found = true;
        break;
      }
    if (!found) merged.push_back({entry.Channel, Strength(entry.Level)});
  }
  return merged;
}

void TBestChannel::ComputeLoad(const std::vector<Merged>& merged) {
  for (double& load : ChannelLoad) load = 0;
  // Example: channel 6 with strength 40 adds 40 to channel 6, 36 to 5 and 7, 0.12 to 4 and 8, and
  // 0.04 to 3 and 9.
  static const double kWeights[] = {0.9, 0.003, 0.001};
  for (const Merged& m : merged) {
    if (m.Channel < 1 || m.Channel > 14)
      throw std::range_error("Wi-Fi channel " + std::to_string(m.Channel) + " is out of range");
    const double v = static_cast<double>(m.Level);
    ChannelLoad[m.Channel] += v;
    for (int d = 1; d <= 3; ++d) {
      if (m.Channel - d >= 1) ChannelLoad[m.Channel - d] += v * kWeights[d - 1];
      if (m.Channel + d <= 14) ChannelLoad[m.Channel + d] += v * kWeights[d - 1];
    }
  }
}

int32_t TBestChannel::BestChannel() {
  ComputeLoad(MergeChannels());
  // The strict < keeps the lowest channel on ties, so an empty scan gives channel 1; the default 6
  // is returned only when every load reaches 5000.
  int32_t result = 6;
  double limit = 5000.0;
  for (int32_t channel = 1; channel <= 11; ++channel)
    if (ChannelLoad[channel] < limit) {
      result = channel;
      limit = ChannelLoad[channel];
    }
  return result;
}

int32_t TBestChannel::Choose(const std::vector<std::pair<int32_t, int32_t>>& networks) {
  TBestChannel chooser;
  for (const auto& [channel, level] : networks) chooser.Add(channel, level);
  return chooser.BestChannel();
}
