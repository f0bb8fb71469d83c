#pragma once
// What became of a static route the wizard asked the PC to keep: where it lasts, or why it was
// not added. The log and the result page say it.

#include "Ordana/engine/AddedTexts.h"

#include <string>
#include <vector>

struct PcRouteResult {
  enum class Kept {
    // In the profile of the adapter's NetworkManager connection (`where`: the profile's name).
    Profile,
    // In a systemd-networkd drop-in of the adapter (`where`: its path).
    NetworkdDropIn,
    // In the kernel only: nothing manages the adapter, the route lasts until the PC restarts.
    UntilRestart,
    // The PC has its own route to that network (`usersRoute`): kept, nothing added.
    UsersRoute,
    // Not added (`error`).
    NotAdded,
  };
  Kept kept = Kept::NotAdded;
  std::string route;    // "10.0.0.0/8"
  std::string gateway;  // "192.168.1.1"
  std::string where;
  std::string usersRoute;
  std::string error;
  // More for the log: a manager that did not answer in time, what was there already.
  std::vector<std::string> notes;

  bool Added() const { return kept != Kept::UsersRoute && kept != Kept::NotAdded; }
};

// The log's line for a route's result.
std::string PcRouteLogLine(const PcRouteResult& result);

// What became of each PC route the running VPN route set-up asked for, in order: the wizard's
// route service adds to it, the set-up step empties it when it starts, and the result page lists
// it. (One list, as the wizard has one state.)
std::vector<PcRouteResult>& VpnPcRouteResults();

namespace addedtexts {
// The result page's list of those routes, and where each lasts.
extern const AddedText kPcRoutesNote;
extern const AddedText kPcRouteProfile;
extern const AddedText kPcRouteNetworkd;
extern const AddedText kPcRouteUntilRestart;
extern const AddedText kPcRouteUsers;
extern const AddedText kPcRouteNotAdded;
}  // namespace addedtexts
