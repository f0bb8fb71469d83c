#pragma once
// The device search behind the DSE object: its settings, the automatic and manual search, the
// storage-device search, result.ini and the cursors over what was found.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Libraries/Pelix/search/CScanContext.h"
#include "Libraries/Pelix/search/SearchHost.h"

namespace pelix::search {

enum SearchResult : std::uint32_t {
  kAdsOk = 0,
  kAdsNotPresent = 1,
  kAdsError = 2,  // reserved; no search returns it
  kAdsEtherAdapNotPresent = 3,
  kAdsCableNotConnected = 4,
  kAdsIfaceNotActive = 5,
};
const char* SearchResultText(std::uint32_t code);

// A First/Next/EOF cursor over a list: First on an empty list, and Next past the last entry,
// leave the cursor at the end. Before the first First the cursor stands at the end.
template <typename T>
class ListCursor {
 public:
  const T* First(const std::vector<T>& list) {
    position_ = 0;
    return Current(list);
  }
  const T* Next(const std::vector<T>& list) {
    if (position_ < list.size()) ++position_;
    return Current(list);
  }
  bool Eof(const std::vector<T>& list) const { return position_ >= list.size(); }
  void Reset() { position_ = SIZE_MAX; }

 private:
  const T* Current(const std::vector<T>& list) const {
    return position_ < list.size() ? &list[position_] : nullptr;
  }
  std::size_t position_ = SIZE_MAX;
};

class DeviceSearch {
 public:
  explicit DeviceSearch(SearchHost& host) : host_(host) {}

  // Settings of the next search.
  bool autoMode = false;
  bool allAdaptersOn = false;
  bool defaultOnly = true;    // stored only
  bool discoverDhcp = false;  // stored only
  bool filterOrvek = false;
  bool portFilter = false;
  bool writeLog = false;
  std::uint32_t timeOutPortScan = 0;
  std::uint32_t sleepInDeviceSearchAuto = 1000;
  std::uint32_t timeOutSnifferArp = 1000;
  std::uint32_t timeOutSnifferDhcpDiscover = 1000;
  std::uint32_t sleepAfterScanBeforeFilter = 1000;

  // Called while a search runs, on the caller's thread.
  std::function<void()> progress;

  void ClearAddressesList() { fixedAddresses_.clear(); }
  // Both texts read as addresses; nothing validated or deduplicated here.
  void AddDefaultAddress(const std::string& ip, const std::string& mask);
  const std::vector<AddressWithMask>& FixedAddresses() const { return fixedAddresses_; }

  // The whole search; returns its result code.
  std::uint32_t Execute2();
  void ExecuteSearchNAS();

  const std::vector<CNetNode>& Nodes() const { return context_.nodes; }
  const CNetNode* FirstNode() { return nodeCursor_.First(context_.nodes); }
  const CNetNode* NextNode() { return nodeCursor_.Next(context_.nodes); }
  bool EofNode() const { return nodeCursor_.Eof(context_.nodes); }

  const std::vector<CNetNode>& NasNodes() const { return nasNodes_; }
  const CNetNode* NasFirstNode() { return nasCursor_.First(nasNodes_); }
  const CNetNode* NasNextNode() { return nasCursor_.Next(nasNodes_); }
  bool NasEofNode() const { return nasCursor_.Eof(nasNodes_); }

  // The networks scanned on the last interface the search went through.
  const std::vector<CScanNetwork>& LastNetworks() const { return context_.networks; }

 private:
  CScanSettings Timings() const;
  void Fire();
  std::uint32_t SearchAuto();
  std::uint32_t SearchManual();
  void WriteResultCode(std::uint32_t code);
  void WriteResultNodes();

  SearchHost& host_;
  std::vector<AddressWithMask> fixedAddresses_;
  CScanContext context_;
  ListCursor<CNetNode> nodeCursor_;
  std::vector<CNetNode> nasNodes_;
  ListCursor<CNetNode> nasCursor_;
};

// result.ini in a host folder.
std::string ResultFileIn(const std::string& hostDirectory);

}  // namespace pelix::search
