#pragma once

// The three listeners of the device search. Each opens a capture on one interface, starts a
// sender thread that puts hand-built frames on the same interface, collects the answers for a
// short window and turns them into nodes.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Libraries/Pelix/capture/FrameParsers.h"
#include "Libraries/Pelix/types/NetTypes.h"
#include "Platform/win/TimeScale.h"

namespace pelix::capture {

// What the listeners need of a PC interface: its capture device name, MAC and IPv4 addresses
// with their masks, in the order the interface lists them.
struct CaptureInterface {
  std::string name;
  MacAddress mac{};
  std::vector<AddressWithMask> addresses;
};

// Receives the search log lines. May be empty. The listeners call it from their own thread and
// from their sender thread, never both at once.
using LogSink = std::function<void(const std::string&)>;
// Puts one frame on the wire.
using FrameSender = std::function<void(std::span<const std::uint8_t>)>;
// The PC's address to ask from for a target address, as the live address table has it now.
using SenderAddressLookup = std::function<Ipv4Address(const Ipv4Address& target)>;

struct SnifferOptions {
  MakerPrefixTest makerPrefix;  // empty: the maker filter is off
  std::vector<AddressWithMask>
      makerNetworks;  // no listen runs on an interface with an address in one
  LogSink log;
  SenderAddressLookup senderAddress;  // empty: the interface's listed addresses
  // Shortens the read time-out and the window of each listen (TimeScale::Window). A shortened
  // listen also reads on until its sender has put every frame on the wire, so that a sweep
  // longer than the window still has each request answered.
  platform::win::TimeScale timeScale;
};

// Which frames the ARP listener's sender puts on the wire.
enum class ArpSender {
  SubnetSweep,       // GetAddressUsingSubnet over the networks
  ProbeEachAddress,  // SendArpSweep without sweep: one request to each listed address
};

// ARP listen: filter "arp", read time-out `readTimeoutMs`, window 2 s. Appends the nodes that
// answered to `nodes` and removes repeated MACs from it. False when the listen could not run
// or a read failed.
bool SnifferARP(const CaptureInterface& iface, std::span<const AddressWithMask> networks,
                ArpSender sender, unsigned readTimeoutMs, const SnifferOptions& options,
                std::vector<SniffedNode>& nodes);

// DHCP listen: filter "udp", read time-out `dhcpTimeoutMs` + 3 ms, window 4 s; a DISCOVER for
// each address of the interface.
bool SnifferDHCPDiscover(const CaptureInterface& iface, unsigned dhcpTimeoutMs,
                         const SnifferOptions& options, std::vector<SniffedNode>& nodes);

// Storage-device listen: filter "udp", read time-out `dhcpTimeoutMs`, window 2 s; a discovery
// datagram for each address of the interface.
bool SnifferNASDiscover(const CaptureInterface& iface, unsigned dhcpTimeoutMs,
                        const SnifferOptions& options, std::vector<SniffedNode>& nodes);

// Logs "FilterList", removes repeated MACs (the first stays), logs "FilterList finished".
void FilterList(std::vector<SniffedNode>& nodes, const LogSink& log);

// True when an address of the interface lies in one of `makerNetworks` under its own mask.
bool IsInMakerNetwork(const CaptureInterface& iface,
                      std::span<const AddressWithMask> makerNetworks);

// The interface's address in the network of `address` (each address compared under its own
// mask); when it has none, `address` with its last byte set to 0.
Ipv4Address FindAddressInNetwork(const CaptureInterface& iface, const Ipv4Address& address);

// Senders, run on the sender thread of a listen.
// For each network: ARP requests from the interface's address in it to hosts
// (own last byte & mask last byte) + 1 .. 254 of the network's first three bytes, 1 ms apart.
void GetAddressUsingSubnet(const FrameSender& send, const CaptureInterface& iface,
                           std::span<const AddressWithMask> networks, const LogSink& log);
// One ARP request to each listed address, from the PC's address in its network (`senderOf`;
// when empty, the interface's listed address there).
void SendArpSweep(const FrameSender& send, const CaptureInterface& iface,
                  std::span<const AddressWithMask> entries,
                  const SenderAddressLookup& senderOf = {});
// One DHCP DISCOVER for each address of the interface.
void SendDhcpDiscover(const FrameSender& send, const CaptureInterface& iface);
// One storage-device discovery datagram for each address of the interface.
void SendNasDiscover(const FrameSender& send, const CaptureInterface& iface);

}  // namespace pelix::capture
