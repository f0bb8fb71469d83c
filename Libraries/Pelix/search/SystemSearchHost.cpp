/*
 * Implements the search host over the running PC. Interface, address and adapter queries go to the
 * system PcNetwork, and each PC change is handed or writes a CRollback journal over that same
 * network. Listens go through the packet-capture sniffers. Pauses, listen windows and the
 * port-filter window pass through the time scale read from Pelix.ini when the host is made. The
 * three Sniffer methods share one Listen helper, which builds the sniffer options, runs the chosen
 * sniffer and merges its finds into the caller's list.
 */
#include "Libraries/Pelix/search/SystemSearchHost.h"

#include "Libraries/Pelix/core/CEthAdapterList.h"
#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/CNetIface.h"
#include "Libraries/Pelix/core/CPortCheck.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/capture/FrameParsers.h"
#include "Libraries/Pelix/core/HostDirectory.h"
#include "Libraries/Pelix/capture/PacketCapture.h"
#include "Libraries/Pelix/core/PcNetwork.h"
#include "Libraries/Pelix/capture/Sniffers.h"

#include "Platform/inet/PortCheck.h"

#if __has_include("Platform/netcfg/NetlinkRoute.h")
#include "Platform/netcfg/NetlinkRoute.h"
// Defined only when the netlink header is present; without it FlushArpCache does nothing.
#define PELIX_SEARCH_HAS_NETLINK 1
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace pelix::search {
namespace {

// Every PC-side call below goes through this one system network object.
core::PcNetwork& Net() { return core::SystemPcNetwork(); }

// Copies only the name, the MAC and the address/mask pairs; the sniffers see nothing else of the
// interface.
capture::CaptureInterface ToCapture(const IfaceRecord& iface) {
  capture::CaptureInterface capture;
  capture.name = iface.name;
  capture.mac = iface.mac;
  for (const auto& a : iface.addresses) capture.addresses.push_back({a.address, a.mask});
  return capture;
}

// Adapts a packet capture to ArpWatch, owning the capture it is given by move.
class PcapArpWatch final : public ArpWatch {
 public:
  explicit PcapArpWatch(capture::PacketCapture capture) : capture_(std::move(capture)) {}
  Read Next(unsigned waitMs) override {
    const auto read = capture_.Next(waitMs);
    // Packet and TimedOut pass through; any other read status becomes Error with an empty frame.
    switch (read.status) {
      case capture::PacketCapture::ReadStatus::Packet:
        return {Status::Packet, read.frame};
      case capture::PacketCapture::ReadStatus::TimedOut:
        return {Status::TimedOut, {}};
      default:
        return {Status::Error, {}};
    }
  }
  std::string LastError() const override { return capture_.LastError(); }

 private:
  capture::PacketCapture capture_;
};

// Selects which sniffer Listen runs.
enum class Listener { Arp, Dhcp, Nas };

// Bundles the Sniffer arguments so the three entry points share one path. iface points at the
// caller's record and must stay alive for the Listen call; networks and sender matter only for
// Arp.
struct ListenRequest {
  Listener listener = Listener::Arp;
  const IfaceRecord* iface = nullptr;
  std::vector<AddressWithMask> networks;  // ARP only
  ArpSender sender = ArpSender::SubnetSweep;
  bool makerFilter = false;
  CScanSettings timings;
};

// Builds one SnifferOptions set, runs the sniffer the request names and appends its finds to
// nodes. The result is the sniffer's own success, so nodes may grow even when false comes back.
bool Listen(const ListenRequest& request, const MakerSettings& maker,
            const platform::win::TimeScale& scale, std::vector<CNetNode>& nodes) {
  capture::SnifferOptions options;
  options.timeScale = scale;
  // The maker prefix check is installed only with makerFilter; makerNetworks are filled in every
  // case.
  if (request.makerFilter)
    options.makerPrefix = [&maker](const MacAddress& mac) { return maker.IsMakerMac(mac); };
  for (const auto& own : maker.ownNetworks)
    options.makerNetworks.push_back({own.address, own.mask});
  // Sniffer log lines go to the search log with an empty value.
  options.log = [](const std::string& line) { core::CLogFile().Write(line, {}); };
  // The interface record is a snapshot: the sender address comes from the addresses the PC has now.
  options.senderAddress = [iface = *request.iface](const Ipv4Address& target) {
    // Stays zero-initialised unless FindAddressInNetwork fills it, and its first member is what
    // comes back.
    std::pair<Ipv4Address, Ipv4Address> own{};
    try {
      core::CNetIface(iface).FindAddressInNetwork(Net(), target, own);
    } catch (...) {
      return Ipv4Address{target[0], target[1], target[2], 0};  // as for no address in the network
    }
    return own.first;
  };

  // Converted once; the same capture view serves whichever sniffer runs.
  const capture::CaptureInterface capture = ToCapture(*request.iface);
  std::vector<capture::SniffedNode> sniffed;
  bool ok = false;
  switch (request.listener) {
    case Listener::Arp: {
      std::vector<AddressWithMask> networks;
      for (const auto& n : request.networks) networks.push_back({n.address, n.mask});
      // Maps the search's sender enum onto the capture's; anything but SubnetSweep becomes
      // ProbeEachAddress.
      const auto sender = request.sender == ArpSender::SubnetSweep
                              ? pelix::capture::ArpSender::SubnetSweep
                              : pelix::capture::ArpSender::ProbeEachAddress;
      ok = pelix::capture::SnifferARP(capture, networks, sender, request.timings.timeOutSnifferArp,
                                      options, sniffed);
      break;
    }
    case Listener::Dhcp:
      ok = pelix::capture::SnifferDHCPDiscover(capture, request.timings.timeOutSnifferDhcpDiscover,
                                               options, sniffed);
      break;
    // The storage-device listen reuses the DHCP time-out, as CScanSettings has no field of its own
    // for it.
    case Listener::Nas:
      ok = pelix::capture::SnifferNASDiscover(capture, request.timings.timeOutSnifferDhcpDiscover,
                                              options, sniffed);
      break;
  }
  for (const auto& s : sniffed) {
    // Repeated MACs are dropped across the whole list, the earliest staying.
    if (std::any_of(nodes.begin(), nodes.end(), [&](const CNetNode& n) { return n.mac == s.mac; }))
      continue;
    // Each kept node takes its own copy of the interface record it was heard on.
    CNetNode node;
    node.ip = s.ip;
    node.mac = s.mac;
    node.iface = *request.iface;
    node.mask = s.mask;
    node.comment = s.comment;
    nodes.push_back(std::move(node));
  }
  return ok;
}

}  // namespace

// Pelix.ini in the host folder is read once here. Maker settings and time scale stay fixed for
// this host's life, so edits take effect only with a new host.
SystemSearchHost::SystemSearchHost() {
  const std::string settings = SettingsFileIn(core::GetHostDirectory());
  maker_ = MakerSettings::Load(settings);
  timeScale_ = platform::win::TimeScale::Load(settings);
}

void SystemSearchHost::Log(const std::string& text, const std::string& value) {
  core::CLogFile().Write(text, value);
}

std::string SystemSearchHost::HostDirectory() { return core::GetHostDirectory(); }

// Interfaces named lo are dropped, and a null list from the network layer is passed on as null.
std::optional<std::vector<IfaceRecord>> SystemSearchHost::ReadInterfaces() {
  auto interfaces = Net().Interfaces();
  if (!interfaces) return std::nullopt;
  std::erase_if(*interfaces, [](const IfaceRecord& record) { return record.name == "lo"; });
  return interfaces;
}

// The caller gets no result, and any exception from the neighbour flush is swallowed.
void SystemSearchHost::FlushArpCache(std::uint32_t ifIndex) {
#ifdef PELIX_SEARCH_HAS_NETLINK
  try {
    platform::netcfg::NetlinkRoute().FlushNeighbours(static_cast<int>(ifIndex));
  } catch (...) {
  }
#else
  (void)ifIndex;
#endif
}

// Copies each row's address, mask and interface index in order; a null table stays null.
std::optional<std::vector<AddressRow>> SystemSearchHost::AddressTable() {
  auto table = Net().AddressTable();
  if (!table) return std::nullopt;
  std::vector<AddressRow> rows;
  for (const auto& row : *table) rows.push_back({row.address, row.mask, row.ifIndex});
  return rows;
}

// A list that cannot be read becomes an empty one, the same as for an interface with no name
// servers.
std::vector<Ipv4Address> SystemSearchHost::DnsServers(std::uint32_t ifIndex) {
  return Net().DnsServers(ifIndex).value_or(std::vector<Ipv4Address>{});
}

// Takes the media subtype of each adapter the list loads, in its order; this method itself never
// answers null.
std::optional<std::vector<std::uint32_t>> SystemSearchHost::AdapterMediaSubTypes() {
  core::CEthAdapterList adapters;
  adapters.Load(Net());
  std::vector<std::uint32_t> media;
  for (const auto& adapter : adapters.Items()) media.push_back(adapter.mediaSubType);
  return media;
}

// The adapter list is loaded before the journal is made, and that journal is handed to
// EnableAllWired.
void SystemSearchHost::EnableAllWiredAdapters() {
  core::CEthAdapterList adapters;
  adapters.Load(Net());
  core::CRollback journal(Net());
  adapters.EnableAllWired(Net(), journal);
}

// Only journals the interface as switched on, so a rollback switches it on again; nothing on the
// PC changes here.
void SystemSearchHost::RecordActiveInterface(const IfaceRecord& iface) {
  core::CRollback(Net()).RecordSwitchedOn(iface.pnpInstanceId);
}

void SystemSearchHost::SwitchInterfaceOff(const IfaceRecord& iface) {
  // Journalled first: nothing is switched off that the rollback would not switch on again.
  if (core::CRollback(Net()).RecordSwitchedOn(iface.pnpInstanceId))
    core::CNetIface(iface).SetEnabled(Net(), false);
}

// Nothing on the PC changes unless the interface's parameters were first journalled by its GUID.
void SystemSearchHost::SwitchInterfaceToDhcp(const IfaceRecord& iface) {
  if (!core::CRollback(Net()).RecordInterfaceParams(iface.guid)) return;
  // An interface that got no address by DHCP keeps its own, and its name servers with it.
  if (core::CNetsh::SetAddressDhcp(Net(), iface.name)) core::CNetsh::SetDnsDhcp(Net(), iface.name);
}

bool SystemSearchHost::AddAddress(IfaceRecord& iface, const Ipv4Address& address,
                                  const Ipv4Address& mask) {
  core::CNetIface core(iface);
  core::CRollback journal(Net());
  if (!core.AddAddress(Net(), journal, address, mask)) return false;
  iface.addresses.push_back({address & mask, mask});
  return true;
}

// A zero time-out means kConnectBoundMs; the time scale is not applied to connect tests.
bool SystemSearchHost::CheckTcpPort(const Ipv4Address& address, unsigned port, unsigned timeoutMs) {
  return platform::inet::CheckTcpPort(address, port, timeoutMs ? timeoutMs : core::kConnectBoundMs);
}

// The address texts of all nodes go to the port filter with a scaled window. Each address the
// filter reports back removes the first node whose address text matches it.
void SystemSearchHost::FilterByOpenPort(std::vector<CNetNode>& nodes, unsigned port,
                                        unsigned timeoutMs) {
  std::vector<std::string> addresses;
  for (const auto& node : nodes) addresses.push_back(node.ip.ToString());
  pelix::core::FilterByOpenPort(
      addresses, port, timeScale_.Window(timeoutMs), [&](const std::string& address) {
        auto found = std::find_if(nodes.begin(), nodes.end(),
                                  [&](const CNetNode& n) { return n.ip.ToString() == address; });
        if (found != nodes.end()) nodes.erase(found);
      });
}

// The requested pause passes through the time scale before the thread sleeps.
void SystemSearchHost::Sleep(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(timeScale_.Pause(milliseconds)));
}

