#pragma once
// NetworkManager's side of a lasting route, through libnm on the system bus: the route is
// added to the profile of the connection active on one adapter, the profile saved to disk and
// reapplied to the adapter. Only that profile changes. Every call waits at most its bound.

#include "Platform/pcroutes/KeptRoute.h"

#include <chrono>
#include <string>

namespace platform::pcroutes {

struct NmProfileResult {
  enum class State {
    // No NetworkManager on the bus (or no bus).
    NotRunning,
    // It did not answer within the bound.
    NoAnswer,
    // It does not manage the adapter, or the adapter's connection is no saved profile of its
    // own (an external or in-memory one).
    NotManaging,
    // The route was added to the profile, saved and applied.
    Added,
    // Added and saved, but applying it to the adapter failed (`error`): the caller adds the
    // kernel route itself.
    SavedNotApplied,
    // The profile has that route already.
    AlreadyThere,
    // The profile has another route to that network (`existing`): left as it is.
    ProfileHasOther,
    // Asking or saving failed (`error`).
    Failed,
  };
  State state = State::NotRunning;
  std::string profile;   // the connection profile's name
  std::string existing;  // the profile's own route to the network
  // The profile's IPv4 routes before the change ("none" when it had none), for the log.
  std::string before;
  std::string error;
};

// The adapter is named and identified by its MAC ("AA:BB:CC:DD:EE:FF"), so that a NetworkManager
// of another network namespace, with an adapter of the same name, is never changed.
NmProfileResult AddRouteToNmProfile(const std::string& linkName, const std::string& linkMac,
                                    const StaticRoute& route, std::chrono::milliseconds bound);

}  // namespace platform::pcroutes
