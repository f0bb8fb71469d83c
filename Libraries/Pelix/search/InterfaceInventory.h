#pragma once
// The interface inventory behind the Iface object: the PC's interfaces, their addresses and DNS
// servers as cursors, a device scan of one interface driven member by member, and a few services
// on the current interface.

#include <cstdint>
#include <string>
#include <vector>

#include "Libraries/Pelix/search/CScanContext.h"
#include "Libraries/Pelix/search/DhcpSwitch.h"
#include "Libraries/Pelix/search/SearchHost.h"

namespace pelix::search {

// The cursor every list of the inventory has: First copies the first entry into the current one
// (or leaves it when the list is empty), Next moves on and copies, and at the end the current
// entry stays the last one; Eof is true past the end.
template <typename T>
class KeepLastCursor {
 public:
  void First(const std::vector<T>& list) {
    position_ = 0;
    if (!list.empty()) current_ = list.front();
  }
  void Next(const std::vector<T>& list) {
    if (position_ < list.size()) ++position_;
    if (position_ < list.size()) current_ = list[position_];
  }
  bool Eof(const std::vector<T>& list) const { return position_ >= list.size(); }
  const T& Current() const { return current_; }
  T& Current() { return current_; }

 private:
  std::size_t position_ = 0;
  T current_{};
};

class InterfaceInventory {
 public:
  InterfaceInventory(SearchHost& host, TelnetFactory telnet)
      : host_(host), telnet_(std::move(telnet)) {}

  void IfaceFirst();
  void IfaceNext() { ifaceCursor_.Next(interfaces_); }
  bool IfaceEof() const { return ifaceCursor_.Eof(interfaces_); }
  const IfaceRecord& Current() const { return ifaceCursor_.Current(); }

  void AddressFirst() { addressCursor_.First(Current().addresses); }
  void AddressNext() { addressCursor_.Next(Current().addresses); }
  bool AddressEof() const { return addressCursor_.Eof(Current().addresses); }
  const AddressWithMask& CurrentAddress() const { return addressCursor_.Current(); }

  void DnsFirst();
  void DnsNext() { dnsCursor_.Next(dns_); }
  bool DnsEof() const { return dnsCursor_.Eof(dns_); }
  const Ipv4Address& CurrentDns() const { return dnsCursor_.Current(); }

  // The scan of one interface.
  void NetInit();
  void NetClearAddresses() { scan_.networks.clear(); }
  void NetAddAddressDefault(const std::string& ip, const std::string& mask);
  void NetAddAddressesDHCP();
  void NetAddAddressesHost();
  CScanSettings& Timings() { return scan_.timings; }
  void SetFilterOrvek(bool on) { scan_.makerFilter = on; }
  void SetCheckTelnetPort(bool on) { checkTelnetPort_ = on; }
  void NetScan();
  void NetFirst() { networkCursor_.First(scan_.networks); }
  void NetNext() { networkCursor_.Next(scan_.networks); }
  bool NetEof() const { return networkCursor_.Eof(scan_.networks); }
  const CScanNetwork& CurrentNetwork() const { return networkCursor_.Current(); }
  void NetNodeFirst();
  void NetNodeNext() { nodeCursor_.Next(networkNodes_); }
  bool NetNodeEof() const { return nodeCursor_.Eof(networkNodes_); }
  const CNetNode& CurrentNode() const { return nodeCursor_.Current(); }
  // "Orvek" for a node with one of the maker's prefixes, else "Unknown".
  std::string NetNodeVendor();

  // Services on the current interface.
  bool CheckPort(const std::string& ip, unsigned port, unsigned timeoutMs);
  std::string GetUnusedIP(const std::string& subnet, unsigned startLastOctet);
  bool CheckServerDHCP();
  void AddIP(const std::string& ip, const std::string& mask);
  bool SetDhcpOnGetNewIP(const std::string& mac, const std::string& ip, const std::string& login,
                         const std::string& password, unsigned timeoutSeconds, std::string& newIp);

 private:
  SearchHost& host_;
  TelnetFactory telnet_;
  std::vector<IfaceRecord> interfaces_;
  KeepLastCursor<IfaceRecord> ifaceCursor_;
  KeepLastCursor<AddressWithMask> addressCursor_;
  std::vector<Ipv4Address> dns_;
  KeepLastCursor<Ipv4Address> dnsCursor_;
  CScanContext scan_;
  bool checkTelnetPort_ = false;
  KeepLastCursor<CScanNetwork> networkCursor_;
  std::vector<CNetNode> networkNodes_;
  KeepLastCursor<CNetNode> nodeCursor_;
};

}  // namespace pelix::search