// The three listeners differ only in the request they build; the DHCP and storage listens pass no
// networks and the default sender.
bool SystemSearchHost::SnifferARP(const IfaceRecord& iface,
                                  const std::vector<AddressWithMask>& networks, ArpSender sender,
                                  bool makerFilter, const CScanSettings& timings,
                                  std::vector<CNetNode>& nodes) {
  return Listen({Listener::Arp, &iface, networks, sender, makerFilter, timings}, maker_, timeScale_,
                nodes);
}
bool SystemSearchHost::SnifferDHCPDiscover(const IfaceRecord& iface, bool makerFilter,
                                           const CScanSettings& timings,
                                           std::vector<CNetNode>& nodes) {
  return Listen({Listener::Dhcp, &iface, {}, {}, makerFilter, timings}, maker_, timeScale_, nodes);
}
bool SystemSearchHost::SnifferNASDiscover(const IfaceRecord& iface, bool makerFilter,
                                          const CScanSettings& timings,
                                          std::vector<CNetNode>& nodes) {
  return Listen({Listener::Nas, &iface, {}, {}, makerFilter, timings}, maker_, timeScale_, nodes);
}

// Finds the capture device by interface name, opens it, requires Ethernet framing and sets an arp
// filter with the device's netmask. Only a failed device listing fills error; a missing device,
// failed open, non-Ethernet link or failed filter returns null with error unchanged.
std::unique_ptr<ArpWatch> SystemSearchHost::OpenArpWatch(const IfaceRecord& iface,
                                                         unsigned readTimeoutMs,
                                                         std::string& error) {
  (void)readTimeoutMs;  // each read names its own wait
  std::string listError;
  const auto devices = capture::ListCaptureDevices(listError);
  if (!devices) {
    error = listError;
    return nullptr;
  }
  const auto device =
      std::find_if(devices->begin(), devices->end(),
                   [&](const capture::CaptureDevice& d) { return d.name == iface.name; });
  if (device == devices->end()) return nullptr;
  std::string openError;
  auto capture = capture::PacketCapture::Open(device->name, openError);
  if (!capture || !capture->IsEthernet()) return nullptr;
  if (capture->SetFilter("arp", device->netmask) != capture::PacketCapture::FilterStatus::Set)
    return nullptr;
  return std::make_unique<PcapArpWatch>(std::move(*capture));
}

}  // namespace pelix::search
