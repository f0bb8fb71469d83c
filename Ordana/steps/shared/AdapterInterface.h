#pragma once
// The PC side of a SIP adapter: the PC interface it hangs on (the device record's AdapterId, as
// the search server's IFACE_InterfaceID names it, ignoring case), the scan that finds the adapter
// again by its MAC after a reset, and the PC's DNS servers it is given.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/search/PelixClient.h"
#include "Ordana/engine/PcAdapters.h"

namespace sipadapter {

// Where a SIP adapter answers after a reset to its factory settings.
inline constexpr const char* kFactoryAddress = "192.168.1.10";
// Its console's exit command.
inline constexpr const char* kExitCommand = "logout";

using Log = std::function<void(const std::string&)>;

// Pelix.Iface on the adapter's PC interface; Found() false when the object cannot be made or no
// interface has that identifier (the reason logged).
class AdapterInterface {
 public:
  AdapterInterface(const std::string& adapterId, const Log& log);
  bool Found() const { return found_; }
  // The interface takes its address by DHCP; false when it cannot be read.
  bool DhcpEnabled();
  // A DHCP server answers on the interface's network.
  bool DhcpServerAnswers();
  // The SIP adapter at address switched to DHCP (its console login and password), and the address
  // it was seen with then; none when it was not seen, or with no dotted address.
  std::optional<std::string> SwitchToDhcp(const std::string& mac, const std::string& address,
                                          const std::string& login, const std::string& password);
  // A free address of the network (subnet, mask) from host 10 on; none when the interface is not
  // found or no address is free.
  std::optional<std::string> UnusedAddress(const std::string& subnet, const std::string& mask);
  PelixIface& Iface() { return iface_; }

 private:
  PelixIface iface_;
  bool found_ = false;
};

// The adapter's address as a scan of the interface's networks finds its MAC: the factory
// network, the DHCP networks and the PC's own. None when the interface is not found, when the
// operator's own DHCP serves the interface (ownDhcp and DHCP enabled), when no DHCP server
// answers there, or when no node has the MAC (or gives no dotted address).
std::optional<std::string> FindDeviceByMac(const std::string& adapterId, const std::string& mac,
                                           bool ownDhcp, const Log& log);

// A node of the scan: its address and the one of the MACs sought that it has.
struct FoundDevice {
  std::string ip, mac;
};
// The first node of the same scan on the adapter's interface whose MAC is one of macs (ignoring
// case and separators; empty ones never match), logged as "New IP: ". None when no node has one
// or gives a dotted address, or when the scan fails (logged).
std::optional<FoundDevice> ScanForDevice(AdapterInterface& adapter,
                                         const std::vector<std::string>& macs, const Log& log);

// The DNS servers of the PC adapter with that identifier, loopback resolvers left out (a local
// stub resolver means nothing to the device) and so is any text that is no dotted address.
std::vector<std::string> PcDnsServers(const std::vector<PcAdapter>& adapters,
                                      const std::string& adapterId);

// The same scan whatever serves the interface's addresses.
std::optional<std::string> ScanForDeviceMac(const std::string& adapterId, const std::string& mac,
                                            const Log& log);

// Whether two addresses share a network as the adapter sees it: the texts before their last dots
// are equal (a text without a dot counts as the same network).
bool SameNetworkByText(const std::string& a, const std::string& b);

}  // namespace sipadapter
