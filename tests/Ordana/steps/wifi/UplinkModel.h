#pragma once
// The router R-7260 of the Wi-Fi uplink and gateway set-ups (wifi/data): its console commands,
// each template naming the values it takes so that a line shows what went into it, and the
// console of a simulated router that answers them. The route list is the test's; the reload
// hangs up, as a router restarting does.

#include <string>
#include <vector>

#include "tests/Ordana/steps/OwnModelRig.h"

namespace uplinktest {

inline constexpr const char* kModelName = "R-7260";

// The route list the router shows once its connection is up: the default route through the
// provider's gateway last.
inline const char* const kRouteTable =
    "Destination     Gateway         Genmask         Flags Iface\n"
    "10.20.30.0      0.0.0.0         255.255.255.0   U     eth1\n"
    "192.168.1.0     0.0.0.0         255.255.255.0   U     br0\n"
    "0.0.0.0         10.20.30.1      0.0.0.0         UG    eth1";

// The profile's reply lines for a text of lines.
inline std::string ReplyLines(const std::string& key, const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    out +=
        key + " = \"" + text.substr(start, end == std::string::npos ? end : end - start) + "\"\n";
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// The router: "route show" answers the route lists given, the n-th list on the n-th call and the
// last one from then on (routeRule adds keys to that rule); more adds sections of its own (the
// catch-all "OK" of the base profile answers only what no other rule takes).
inline std::string Profile(const std::vector<std::string>& routeLists = {kRouteTable},
                           const std::string& more = {}, const std::string& routeRule = {}) {
  std::string routes = "[command route show]\n" + routeRule;
  for (std::size_t n = 0; n + 1 < routeLists.size(); ++n)
    routes += ReplyLines("reply-" + std::to_string(n + 1), routeLists[n]);
  routes += routeLists.empty() ? "" : ReplyLines("reply", routeLists.back());
  return FamilyFile("wifi", std::string(kModelName) + ".profile") + routes + more;
}

// The test's router as the current device, with the device facts the settings file is named by.
struct UplinkRig : OwnModelRig {
  explicit UplinkRig(const std::string& profile = Profile())
      : OwnModelRig("wifi", kModelName, profile, {.facts = true, .programLog = true}) {
    rig.Services().languageText = [](const QString& key) { return "<" + key + ">"; };
  }

  // Every line the router received, session after session, the credentials left out; empty
  // lines kept (the session's checks that it is still open, and empty commands).
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (unsigned session = 1; session <= console->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*console, session))
        if (line != device.Login && line != device.Password) lines.push_back(line);
    return lines;
  }
};

}  // namespace uplinktest
