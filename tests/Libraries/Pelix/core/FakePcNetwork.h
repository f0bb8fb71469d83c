/*
 * The fake keeps the whole PC in `links` and answers every query by scanning that vector, so a
 * test changes the PC by editing links directly or through `Add`. Methods that change the PC
 * append a short text to `calls` before doing anything else, so a failed change is recorded too.
 * `store_` is the saved-settings store: `SetAddressDhcp` saves the static settings there before
 * replacing them, and `ImportInterfaceSettings` overwrites it from a file. The store only reaches
 * a link when `SetConnectionEnabled` switches that link from off to on, so an import takes effect
 * at the next off-on switch.
 */
#pragma once
// A PC in memory for the unit tests: links with a switch state, addresses and a saved-settings
// store that an export writes to a file and an import reads back, as the real layer does.
#include "Libraries/Pelix/core/PcNetwork.h"

#include <fstream>
#include <map>
#include <sstream>

namespace pelix::test {

// `index` is the key that `AddAddress`, `DnsServers` and `AddressTable` use. `up` set to false
// hides the link from `Interfaces`, but it still appears in `Adapters` and `Connections`.
// `loopback` hides it from `Interfaces` only.
struct FakeLink {
  std::string name;
  std::string guid;
  std::string pnp;
  uint32_t index = 0;
  uint32_t media = 1;
  bool up = true;
  bool loopback = false;
  std::vector<std::pair<Ipv4Address, Ipv4Address>> addresses;
  bool dhcp = false;
  std::vector<Ipv4Address> dns;
};

class FakePcNetwork : public core::PcNetwork {
 public:
  std::vector<FakeLink> links;
  std::vector<core::DialupConnection> dialup;
  // When set, `DialupConnections` stores 632 in its error argument and returns no list.
  bool dialupFails = false;
  std::vector<std::string> calls;  // what changed the PC, in order

  // An empty `address` gives the link no address. Otherwise it gets that one address with a /24
  // mask. The returned reference points into `links`, so edits made through it are what the
  // queries see.
  FakeLink& Add(const std::string& name, uint32_t index, const std::string& address = {},
                uint32_t media = 1) {
    FakeLink l;
    l.name = name;
    l.index = index;
    l.guid = GuidOf(name);
    // For "pc0" this gives `ROOT\IF_pc0&\0`, and `Adapters` cuts it at the last backslash to
    // `ROOT\IF_pc0&`.
    l.pnp = "ROOT\\IF_" + name + "&\\0";
    l.media = media;
    if (!address.empty())
      l.addresses.emplace_back(Ipv4Address::ParseLenient(address),
                               Ipv4Address::ParseLenient("255.255.255.0"));
    links.push_back(l);
    return links.back();
  }
  // Writes the first 16 bytes of the name as hex, pads shorter names with zero bytes and ignores
  // anything after byte 16. For "pc0" the bytes 70 63 30 give
  // `{70633000-0000-0000-0000-000000000000}`.
  static std::string GuidOf(const std::string& name) {
    char hex[33] = {0};
    for (int i = 0; i < 16; ++i)
      std::snprintf(hex + 2 * i, 3, "%02X",
                    i < static_cast<int>(name.size()) ? static_cast<unsigned char>(name[i]) : 0);
    std::string h(hex);
    return "{" + h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" +
           h.substr(16, 4) + "-" + h.substr(20) + "}";
  }
  // Returns the first link with that name, or nullptr, which the change methods turn into a
  // failure.
  FakeLink* Find(const std::string& name) {
    for (auto& l : links)
      if (l.name == name) return &l;
    return nullptr;
  }

