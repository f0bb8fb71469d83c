#pragma once
// What the rig tests of the sample VoIP gateway read back: the command lines of one of its
// sessions and the log lines of the run.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"

// The command lines of a session, without the login, the menu choices and the line the session
// sends itself when it leaves a device within a second of the login.
inline std::vector<std::string> GatewaySessionLines(const OwnModelRig& gateway, unsigned session) {
  std::vector<std::string> lines;
  for (const std::string& line : ConsoleLines(*gateway.console, session))
    if (!line.empty() && line != gateway.device.Login && line != gateway.device.Password &&
        line != "24" && line != "8" && line != "blank command")
      lines.push_back(line);
  return lines;
}

// Whether a log line of the run holds the text.
inline bool GatewayLogged(const OwnModelRig& gateway, const std::string& part) {
  const auto& log = gateway.rig.Log();
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}
