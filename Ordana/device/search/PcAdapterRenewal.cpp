#include "Ordana/device/search/PcAdapterRenewal.h"

#include "Ordana/engine/WriteLog.h"

#include "Platform/netcfg/InterfaceIdentity.h"
#include "Platform/netcfg/NetworkControl.h"
#include "Platform/win/Registry.h"

#include <cstdlib>

namespace nc = platform::netcfg;

bool RenewPcAdapterLease(const std::string& adapterId) {
  const auto name = nc::InterfaceNameFromGuid(adapterId);
  if (!name) return false;
  nc::PcNetworkSettings settings;
  settings.registry = &platform::win::DefaultRegistry();
  if (const char* state = std::getenv("ROUTELYNX_NETCFG_STATE"); state && *state)
    settings.dhcp.stateDirectory = state;
  settings.dhcp.log = [](const std::string& line) { WriteLog(QString::fromStdString(line)); };
  settings.systemResolver = true;
  nc::NetworkControl network(settings);
  const auto links = network.Links();
  if (!links) return false;
  bool present = false;
  for (const auto& link : links.value()) present = present || link.name == *name;
  if (!present) return false;
  for (const auto& status : {network.ReleaseDhcp(*name), network.RenewDhcp(*name)})
    if (!status)
      WriteLog(QString::fromStdString("Release/Renew " + *name + ": " + status.Message()));
  return true;
}
