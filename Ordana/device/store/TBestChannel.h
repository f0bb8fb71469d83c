#pragma once
// Picks the 2.4 GHz channel (1 to 11) for the device's access point from a Wi-Fi scan: each
// network loads its channel with its level and the neighbours with a share of it; the least
// loaded channel wins.
//
// Levels are signal strengths where more is stronger. Scans that report dBm (negative) are turned
// into a positive strength (dBm + 100, at least 1) first, so a strong neighbour never makes its
// channel look free.

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

struct TU {
  int32_t Channel = 0;
  int32_t Level = 0;
};

class TBestChannel {
 public:
  void Clear() { ScanEntries.clear(); }
  void Add(int32_t channel, int32_t level) { ScanEntries.push_back({channel, level}); }
  // Throws std::range_error for a channel outside 1 to 14 (other than the dropped -1).
  int32_t BestChannel();

  // The chooser the wizard state calls with (channel, level) pairs.
  static int32_t Choose(const std::vector<std::pair<int32_t, int32_t>>& networks);

  double ChannelLoad[15] = {};  // index 1..14
  std::vector<TU> ScanEntries;

 private:
  struct Merged {
    int32_t Channel;
    int64_t Level;
  };
  std::vector<Merged> MergeChannels() const;
  void ComputeLoad(const std::vector<Merged>& merged);
};
