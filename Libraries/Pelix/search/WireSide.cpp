/*
 * Wire half of the system search host, built over the packet capture. Listen runs the ARP, DHCP or
 * storage-device sniffer on one interface and merges the nodes it hears into the caller's list.
 * OpenArpWatch opens an arp-filtered capture that is then read one frame at a time. Sniffer log
 * lines go to the PC half's log.
 */
#include "SystemBridges.h"

#include "FrameParsers.h"
#include "PacketCapture.h"
#include "Sniffers.h"

#include <algorithm>

namespace pelix::search::wireside {
namespace {

// Only the name, the MAC and the address/mask pairs reach the sniffers.
CaptureInterface ToCapture(const IfaceRecord& iface) {
  CaptureInterface capture;
  capture.name = iface.name;
  capture.mac = iface.mac;
  for (const auto& a : iface.addresses) capture.addresses.push_back({a.address, a.mask});
  return capture;
}

class PcapArpWatch final : public ArpWatch {
 public:
  explicit PcapArpWatch(PacketCapture capture) : capture_(std::move(capture)) {}
  // Packet and TimedOut pass through; every other read status becomes Error with no frame.
  Read Next(unsigned waitMs) override {
    const auto read = capture_.Next(waitMs);
    switch (read.status) {
      case PacketCapture::ReadStatus::Packet: return {Status::Packet, read.frame};
      case PacketCapture::ReadStatus::TimedOut: return {Status::TimedOut, {}};
      default: return {Status::Error, {}};
    }
  }
  std::string LastError() const override { return capture_.LastError(); }

 private:
  PacketCapture capture_;
};

}  // namespace

// Runs the sniffer that request.listener names and appends its finds. The return is the sniffer's
// result, so nodes can grow even on false. No time scale or sender-address hook is set here, so
// those options keep their default values.
bool Listen(const ListenRequest& request, const MakerSettings& maker, std::vector<CNetNode>& nodes) {
  SnifferOptions options;
  // makerPrefix is set only with makerFilter, while the maker's own networks are always passed.
  if (request.makerFilter) options.makerPrefix = [&maker](const MacAddress& mac) { return maker.IsMakerMac(mac); };
  for (const auto& own : maker.ownNetworks) options.makerNetworks.push_back({own.address, own.mask});
  options.log = [](const std::string& line) { pcside::Log(line, {}); };

  const CaptureInterface capture = ToCapture(*request.iface);
  std::vector<SniffedNode> sniffed;
  bool ok = false;
  switch (request.listener) {
    case Listener::Arp: {
      std::vector<AddressWithMask> networks;
      for (const auto& n : request.networks) networks.push_back({n.address, n.mask});
      const auto sender = request.sender == ArpSender::SubnetSweep ? pelix::ArpSender::SubnetSweep
                                                                   : pelix::ArpSender::ProbeEachAddress;
      ok = SnifferARP(capture, networks, sender, request.timings.timeOutSnifferArp, options, sniffed);
      break;
    }
    case Listener::Dhcp:
      ok = SnifferDHCPDiscover(capture, request.timings.timeOutSnifferDhcpDiscover, options, sniffed);
      break;
    case Listener::Nas:
      // The storage-device listen uses the DHCP time-out.
      ok = SnifferNASDiscover(capture, request.timings.timeOutSnifferDhcpDiscover, options, sniffed);
      break;
  }
  for (const auto& s : sniffed) {
    // Repeated MACs are dropped across the whole list, the earliest staying.
    if (std::any_of(nodes.begin(), nodes.end(), [&](const CNetNode& n) { return n.mac == s.mac; })) continue;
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

// Only a failed device listing sets error; every later failure returns null and leaves error as it
// was.
std::unique_ptr<ArpWatch> OpenArpWatch(const IfaceRecord& iface, unsigned readTimeoutMs, std::string& error) {
  (void)readTimeoutMs;  // each read names its own wait
  std::string listError;
  const auto devices = ListCaptureDevices(listError);
  if (!devices) {
    error = listError;
    return nullptr;
  }
  const auto device = std::find_if(devices->begin(), devices->end(),
                                   [&](const CaptureDevice& d) { return d.name == iface.name; });
  if (device == devices->end()) return nullptr;
  std::string openError;
  auto capture = PacketCapture::Open(device->name, openError);
  if (!capture || !capture->IsEthernet()) return nullptr;
  if (capture->SetFilter("arp", device->netmask) != PacketCapture::FilterStatus::Set) return nullptr;
  return std::make_unique<PcapArpWatch>(std::move(*capture));
}

}  // namespace pelix::search::wireside
