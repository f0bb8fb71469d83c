/*
 * Releases and renews an adapter's DHCP lease through NetworkControl. It first maps the search's
 * interface identifier to a link name and checks that the link exists. RenewPcAdapterLease does
 * one release-and-renew pair. RenewPcAdapterLeaseToward repeats the pair, checking the address
 * table after each one for an address in the device's network and pausing about a second between
 * tries while pumping events. Each call builds its own NetworkControl on the default registry and
 * sends the DHCP client's lines to WriteLog.
 */
#include "Ordana/device/search/PcAdapterRenewal.h"

#include "Ordana/engine/WaitServices.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/Registry.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <thread>

namespace nc = platform::netcfg;

namespace {

nc::NetworkControl Network() {
  nc::PcNetworkSettings settings;
  settings.registry = &platform::win::DefaultRegistry();
  // When the variable is set and non-empty it moves the DHCP client's state directory; otherwise
  // the settings' default stays.
  if (const char* state = std::getenv("ROUTELYNX_NETCFG_STATE"); state && *state)
    settings.dhcp.stateDirectory = state;
  settings.dhcp.log = [](const std::string& line) { WriteLog(QString::fromStdString(line)); };
  settings.systemResolver = true;
  return nc::NetworkControl(settings);
}

// The index of the link of that name, none when it is not there.
std::optional<int> LinkIndex(nc::NetworkControl& network, const std::string& name) {
  const auto links = network.Links();
  if (!links) return std::nullopt;
  for (const auto& link : links.value())
    if (link.name == name) return link.index;
  return std::nullopt;
}

// False when the adapter takes no address by DHCP (a fixed address): no renewal can move it.
// The client's waits pump the events and end at the stop.
bool Renew(nc::NetworkControl& network, const std::string& name,
           const std::function<bool()>& stop = {}) {
  // The network layer calls this stop during its waits, so events are pumped on each call. It
  // reports true only when the caller gave a stop and that stop says so.
  const nc::DhcpStop waitStop = [&stop] {
    EventPump().Pump();
    return stop && stop();
  };
  bool dhcp = true;
  // Release comes first, then renew; a release that fails still goes on to the renew unless it was
  // cancelled.
  for (const bool release : {true, false}) {
    const nc::Status status =
        release ? network.ReleaseDhcp(name, waitStop) : network.RenewDhcp(name, waitStop);
    if (status) continue;
    WriteLog(QString::fromStdString("Release/Renew " + name + ": " + status.Message()));
    // EINVAL from either step marks the adapter as not on DHCP. ECANCELED ends the pair early, so
    // a cancelled release skips the renew.
    if (status.ErrorNumber() == EINVAL) dhcp = false;
    if (status.ErrorNumber() == ECANCELED) break;
  }
  return dhcp;
}

bool HoldsAddressIn(nc::NetworkControl& network, int index, nc::Ipv4Address device) {
  const auto table = network.AddressTable();
  if (!table) return false;
  for (const auto& entry : table.value()) {
    if (entry.index != index) continue;
    const std::uint32_t mask = entry.Mask().HostOrder();
    if ((entry.address.HostOrder() & mask) == (device.HostOrder() & mask)) return true;
  }
  return false;
}

}  // namespace

bool RenewPcAdapterLease(const std::string& adapterId) {
  const auto name = nc::InterfaceNameFromGuid(adapterId);
  if (!name) return false;
  nc::NetworkControl network = Network();
  if (!LinkIndex(network, *name)) return false;
  // The outcome of the renewal is ignored; true only says the link exists.
  Renew(network, *name);
  return true;
}

bool RenewPcAdapterLeaseToward(const std::string& adapterId, const std::string& deviceAddress,
                               std::chrono::milliseconds limit, const std::function<bool()>& stop) {
  const auto name = nc::InterfaceNameFromGuid(adapterId);
  const auto device = nc::Ipv4Address::Parse(deviceAddress);
  if (!name || !device) return false;
  nc::NetworkControl network = Network();
  const auto index = LinkIndex(network, *name);
  if (!index) return false;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (int tries = 1;; ++tries) {
    const bool dhcp = Renew(network, *name, stop);
    if (HoldsAddressIn(network, *index, *device)) return true;
    // This is tested after the address check, so an address won on the last try counts even past
    // the deadline or after a stop.
    if (!dhcp || std::chrono::steady_clock::now() >= deadline || (stop && stop())) {
      WriteLog(QString::fromStdString(*name + " holds no address in the network of " +
                                      deviceAddress + " after " + std::to_string(tries) +
                                      " renewals"));
      return false;
    }
    WriteLog(QString::fromStdString(*name + " took no address in the network of " + deviceAddress +
                                    " yet: renewing again"));
    // The device is still taking its new address: a second of the system clock, in slices.
    for (int slice = 0; slice < 10 && !(stop && stop()); ++slice) {
      EventPump().Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}
