#pragma once
// What the search engine needs of the PC and of the wire. The system implementation is built over
// the Pelix core services and the packet capture; tests may put their own behind it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Libraries/Pelix/search/SearchTypes.h"

namespace pelix::search {

// Which frames the ARP listener's sender puts on the wire.
enum class ArpSender {
  SubnetSweep,       // requests to every host of each network
  ProbeEachAddress,  // one request to each listed address
};

// An ARP capture on one interface, read by one thread.
class ArpWatch {
 public:
  enum class Status { Packet, TimedOut, Error };
  struct Read {
    Status status = Status::Error;
    std::span<const std::uint8_t> frame;  // valid until the next read
  };
  virtual ~ArpWatch() = default;
  virtual Read Next(unsigned waitMs) = 0;
  virtual std::string LastError() const = 0;
};

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // The search log (logads.txt); these lines are always written.
  virtual void Log(const std::string& text, const std::string& value = {}) = 0;
  // The folder of result.ini and Pelix.ini, with a trailing slash.
  virtual std::string HostDirectory() = 0;
  virtual void Sleep(unsigned milliseconds) = 0;
  // How long a pause of `milliseconds` lasts on this host's time scale (as Sleep takes it).
  virtual unsigned PauseLength(unsigned milliseconds) { return milliseconds; }

  // The PC's configured interfaces as the platform lists them; null when the list cannot be read.
  virtual std::optional<std::vector<IfaceRecord>> ReadInterfaces() = 0;
  virtual void FlushArpCache(std::uint32_t ifIndex) = 0;
  virtual std::optional<std::vector<AddressRow>> AddressTable() = 0;
  virtual std::vector<Ipv4Address> DnsServers(std::uint32_t ifIndex) = 0;
  // Media subtypes of the installed adapters, switched on or not; null when they cannot be read.
  virtual std::optional<std::vector<std::uint32_t>> AdapterMediaSubTypes() = 0;

  // PC changes; each is journalled for the rollback before it is made.
  virtual void EnableAllWiredAdapters() = 0;
  virtual void RecordActiveInterface(const IfaceRecord& iface) = 0;
  virtual void SwitchInterfaceOff(const IfaceRecord& iface) = 0;
  virtual void SwitchInterfaceToDhcp(const IfaceRecord& iface) = 0;
  // Adds the address unless some PC interface already has one in its network; on success the
  // network (address AND mask, mask) joins the record's address list.
  virtual bool AddAddress(IfaceRecord& iface, const Ipv4Address& address,
                          const Ipv4Address& mask) = 0;

  // TCP connect test, bounded by `timeoutMs`.
  virtual bool CheckTcpPort(const Ipv4Address& address, unsigned port, unsigned timeoutMs) = 0;
  // Checks every node at once and keeps those whose port opened within `timeoutMs`.
  virtual void FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port,
                                unsigned timeoutMs) = 0;

  // The three listeners. Each appends the nodes that answered (repeated MACs removed) and answers
  // false when the listen could not run or a read failed.
  virtual bool SnifferARP(const IfaceRecord& iface, const std::vector<AddressWithMask>& networks,
                          ArpSender sender, bool makerFilter, const CScanSettings& timings,
                          std::vector<CNetNode>& nodes) = 0;
  virtual bool SnifferDHCPDiscover(const IfaceRecord& iface, bool makerFilter,
                                   const CScanSettings& timings, std::vector<CNetNode>& nodes) = 0;
  virtual bool SnifferNASDiscover(const IfaceRecord& iface, bool makerFilter,
                                  const CScanSettings& timings, std::vector<CNetNode>& nodes) = 0;
  // An "arp" capture on the interface with the given read time-out; null with `error` set when
  // it cannot be listed, found, opened or filtered.
  virtual std::unique_ptr<ArpWatch> OpenArpWatch(const IfaceRecord& iface, unsigned readTimeoutMs,
                                                 std::string& error) = 0;

  virtual bool IsMakerMac(const MacAddress& mac) = 0;
};

}  // namespace pelix::search
