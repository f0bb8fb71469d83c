/*
 * Collects adapters from PcNetwork whose hardware id passes IsListedHardwareId, marks each wired
 * or not from the connection list, and switches on wired ones that no interface serves. Load
 * appends to items_ without clearing it. EnableAllWired compares items_ against a freshly read
 * CNetIfaceList and journals each adapter in CRollback before switching it. First and Next copy
 * entries into current_ for walking the list.
 */
#include "Libraries/Pelix/core/CEthAdapterList.h"

#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/CNetIfaceList.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/DisableEnableConnections.h"
#include "Libraries/Pelix/core/PcNetwork.h"

namespace pelix::core {

bool CEthAdapterList::IsListedHardwareId(const std::string& hardwareId) {
  // A hardware id containing NVNET is listed whatever its prefix.
  if (hardwareId.find("NVNET") != std::string::npos) return true;
  // An id shorter than three characters yields itself, so "PC" fails the comparison without
  // throwing.
  std::string prefix = hardwareId.substr(0, 3);
  return prefix == "PCI" || prefix == "USB" || prefix == "ROO" || prefix == "BTH";
}

void CEthAdapterList::Load(PcNetwork& network) {
  CLogFile log;
  auto adapters = network.Adapters();
  if (!adapters) {
    log.Write("SetupDiGetClassDevs error");
    return;
  }
  auto connections = network.Connections();
  for (const auto& adapter : *adapters) {
    if (adapter.loopback || adapter.hardwareId.empty() || !IsListedHardwareId(adapter.hardwareId))
      continue;
    log.Write("HardvareID: ", adapter.hardwareId);
    log.Write("DeviceDesc: ", adapter.description);
    EthAdapter record;
    record.pnpDeviceId = adapter.hardwareId;
    record.description = adapter.description;
    // Counted as wired unless a matching connection supplies the adapter's own type; if the
    // connection list cannot be read, every listed adapter stays 1.
    record.mediaSubType = 1;
    if (connections) {
      for (const auto& c : *connections) {
        // Matches when the connection's instance id contains the hardware id; the first match
        // wins.
        if (c.pnpInstanceId.find(adapter.hardwareId) != std::string::npos) {
          record.mediaSubType = adapter.mediaSubType;
          break;
        }
      }
    }
    items_.push_back(record);
  }
}

void CEthAdapterList::EnableAllWired(PcNetwork& network, CRollback& journal) const {
  CNetIfaceList interfaces;
  interfaces.RefreshInterfaces(network);
  for (const auto& adapter : items_) {
    if (adapter.mediaSubType != 1) continue;
    bool working = false;
    for (const auto& iface : interfaces.Items())
      if (iface.Info().pnpInstanceId.find(adapter.pnpDeviceId) != std::string::npos) working = true;
    if (working) continue;
    // Also true when the adapter is already journalled in ON; false only when the journal write
    // fails, and then the adapter is left as it is.
    if (!journal.RecordSwitchedOff(adapter.pnpDeviceId))
      continue;  // no switch the journal cannot undo
    DisableEnableConnections(network, adapter.pnpDeviceId, true);
  }
}

void CEthAdapterList::First() {
  cursor_ = 0;
  // On an empty list current_ keeps whatever it held before.
  if (!items_.empty()) current_ = items_[0];
}

void CEthAdapterList::Next() {
  // At the last entry the cursor moves past the end, so Eof turns true while current_ still holds
  // the last entry; further calls change nothing.
  if (cursor_ < items_.size()) ++cursor_;
  if (cursor_ < items_.size()) current_ = items_[cursor_];
}

}  // namespace pelix::core
