#pragma once
// systemd-networkd's side of a lasting route: a drop-in of the .network file that configures
// the link, in the folder networkd reads drop-ins from, so networkd sets the route up itself at
// each start and never removes it as a foreign one.

#include "Platform/pcroutes/KeptRoute.h"

#include <string>

namespace platform::pcroutes {

// The .network file networkd configures the link with, from its state folder; empty when no
// networkd of this network namespace configures it (none runs here, or the link is unmanaged).
std::string NetworkdNetworkFile(int linkIndex, const std::string& stateFolder);

struct DropInResult {
  bool written = false;  // false: `error` says why
  bool alreadyThere = false;
  std::string path;
  std::string error;
};

// Writes the route's drop-in for the network file into configFolder/<file name>.d/ (replaced
// whole, never a file of another name). The file name must be a plain networkd file name.
DropInResult WriteNetworkdDropIn(const std::string& networkFile, const std::string& configFolder,
                                 const StaticRoute& route);

}  // namespace platform::pcroutes
