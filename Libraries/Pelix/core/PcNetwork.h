#pragma once
#include "Platform/net/InterfaceRecord.h"
#include "Platform/net/Ipv4Address.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelix {
using platform::net::Ipv4Address;
}  // namespace pelix

namespace pelix::core {

// Status codes of a connection switch, as the callers have always compared them.
constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusFailed = static_cast<int32_t>(0x80004005);     // nothing changed
constexpr int32_t kStatusNotFound = static_cast<int32_t>(0x80070002);   // no connection matched
constexpr int32_t kStatusCancelled = static_cast<int32_t>(0x800704D5);  // not worth a log line

// One configured interface of the PC: an Ethernet-type link that is switched on (never loopback).
using PcInterface = platform::net::InterfaceRecord;

// One installed network adapter, switched on or off.
struct PcAdapter {
  std::string hardwareId;
  std::string description;
  uint32_t mediaSubType = 0;
  bool loopback = false;
};

// One network connection that can be switched on and off.
struct PcConnection {
  std::string pnpInstanceId;
  std::string name;
  bool enabled = false;
};

struct PcAddressRow {
  Ipv4Address address;
  Ipv4Address mask;
  uint32_t ifIndex = 0;
};

struct DialupConnection {
  std::string name;
  std::string deviceType;  // "VPN", "PPPoE", ...
};

// What the search server needs of the PC's network layer. The system one is backed by the
// platform's network configuration layer; tests put their own behind it.
class PcNetwork {
 public:
  virtual ~PcNetwork() = default;

  virtual std::optional<std::vector<PcInterface>> Interfaces() = 0;
  virtual std::optional<std::vector<PcAdapter>> Adapters() = 0;
  virtual std::optional<std::vector<PcConnection>> Connections() = 0;
  // The plug-and-play instance id of an interface by braced GUID, whether it is switched on or off.
  virtual std::optional<std::string> PnpInstanceIdOfGuid(const std::string& guid) = 0;
  // Switches one connection (by name); the status is the platform's, negative on failure.
  virtual int32_t SetConnectionEnabled(const std::string& name, bool enable) = 0;

  virtual std::optional<std::vector<PcAddressRow>> AddressTable() = 0;
  // The context number the platform gives an address once it is added; known beforehand so the
  // journal can hold it before the change is made.
  virtual uint32_t ContextOfAddress(Ipv4Address address) { return address.HostOrder(); }
  virtual bool AddAddress(uint32_t ifIndex, Ipv4Address address, Ipv4Address mask) = 0;
  virtual bool DeleteAddress(uint32_t context) = 0;

  virtual bool SetAddressDhcp(const std::string& connectionName) = 0;
  virtual bool SetDnsDhcp(const std::string& connectionName) = 0;
  virtual std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t ifIndex) = 0;

  // The saved TCP/IP settings of one interface (by braced GUID) to and from a file.
  virtual bool ExportInterfaceSettings(const std::string& guid, const std::string& file) = 0;
  virtual bool ImportInterfaceSettings(const std::string& guid, const std::string& file) = 0;

  // What the PC's DNS resolver holds for one interface (by braced GUID) now, as one line of
  // text for the rollback journal; empty when no resolver is configured (nothing to put back),
  // nothing when it cannot be read. Restoring puts such a text back.
  virtual std::optional<std::string> ResolverState(const std::string&) { return std::string(); }
  virtual bool RestoreResolverState(const std::string&, const std::string&) { return true; }

  // Active dial-up connections; on failure the platform's error code.
  virtual std::optional<std::vector<DialupConnection>> DialupConnections(int& error) = 0;
};

// The PC's own network layer (process-wide).
PcNetwork& SystemPcNetwork();

}  // namespace pelix::core
