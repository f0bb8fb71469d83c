#pragma once
// The route steps' rig: the Ethernet router ER-100 of routes/data (route commands that read like
// its console) with the sample providers and the command list, and the route list laid out by
// the test. A case's console is the router's base profile and the commands it adds.

#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/Ordana/steps/OwnModelRig.h"

namespace routestest {

// The console every case starts from (its login, its exits and its identification) and the
// case's own commands.
inline std::string Profile(const std::string& commands) {
  return FamilyFile("routes", "ER-100.profile") + commands;
}

// Commands of a router that takes the WAN and route lines and lists a routing table.
inline std::string RouterCommands() { return FamilyFile("routes", "ER-100-routes.profile"); }

struct RoutesRig : OwnModelRig {
  explicit RoutesRig(const std::string& profile)
      : OwnModelRig("routes", "ER-100", profile, {.providers = true}) {}

  void SetRoutes(const std::vector<std::pair<std::string, std::string>>& list) {
    State().Routes.clear();
    for (const auto& [net, mask] : list) {
      auto route = std::make_unique<TSRoute>();
      route->Net = net;
      route->Bits = mask;
      State().Routes.push_back(std::move(route));
    }
  }
  // The device journals a line on its own thread: the console's last line (the exit) may still be
  // on its way when the step returns.
  void AwaitLastLine(unsigned session, const std::string& line) const {
    (void)QTest::qWaitFor(
        [&] {
          const std::vector<std::string> lines = Lines(session);
          return !lines.empty() && lines.back() == line;
        },
        5000);
  }
  // Every line the device received in one session (1 for the first connection).
  std::vector<std::string> Lines(unsigned session) const { return ConsoleLines(*console, session); }
  // The connections the device saw.
  unsigned Sessions() const {
    unsigned n = 0;
    for (const auto& entry : console->Journal().Entries()) n = std::max(n, entry.session);
    return n;
  }
  bool Logged(const std::string& part) const {
    for (const std::string& line : rig.Log())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace routestest
