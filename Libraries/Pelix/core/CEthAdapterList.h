#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pelix::core {

class CRollback;
class PcNetwork;

struct EthAdapter {
  std::string pnpDeviceId;
  uint32_t mediaSubType = 0;  // 1 wired, 2 wireless, 0 other
  std::string name;           // not filled; callers never read it
  std::string description;
};

// The PC's installed network adapters (plug-in, built-in and virtual ones), switched on or not,
// with a cursor. Loopback is never listed, so nothing that walks this list can switch it off.
class CEthAdapterList {
 public:
  void Load(PcNetwork& network);
  void Clear() {
    items_.clear();
    cursor_ = 0;
  }

  // Switches on every wired adapter that has no working interface, journalling each in OFF first
  // so the rollback switches it off again.
  void EnableAllWired(PcNetwork& network, CRollback& journal) const;

  const std::vector<EthAdapter>& Items() const { return items_; }

  // Cursor: First copies the first entry into Current (or leaves Current when the list is empty),
  // Next moves on and copies, keeping the last entry at the end; Eof is true past the end.
  void First();
  void Next();
  bool Eof() const { return cursor_ >= items_.size(); }
  const EthAdapter& Current() const { return current_; }

  static bool IsListedHardwareId(const std::string& hardwareId);

 private:
  std::vector<EthAdapter> items_;
  size_t cursor_ = 0;
  EthAdapter current_;
};

}  // namespace pelix::core
