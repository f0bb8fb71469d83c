/*
 * Stands in for the platform side of the search engine, in memory. Tests fill its public
 * description fields, the engine calls the overrides, and the overrides answer from those fields
 * while adding to the record fields. AddAddress writes back into interfaces, so later reads of the
 * interface list and the address table show the added address. Each instance owns a temporary
 * folder as its host directory, which is deleted when the instance is destroyed.
 */
#pragma once
// A search host over a described PC: interfaces, an address table and the answers each listen
// gets. It records every change the engine asks for and every log line.

#include "Libraries/Pelix/search/SearchHost.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace pelix::search::testing {

inline Ipv4Address Ip(const char* text) { return ParseIpv4(text); }
// Dereferences the parse result, so the text must be a valid MAC.
inline MacAddress Mac(const char* text) { return *ParseMac(text); }

// The GUID, PnP id and MAC are all derived from name and index. For example, "pc0" with index 2
// gives {GUID-pc0}, ROOT\IF_pc0&\0 and 02:00:00:00:00:02. The interface is operational unless
// operStatus is given.
inline IfaceRecord WiredIface(const char* name, std::uint32_t index,
                              std::vector<AddressWithMask> addresses,
                              std::uint32_t operStatus = kOperStatusOperational) {
  IfaceRecord r;
  r.name = name;
  r.guid = std::string("{GUID-") + name + "}";
  r.pnpInstanceId = std::string("ROOT\\IF_") + name + "&\\0";
  r.index = index;
  r.addresses = std::move(addresses);
  r.mac = {0x02, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(index)};
  r.mediaSubType = kMediaWired;
  r.operStatus = operStatus;
  return r;
}

// A unique folder under /tmp, kept with a trailing slash so callers can append file names
// directly. It is removed with its contents on destruction.
class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/pelix-search-XXXXXX";
    path_ = mkdtemp(pattern);
    path_ += "/";
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

class FakeSearchHost : public SearchHost {
 public:
  // Answers of the ARP listener: the node answering for an address, by address text.
  std::map<std::string, MacAddress> arpAnswers;
  std::vector<CNetNode> dhcpServers;
  std::map<std::string, std::vector<CNetNode>> nasAnswers;  // by interface name
  std::vector<IfaceRecord> interfaces;
  // One wired adapter by default. Tests replace the list to describe other adapter sets.
  std::optional<std::vector<std::uint32_t>> adapterMedia = std::vector<std::uint32_t>{kMediaWired};
  std::vector<std::string> openPorts;  // addresses whose port 23 opens
  // Looked up with operator[], so an index with no entry gives an empty server list.
  std::map<std::uint32_t, std::vector<Ipv4Address>> dns;
  // Optional factory. When it is empty, OpenArpWatch returns null and leaves error alone.
  std::function<std::unique_ptr<ArpWatch>(std::string&)> arpWatch;

  // What the engine did.
  std::vector<std::string> log;
  // The network list of each SnifferARP call, in call order.
  std::vector<std::vector<AddressWithMask>> arpListens;
  std::vector<std::string> added;  // "name address/mask"
  std::vector<std::string> switchedOff, switchedToDhcp, recordedOn;
  int flushes = 0;
  int dhcpListens = 0;

  // Matches a whole logged line exactly, not a substring.
  bool Logged(const std::string& text) const {
    return std::find(log.begin(), log.end(), text) != log.end();
  }

