/*
 * Formats one log line for a PC route result, chosen by how the route is kept, with any notes
 * appended. It also holds a process-wide list of the VPN route results.
 */
#include "Ordana/engine/PcRouteResult.h"

std::string PcRouteLogLine(const PcRouteResult& result) {
  const std::string route = result.route + " via " + result.gateway;
  std::string line;
  switch (result.kept) {
    case PcRouteResult::Kept::Profile:
      line = "The PC route " + route + " is kept in the NetworkManager profile \"" + result.where +
             "\" and applied now";
      break;
    case PcRouteResult::Kept::NetworkdDropIn:
      line = "The PC route " + route + " is kept by systemd-networkd in " + result.where;
      break;
    case PcRouteResult::Kept::UntilRestart:
      line = "The PC route " + route +
             " is added; nothing manages the adapter, so it lasts until the PC restarts";
      break;
    case PcRouteResult::Kept::UsersRoute:
      // The user's own route stays in place, so the line names both routes and says the new one
      // was not added.
      line = "The PC has its own route to " + result.route + " (" + result.usersRoute +
             "): kept as it is, the route via " + result.gateway + " is not added";
      break;
    case PcRouteResult::Kept::NotAdded:
      line = "The PC route " + route + " was not added: " + result.error;
      break;
  }
  // Each note is added after "; ", for example "...restarts; no DNS".
  for (const std::string& note : result.notes) line += "; " + note;
  return line;
}

// A function-local static shared by every caller; nothing in this file clears it.
std::vector<PcRouteResult>& VpnPcRouteResults() {
  static std::vector<PcRouteResult> results;
  return results;
}
