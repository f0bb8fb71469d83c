#pragma once
// The computers found on the PC's network segment towards the device, plus those the device
// has static leases for; the hosts the port-forwarding rules point at. A MAC address is listed
// once.

#include "Ordana/steps/portforwarding/CursorList.h"
#include "Ordana/steps/portforwarding/THost.h"

#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/RuleReplies.h"
#include "Platform/inet/ReverseName.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class TServicesList;
struct PelixNode;

// What a scan of the home network uses besides the search server.
struct HostScanContext {
  std::function<void(const std::string&)> log;
  // Cancel, exit or the wizard's end: the scan ends its waits and leaves the rest undone.
  std::function<bool()> stopped;
  // Handles the caller's pending events while the scan waits for names or the search server, so
  // its window stays responsive and a cancel can come in.
  std::function<void()> progress;
  // (address, the model's official name) of each device of the last device search.
  std::vector<std::pair<std::string, std::string>> searchedDevices;
  platform::inet::ReverseLookupLimits names;
};

// The most rows one lease table adds: the tables of the enif0 dialects hold eight, the others a
// home network's worth. Rows past it are logged and left out.
inline constexpr int kMaxLeaseRows = 256;

class THostList : public CursorList<THost> {
 public:
  // Appends the host unless a listed one has the same MAC address (compared in upper case).
  void AddHost(std::shared_ptr<THost> host);
  // Also forgets the MACs listed and the reservations read.
  void Clear();
  // Removes every host pred holds for (their MACs may be listed again); the number removed.
  template <class Pred>
  int RemoveIf(Pred pred) {
    const int removed = CursorList<THost>::RemoveIf(pred);
    if (removed > 0) IndexMacs();
    return removed;
  }
  // The first host with exactly this address, or null.
  std::shared_ptr<THost> FindByIp(const std::string& ip) const;
  // True and the first host of that type in host, else false and host untouched.
  bool GetHostByDevType(uint8_t devType, std::shared_ptr<THost>& host) const;

  // Fills the list with the computers of the PC's network segment toward the device, named, and
  // fits the storage services of services to what was found. Five logged stages: the network
  // scan (the PC listed last, marked; the device itself never), the reverse names, the storage
  // devices, the official names of searched devices, the storage services. Without a PC address
  // in the device's /24 the list stays as it was.
  void Scan(const std::string& deviceIp, TServicesList& services, const HostScanContext& context);
  // Adds the hosts of the device's static lease table in the dialect of kind (0 to 5); a row
  // whose MAC or address does not read is skipped, logged and kept as unread.
  void ReadDhcpTable(uint8_t kind, const ListConsole& console);
  // The static leases the last ReadDhcpTable found on the device (MAC and address as listed), in
  // its order: what the user reserved there, written back beside the rules' hosts.
  const std::vector<THost>& Reservations() const { return reservations_; }
  // Whether the last ReadDhcpTable left rows of the table unread (past kMaxLeaseRows): a write
  // that clears the table would drop them.
  bool LeasesNotAllRead() const { return leasesNotAllRead_; }
  // The rows of the lease table the last ReadDhcpTable could not read (no MAC and address in
  // their columns, or more after the address): the write clears the table, so they count as
  // not read.
  const portforwarding::UnreadRows& UnreadLeases() const { return unreadLeases_; }

  // The scan's stages after the network scan, over what the search server found. The hosts at
  // the storage devices' addresses become storage devices named by their comment ("KDX-520":
  // "KDX520 EE") with ", " and their reverse name after it when they have one.
  void NameStorageDevices(const std::vector<PelixNode>& storageDevices,
                          const std::vector<std::string>& reverseNames);
  // Hosts without a name take the official name of a searched device at their address.
  void NameSearchedDevices(const std::vector<std::pair<std::string, std::string>>& devices);
  // The storage services are offered exactly while a storage device is listed.
  void FitStorageServices(TServicesList& services) const;

 private:
  void IndexMacs();
  // The MACs listed, in upper case: a host's MAC is looked up once, not against every host.
  std::unordered_set<std::string> macs_;
  std::vector<THost> reservations_;
  bool leasesNotAllRead_ = false;
  portforwarding::UnreadRows unreadLeases_;
};

// Whether address under mask lies in the /24 of deviceIp under the same mask (first three
// octets); false when either does not read as a dotted address.
bool SameSegmentAsDevice(const std::string& address, const std::string& mask,
                         const std::string& deviceIp);
