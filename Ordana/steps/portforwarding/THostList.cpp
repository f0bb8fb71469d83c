/*
 * Builds the list of hosts that port-forwarding rules can point at, from two sources. Scan walks
 * the search server's interfaces to list the PC's segment, names the hosts by reverse look-up, by
 * the storage search and by the last device search, and then fits the storage services to the
 * result. ReadDhcpTable parses the device's static lease table, in the dialect of its kind, into
 * reservations and hosts. macs_ indexes the listed MACs for AddHost, so code that pushes to items_
 * directly must call IndexMacs afterwards, as Scan and RemoveIf do.
 */
#include "Ordana/steps/portforwarding/THostList.h"

#include "Ordana/device/search/PelixClient.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/steps/portforwarding/TServicesList.h"
#include "Platform/net/Ipv4Address.h"
#include "Platform/net/MacAddress.h"

#include <algorithm>
#include <optional>
#include <string_view>

void THostList::AddHost(std::shared_ptr<THost> host) {
  // The set's insert reports false for a MAC already indexed, so the later host is dropped, not
  // merged; the listed host keeps its name and address.
  if (!macs_.insert(CaptionUpper(host->Mac)).second) return;
  items_.push_back(std::move(host));
}

void THostList::Clear() {
  // The base clears the hosts, and macs_ must follow, or AddHost would refuse MACs that are no
  // longer listed.
  CursorList<THost>::Clear();
  macs_.clear();
  reservations_.clear();
}

void THostList::IndexMacs() {
  macs_.clear();
  // Rebuilds the index after items_ changed without AddHost. Hosts that share a MAC all stay
  // listed; only the index collapses them.
  for (const auto& host : items_) macs_.insert(CaptionUpper(host->Mac));
}

std::shared_ptr<THost> THostList::FindByIp(const std::string& ip) const {
  for (const auto& host : items_)
    if (host->Ip == ip) return host;
  return nullptr;
}

bool THostList::GetHostByDevType(uint8_t devType, std::shared_ptr<THost>& host) const {
  for (const auto& listed : items_) {
    if (listed->DevType == devType) {
      host = listed;
      return true;
    }
  }
  return false;
}