  // Joins text and value with no separator, so Logged must be given both parts as one string.
  void Log(const std::string& text, const std::string& value) override {
    log.push_back(text + value);
  }
  std::string HostDirectory() override { return folder_.Path(); }
  // Does not wait, so searches with pauses finish at once.
  void Sleep(unsigned) override {}
  std::optional<std::vector<IfaceRecord>> ReadInterfaces() override { return interfaces; }
  void FlushArpCache(std::uint32_t) override { ++flushes; }
  // Built from interfaces on each call, one row per nonzero address, tagged with the interface
  // index.
  std::optional<std::vector<AddressRow>> AddressTable() override {
    std::vector<AddressRow> rows;
    for (const auto& i : interfaces)
      for (const auto& a : i.addresses)
        if (!IsZero(a.address)) rows.push_back({a.address, a.mask, i.index});
    return rows;
  }
  std::vector<Ipv4Address> DnsServers(std::uint32_t index) override { return dns[index]; }
  std::optional<std::vector<std::uint32_t>> AdapterMediaSubTypes() override { return adapterMedia; }
  void EnableAllWiredAdapters() override { log.push_back("fake: all wired on"); }
  void RecordActiveInterface(const IfaceRecord& i) override { recordedOn.push_back(i.name); }
  void SwitchInterfaceOff(const IfaceRecord& i) override { switchedOff.push_back(i.name); }
  void SwitchInterfaceToDhcp(const IfaceRecord& i) override { switchedToDhcp.push_back(i.name); }
  bool AddAddress(IfaceRecord& iface, const Ipv4Address& address,
                  const Ipv4Address& mask) override {
    added.push_back(iface.name + " " + address.ToString() + "/" + mask.ToString());
    for (auto& i : interfaces)
      if (i.index == iface.index) i.addresses.push_back({address, mask});
    iface.addresses.push_back({address & mask, mask});
    return true;
  }
  // Port and time-out are ignored; only the address text is compared with openPorts.
  bool CheckTcpPort(const Ipv4Address& address, unsigned, unsigned) override {
    return std::count(openPorts.begin(), openPorts.end(), address.ToString()) > 0;
  }
  void FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port, unsigned timeoutMs) override {
    std::erase_if(nodes, [&](const CNetNode& n) { return !CheckTcpPort(n.ip, port, timeoutMs); });
  }
  // In a subnet sweep, an answer matches any address inside a network; any other sender matches
  // only that exact address. Nodes are unique by MAC, so one MAC seen for several networks gives
  // one node. Answers are visited in the map's text order.
  bool SnifferARP(const IfaceRecord& iface, const std::vector<AddressWithMask>& networks,
                  ArpSender sender, bool makerFilter, const CScanSettings&,
                  std::vector<CNetNode>& nodes) override {
    arpListens.push_back(networks);
    for (const auto& [text, mac] : arpAnswers) {
      const Ipv4Address ip = ParseIpv4(text);
      for (const auto& n : networks) {
        const bool hit =
            sender == ArpSender::SubnetSweep ? SameNetwork(ip, n.address, n.mask) : ip == n.address;
        if (!hit || (makerFilter && !IsMakerMac(mac))) continue;
        if (std::none_of(nodes.begin(), nodes.end(),
                         [&](const CNetNode& x) { return x.mac == mac; }))
          nodes.push_back({ip, mac, iface, {}, {}});
      }
    }
    return true;
  }
  // Every configured server is reported on every call, stamped with the interface it was heard on.
  bool SnifferDHCPDiscover(const IfaceRecord& iface, bool, const CScanSettings&,
                           std::vector<CNetNode>& nodes) override {
    ++dhcpListens;
    for (auto server : dhcpServers) {
      server.iface = iface;
      nodes.push_back(server);
    }
    return true;
  }
  // operator[] gives an empty list for interfaces without answers.
  bool SnifferNASDiscover(const IfaceRecord& iface, bool, const CScanSettings&,
                          std::vector<CNetNode>& nodes) override {
    for (const auto& n : nasAnswers[iface.name]) nodes.push_back(n);
    return true;
  }
  std::unique_ptr<ArpWatch> OpenArpWatch(const IfaceRecord&, unsigned,
                                         std::string& error) override {
    return arpWatch ? arpWatch(error) : nullptr;
  }
  // Checks the first three MAC bytes against 02:52:4C only.
  bool IsMakerMac(const MacAddress& mac) override {
    return mac[0] == 0x02 && mac[1] == 0x52 && mac[2] == 0x4C;
  }

 private:
  TempFolder folder_;
};

}  // namespace pelix::search::testing