  // Always returns a list, possibly empty. A list is never missing here.
  std::optional<std::vector<core::PcInterface>> Interfaces() override {
    std::vector<core::PcInterface> out;
    for (const auto& l : links) {
      if (!l.up || l.loopback) continue;
      core::PcInterface i;
      i.name = l.name;
      i.guid = l.guid;
      i.index = l.index;
      i.pnpInstanceId = l.pnp;
      i.mediaSubType = l.media;
      for (const auto& [address, mask] : l.addresses) i.addresses.push_back({address, mask});
      i.dhcpEnabled = l.dhcp;
      out.push_back(i);
    }
    return out;
  }
  // The adapter's device id is the PnP id without its last backslash part. Down and loopback links
  // are listed too, with their loopback flag.
  std::optional<std::vector<core::PcAdapter>> Adapters() override {
    std::vector<core::PcAdapter> out;
    for (const auto& l : links)
      out.push_back({l.pnp.substr(0, l.pnp.rfind('\\')), l.name, l.media, l.loopback});
    return out;
  }
  std::optional<std::vector<core::PcConnection>> Connections() override {
    std::vector<core::PcConnection> out;
    for (const auto& l : links) out.push_back({l.pnp, l.name, l.up});
    return out;
  }
  std::optional<std::string> PnpInstanceIdOfGuid(const std::string& guid) override {
    for (const auto& l : links)
      if (l.guid == guid) return l.pnp;
    return std::nullopt;
  }
  // An unknown name returns `kStatusFailed`. A link already in the requested state returns
  // `kStatusOk` without any change. Only an off-to-on switch applies the saved settings.
  int32_t SetConnectionEnabled(const std::string& name, bool enable) override {
    calls.push_back(std::string(enable ? "up " : "down ") + name);
    FakeLink* l = Find(name);
    if (!l) return core::kStatusFailed;
    if (l->up == enable) return core::kStatusOk;  // nothing changes; the caller sees that
    l->up = enable;
    if (enable) ApplyStore(*l);
    return core::kStatusOk;
  }
  std::optional<std::vector<core::PcAddressRow>> AddressTable() override {
    std::vector<core::PcAddressRow> out;
    for (const auto& l : links)
      for (const auto& [a, m] : l.addresses) out.push_back({a, m, l.index});
    return out;
  }
  // Adds to the first link with that index and does not check for duplicates. It returns false if
  // no link has the index.
  bool AddAddress(uint32_t ifIndex, Ipv4Address address, Ipv4Address mask) override {
    calls.push_back("add " + address.ToString());
    for (auto& l : links)
      if (l.index == ifIndex) {
        l.addresses.emplace_back(address, mask);
        return true;
      }
    return false;
  }
  // The context is matched against each address in host order, on every link. It returns right
  // after `erase` so the invalidated iterator is never advanced.
  bool DeleteAddress(uint32_t context) override {
    calls.push_back("delete " + Ipv4Address::FromHostOrder(context).ToString());
    for (auto& l : links)
      for (auto it = l.addresses.begin(); it != l.addresses.end(); ++it)
        if (it->first.HostOrder() == context) {
          l.addresses.erase(it);
          return true;
        }
    return false;
  }
  bool SetAddressDhcp(const std::string& name) override {
    calls.push_back("dhcp " + name);
    FakeLink* l = Find(name);
    if (!l) return false;
    // The store entry is marked static and keeps the old addresses and DNS, so a later off-on
    // switch of this link puts them back.
    store_[l->guid] = {false, l->addresses, l->dns};
    l->dhcp = true;
    l->addresses = {
        {Ipv4Address::ParseLenient("192.168.1.100"), Ipv4Address::ParseLenient("255.255.255.0")}};
    return true;
  }
  bool SetDnsDhcp(const std::string& name) override {
    calls.push_back("dnsdhcp " + name);
    FakeLink* l = Find(name);
    if (!l) return false;
    // Changes only the DNS list. The DHCP flag and the store stay as they are.
    l->dns = {Ipv4Address::ParseLenient("192.168.1.1")};
    return true;
  }
  std::optional<std::vector<Ipv4Address>> DnsServers(uint32_t ifIndex) override {
    for (const auto& l : links)
      if (l.index == ifIndex) return l.dns;
    return std::nullopt;
  }
  // The file has the GUID, then 1 or 0 for DHCP, one `address mask` line per address, and a line
  // starting with `dns` followed by the servers. It writes the link's current state, is not added
  // to `calls`, and creates no file for an unknown GUID.
  bool ExportInterfaceSettings(const std::string& guid, const std::string& file) override {
    for (const auto& l : links)
      if (l.guid == guid) {
        std::ofstream out(file);
        out << l.guid << "\n" << (l.dhcp ? 1 : 0) << "\n";
        for (const auto& [a, m] : l.addresses) out << a.ToString() << " " << m.ToString() << "\n";
        out << "dns";
        for (auto d : l.dns) out << " " << d.ToString();
        out << "\n";
        return true;
      }
    return false;
  }
  bool ImportInterfaceSettings(const std::string& guid, const std::string& file) override {
    calls.push_back("import " + guid);
    std::ifstream in(file);
    std::string g;
    int dhcp = 0;
    in >> g >> dhcp;
    // A missing or unreadable file leaves `g` empty, so the import fails here like a file for
    // another GUID does.
    if (g != guid) return false;
    Saved saved{dhcp != 0, {}, {}};
    std::string word;
    // Reads address and mask pairs until the `dns` word. Everything after that word is read as DNS
    // servers.
    while (in >> word && word != "dns") {
      std::string mask;
      in >> mask;
      saved.addresses.emplace_back(Ipv4Address::ParseLenient(word),
                                   Ipv4Address::ParseLenient(mask));
    }
    while (in >> word) saved.dns.push_back(Ipv4Address::ParseLenient(word));
    // Only the store changes. The link keeps its current settings until it is next switched on.
    store_[guid] = saved;
    return true;
  }
  std::optional<std::vector<core::DialupConnection>> DialupConnections(int& error) override {
    if (dialupFails) {
      error = 632;
      return std::nullopt;
    }
    return dialup;
  }

 private:
  struct Saved {
    bool dhcp;
    std::vector<std::pair<Ipv4Address, Ipv4Address>> addresses;
    std::vector<Ipv4Address> dns;
  };
  // Switching a connection on applies its saved settings, as the real layer does.
  void ApplyStore(FakeLink& l) {
    auto it = store_.find(l.guid);
    if (it == store_.end()) return;
    // A saved DHCP state sets only the flag. The link's current addresses and DNS are kept.
    l.dhcp = it->second.dhcp;
    if (!l.dhcp) {
      l.addresses = it->second.addresses;
      l.dns = it->second.dns;
    }
  }
  // Keyed by GUID. Whichever of `SetAddressDhcp` or an import ran last decides what the next
  // switch-on applies.
  std::map<std::string, Saved> store_;
};

}  // namespace pelix::test