namespace {

// Walks the lines of a reply by offsets: no copy of the rest, a CR before the line end dropped.
class ReplyLines {
 public:
  explicit ReplyLines(std::string_view text) : text_(text) {}
  // Each line comes back without its newline, and the last line is returned even without one. A
  // reply ending in a newline yields no extra empty line, since pos_ then equals the size.
  // Example: "a\r\nb" gives "a", then "b".
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    return true;
  }
  // The text after the line holding marker; false (and nothing left) without the marker.
  bool SkipThroughLineWith(std::string_view marker) {
    // Searches only the unread part, so a marker on a line already consumed does not count.
    const std::size_t at = text_.find(marker, pos_);
    if (at == std::string_view::npos) {
      pos_ = text_.size();
      return false;
    }
    const std::size_t end = text_.find('\n', at);
    // A marker on the last line, with no newline after it, leaves nothing to read, though the call
    // reports true.
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The text without the blanks and tabs at its ends.
std::string_view BlanksTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether a line of a lease table is a gap or a rule line ("-----", "=====") rather than a row.
bool IsGapOrRule(std::string_view line) {
  // An empty line, or one of blanks only, counts as a gap too.
  return line.find_first_not_of(" \t-=") == std::string_view::npos;
}

// A lease row: the MAC in the 17 characters after the first 8, the address after the blanks
// that follow. nullopt for a row without ":" in its MAC part; a host with an empty address for a
// row that does not read.
std::optional<THost> LeaseRow(std::string_view line) {
  // The min keeps substr from throwing on lines shorter than 8, and macPart may then be shorter
  // than 17. Example: after "No. 1   " in the first 8 characters, "00:11:22:33:44:55" fills
  // characters 8 to 24, and the address is read from 25 on.
  const std::string_view macPart = line.substr(std::min<std::size_t>(8, line.size()), 17);
  if (macPart.find(':') == std::string_view::npos) return std::nullopt;
  THost host;
  host.Name = "-";
  const auto address = platform::net::Ipv4Address::Parse(
      BlanksTrimmed(line.substr(std::min<std::size_t>(25, line.size()))));
  // The empty Ip tells the caller that the row is unreadable. A row with a ":" but a MAC of the
  // wrong length, or no address, lands here.
  if (macPart.size() != 17 || !platform::net::ParseMac(macPart) || !address) return host;
  host.Mac = std::string(macPart);
  // Ip is the parsed address as ToString writes it, not the column's text.
  host.Ip = address->ToString();
  return host;
}

}  // namespace

void THostList::ReadDhcpTable(uint8_t kind, const ListConsole& console) {
  // The results of an earlier reading are dropped before any early return, so a failed read leaves
  // no stale reservations. Hosts already listed stay.
  reservations_.clear();
  leasesNotAllRead_ = false;
  unreadLeases_.Clear();
  std::optional<std::string> reply;
  if (kind == 5) {
    // Kind 5 takes its command from the model's console table when one is set; without it nothing
    // is read.
    const auto command =
        console.command ? console.command("LAN_DHCP_STATIC", "STATUS") : std::nullopt;
    if (!command) {
      console.Log("The model has no LAN_DHCP_STATIC/STATUS command: no lease table read");
      return;
    }
    reply = console.send(*command, 8000, {});
  } else if (kind == 1) {
    reply = console.send("ip dhcp slease disp", 8000, {});
  } else {
    reply = console.send("ip dhcp enif0 static disp", 8000, {});
  }
  if (!reply) {
    console.Log("The lease table went unanswered");
    return;
  }
  // The whole reply is logged before parsing, so a row skipped later can be compared with it.
  console.Log(*reply);

  ReplyLines lines(*reply);
  std::string_view line;
  int rowsLeft = -1;  // kinds 0, 2, 3, 4: exactly eight rows
  bool found = false;
  if (kind == 1) {
    // Rows follow the "======" line and the one under it, up to the next rule.
    found = lines.SkipThroughLineWith("======") && lines.Next(line);
  } else if (kind == 5) {
    // Kind 5 rows start on the line after the "IP Address" header and run until a line without
    // ":".
    found = lines.SkipThroughLineWith("IP Address");
  } else {
    found = lines.SkipThroughLineWith("No. mac");
    // The other kinds read the eight lines after the "No. mac" header, whatever those lines hold.
    rowsLeft = 8;
  }
  if (!found) {
    console.Log("The lease table has no header: no host read from it");
    return;
  }
  std::unordered_set<std::string> reserved;  // the MACs of the reservations, in upper case
  // A rowsLeft of -1 never reaches 0, so kinds 1 and 5 run until their end line or the end of the
  // reply. For the other kinds, each line uses up one of the eight, gaps and skipped rows
  // included.
  while (rowsLeft != 0 && lines.Next(line)) {
    if (rowsLeft > 0) --rowsLeft;
    // Kind 1 ends at the closing rule.
    if (kind == 1 && line.starts_with('=')) break;
    if (kind == 5 && line.find(':') == std::string_view::npos) break;
    const auto row = LeaseRow(line);
    // Gaps and rule lines are passed over without a log or an unread entry.
    if (!row && IsGapOrRule(line)) continue;
    if (!row || row->Ip.empty()) {
      console.Log("Lease row skipped, no MAC and address in it: \"" + std::string(line) + "\"");
      unreadLeases_.Add(line);
      continue;
    }
    if (rowsLeft >= 0 && row->Ip == "0.0.0.0") continue;
    // The cap counts reservations kept, not lines. Once 256 are kept, the next readable row sets
    // the flag and ends the reading, even if it repeats a reserved MAC.
    if (static_cast<int>(reservations_.size()) == kMaxLeaseRows) {
      console.Log("The lease table lists more than " + std::to_string(kMaxLeaseRows) +
                  " hosts: the rest are not read");
      leasesNotAllRead_ = true;
      break;
    }
    // A MAC repeated in the table is reserved once. AddHost drops a row whose MAC was already
    // listed by an earlier scan or reading, yet that row is still kept as a reservation.
    if (reserved.insert(CaptionUpper(row->Mac)).second) reservations_.push_back(*row);
    AddHost(std::make_shared<THost>(*row));
  }
}

bool SameSegmentAsDevice(const std::string& address, const std::string& mask,
                         const std::string& deviceIp) {
  const auto own = platform::net::Ipv4Address::Parse(address);
  const auto ownMask = platform::net::Ipv4Address::Parse(mask);
  const auto device = platform::net::Ipv4Address::Parse(deviceIp);
  if (!own || !ownMask || !device) return false;
  const auto a = own->Bytes(), m = ownMask->Bytes(), d = device->Bytes();
  for (int i = 0; i < 3; ++i)
    if ((a[i] & m[i]) != (d[i] & m[i])) return false;
  return true;
}

void THostList::NameStorageDevices(const std::vector<PelixNode>& storageDevices,
                                   const std::vector<std::string>& reverseNames) {
  // Storage devices and reverse names pair by index, and a missing reverse name counts as empty.
  for (std::size_t i = 0; i < storageDevices.size(); ++i) {
    const PelixNode& node = storageDevices[i];
    // The model dialect's display name wins over the node's comment when the dialect has one.
    const std::string_view shownAs = ModelDialectOf(node.Comment).storageShownAs;
    const std::string name = shownAs.empty() ? node.Comment : std::string(shownAs);
    const std::string reverse = i < reverseNames.size() ? reverseNames[i] : std::string();
    // Every host at the node's address is marked and named, not only the first.
    for (const auto& host : items_) {
      if (host->Ip != node.Ip) continue;
      host->DevType = dtNAS;
      host->Name = reverse.empty() ? name : name + ", " + reverse;
    }
  }
}

void THostList::NameSearchedDevices(
    const std::vector<std::pair<std::string, std::string>>& devices) {
  for (const auto& host : items_) {
    // Only hosts still unnamed ("-" or empty) are touched. The first device at the address with a
    // non-empty name wins.
    if (host->Name != "-" && !host->Name.empty()) continue;
    for (const auto& [ip, officialName] : devices) {
      if (ip == host->Ip && !officialName.empty()) {
        host->Name = officialName;
        break;
      }
    }
  }
}

void THostList::FitStorageServices(TServicesList& services) const {
  std::shared_ptr<THost> storage;
  if (!GetHostByDevType(dtNAS, storage)) {
    // Without a storage device both predefined services go, matched by substring, so any service
    // whose name holds either text is removed. The cursor moves on only when nothing was deleted.
    services.First();
    while (!services.Eof()) {
      const std::string& name = services.Current()->Name;
      if (name.find("BitTorrentTCP-KDX") != std::string::npos ||
          name.find("BitTorrentUDP-KDX") != std::string::npos)
        services.DeleteCurrent();
      else
        services.Next();
    }
    return;
  }
  // The TCP entry alone stands for the pair: when it is present nothing is added, even if the UDP
  // entry is gone.
  if (services.FindByName("BitTorrentTCP-KDX")) return;
  // Each AddFirst puts its service at the front, so TCP on 9090 ends first and UDP on 9089 second.
  services.AddFirst(std::make_shared<TService>(
      TService{"BitTorrentUDP-KDX", TService::Udp, 9089, 9089, TService::Predefined}));
  services.AddFirst(std::make_shared<TService>(
      TService{"BitTorrentTCP-KDX", TService::Tcp, 9090, 9090, TService::Predefined}));
}

namespace {

// The PC's first interface address in the device's segment, scanned: the nodes found (the
// device and the interface's DHCP server left out) and the PC itself last. False when no address
// matches or the search server cannot be reached.
bool ScanSegment(const std::string& deviceIp, std::vector<THost>& found,
                 const HostScanContext& context) {
  const auto log = [&](const std::string& text) {
    if (context.log) context.log(text);
  };
  PelixIface iface;
  if (!iface.CreateError().empty()) {
    log("No network scan: " + iface.CreateError());
    return false;
  }
  // Stops at a failed call: the walk of a server that cannot answer would never end.
  const auto atEnd = [](const PelixResult<bool>& eof) { return !eof || eof.Value; };
  // Interfaces and their addresses are walked in the server's order. The first address in the
  // device's segment is used and ends the walk.
  for (iface.IFACE_First(); !atEnd(iface.IFACE_EOF()); iface.IFACE_Next()) {
    for (iface.ADDRESS_First(); !atEnd(iface.ADDRESS_EOF()); iface.ADDRESS_Next()) {
      const auto address = iface.ADDRESS_IP();
      const auto mask = iface.ADDRESS_Mask();
      if (!address || !mask || !SameSegmentAsDevice(address.Value, mask.Value, deviceIp)) continue;
      iface.NET_Init();
      iface.NET_ClearAddresses();
      iface.NET_AddAddressesHost();
      // The device's address up to and including its last dot, for example "192.168.1." for
      // 192.168.1.1. The dot keeps 192.168.10.x from matching.
      const std::string devicePrefix = deviceIp.substr(0, deviceIp.rfind('.') + 1);
      for (iface.NET_First(); !atEnd(iface.NET_EOF()); iface.NET_Next()) {
        const auto network = iface.NET_IP();
        if (!network || !network.Value.starts_with(devicePrefix)) continue;
        iface.NET_FilterOrvek(false);
        iface.NET_CheckTelnetPort(false);
        // A failed scan is only logged; the nodes the server still lists are read.
        if (const auto scanned = iface.NET_Scan(); !scanned) log("Network scan: " + scanned.Error);
        const std::string dhcpServer = iface.IFACE_DHCP_Server().Value;
        for (iface.NET_NODE_First(); !atEnd(iface.NET_NODE_EOF()); iface.NET_NODE_Next()) {
          const auto ip = iface.NET_NODE_IP();
          // Nodes whose address fails to read are left out, as are the DHCP server and the device.
          // Nodes are not deduplicated by MAC.
          if (!ip || ip.Value == dhcpServer || ip.Value == deviceIp) continue;
          found.push_back({ip.Value, iface.NET_NODE_MAC().Value, "-"});
        }
        // Only the first network with the device's prefix is scanned.
        break;
      }
      // The PC goes last, and true is returned whenever an address lay in the segment, even if no
      // network matched or the scan failed.
      THost pc{address.Value, iface.IFACE_MAC().Value, "-"};
      pc.IsThisPc = true;
      found.push_back(pc);
      return true;
    }
  }
  return false;
}

// The storage devices the search server finds on the PC's links.
std::vector<PelixNode> SearchStorageDevices(const HostScanContext& context) {
  PelixDse dse;
  std::vector<PelixNode> nodes;
  if (!dse.CreateError().empty()) {
    if (context.log) context.log("No storage device search: " + dse.CreateError());
    return nodes;
  }
  if (context.progress) dse.SetOnProgress(context.progress);
  dse.ADS_TimeOutPortScan(1000);
  dse.ADS_SleepInDeviceSearchAuto(1000);
  dse.ADS_TimeOutSnifferArp(1000);
  dse.ADS_TimeOutSnifferDhcpDiscover(1000);
  if (const auto done = dse.ADS_ExecuteSearchNAS(); !done) {
    if (context.log) context.log("Storage device search: " + done.Error);
    return nodes;
  }
  // Each node is fetched before EOF is asked, and an EOF that is true or fails drops the node just
  // fetched. A failed fetch ends the loop as well.
  for (auto node = dse.ADS_NAS_FirstNode(); node; node = dse.ADS_NAS_NextNode()) {
    const auto eof = dse.ADS_NAS_EOF_Node();
    if (!eof || eof.Value) break;
    nodes.push_back(node.Value);
  }
  return nodes;
}

}  // namespace

void THostList::Scan(const std::string& deviceIp, TServicesList& services,
                     const HostScanContext& context) {
  const auto log = [&](const std::string& text) {
    if (context.log) context.log(text);
  };
  // A stop is checked after each stage that can wait, and it leaves the later stages undone.
  const auto stopped = [&] { return context.stopped && context.stopped(); };
  // Asked every few milliseconds while the look-ups run.
  const std::function<bool()> waiting = [&] {
    if (context.progress) context.progress();
    return stopped();
  };

  log("SetAllIP(Subnet)");
  std::vector<THost> found;
  // On success the hosts are replaced, lease hosts included. Clear would also empty the
  // reservations, so they are moved out and back around it.
  if (ScanSegment(deviceIp, found, context)) {
    // The reservations read from the device stay: a scan does not change what the device holds.
    std::vector<THost> reservations = std::move(reservations_);
    Clear();
    reservations_ = std::move(reservations);
    for (const THost& host : found) items_.push_back(std::make_shared<THost>(host));
    // The scanned hosts are pushed without AddHost, so repeated MACs stay listed. IndexMacs lets
    // later AddHost calls see them.
    IndexMacs();
  } else {
    log("No address of this PC in the network of " + deviceIp + ": the host list stays as it was");
  }
  if (stopped()) return;

  log("SetAllHostNames;");
  std::vector<std::string> addresses;
  for (const auto& host : items_) addresses.push_back(host->Ip);
  // names[i] is taken for items_[i], by position. Every name is overwritten, including a name set
  // before.
  const auto names = platform::inet::ReverseNames(addresses, context.names, waiting);
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->Name = names[i];
  if (stopped()) return;

  log("SetNASHostNames;");
  const std::vector<PelixNode> storage = SearchStorageDevices(context);
  std::vector<std::string> storageAddresses;
  for (const PelixNode& node : storage) storageAddresses.push_back(node.Ip);
  // Storage hosts trade the reverse name set just before for their display name, followed by the
  // reverse name of the storage address.
  NameStorageDevices(storage,
                     platform::inet::ReverseNames(storageAddresses, context.names, waiting));
  if (stopped()) return;

  log("SetOvDevHostNames;");
  // Runs after the reverse names, so it fills only the hosts those left empty or "-".
  NameSearchedDevices(context.searchedDevices);

  log("HostList.GetHostByDevType(dtNAS, h)");
  // Must come after the storage naming, since it looks for a host of type dtNAS.
  FitStorageServices(services);
}
