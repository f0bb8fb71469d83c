/*
 * Switches adapter connections on or off by a fragment of their plug-and-play instance id,
 * journalling each change beforehand when a journal is given. Each switch is then checked by
 * reading the connection list again and comparing it with the state seen before the switch.
 */
#include "Libraries/Pelix/core/DisableEnableConnections.h"

#include "Libraries/Pelix/core/CLogFile.h"
#include "Libraries/Pelix/core/CRollback.h"
#include "Libraries/Pelix/core/PcNetwork.h"

namespace pelix::core {

namespace {

// Reads the connection list afresh and gives the named connection's enabled flag. It gives nothing
// when the list fails or the name is no longer in it.
std::optional<bool> EnabledState(PcNetwork& network, const std::string& name) {
  auto connections = network.Connections();
  if (!connections) return std::nullopt;
  for (const auto& c : *connections)
    if (c.name == name) return c.enabled;
  return std::nullopt;
}

}  // namespace

int32_t DisableEnableConnections(PcNetwork& network, const std::string& text, bool enable,
                                 CRollback* journal) {
  CLogFile log;
  log.Write("\n\n - DisableEnableConnections -");
  log.Write("PnPDeviceId : ", text);

  int32_t status = kStatusNotFound;
  if (!text.empty()) {
    auto connections = network.Connections();
    if (!connections) {
      status = kStatusFailed;
    } else {
      for (const auto& connection : *connections) {
        if (connection.pnpInstanceId.find(text) == std::string::npos) continue;
        log.Write(enable ? "Enabling adapter : " : "Disabling adapter : ", connection.name);
        // Only a connection whose state will change is journalled; one being switched on was off,
        // so it goes to OFF. A failed journal write skips the switch, so no change is ever made
        // without its entry.
        if (journal && connection.enabled != enable &&
            !(enable ? journal->RecordSwitchedOff(connection.pnpInstanceId)
                     : journal->RecordSwitchedOn(connection.pnpInstanceId))) {
          log.Write("Journal not written, adapter left as it is : ", connection.name);
          status = kStatusFailed;
          continue;
        }
        // Each switch overwrites status, so a later connection's success replaces an earlier
        // failure and the last matched connection counts.
        status = network.SetConnectionEnabled(connection.name, enable);
        auto after = EnabledState(network, connection.name);
        if (!after) {
          status = kStatusFailed;
          break;
        }
        // Comparing with the state before the switch catches a call that reported kStatusOk but
        // changed nothing, as Unchanged does.
        if (*after == connection.enabled) status = kStatusFailed;
      }
    }
  }
  if (status < 0 && status != kStatusCancelled)
    log.Write("\nCould not enable or disable adapter!\n");
  return status;
}

}  // namespace pelix::core
