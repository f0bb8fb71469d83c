#pragma once
// What the rig tests of the sample VoIP gateway change and read back: a rule or a variable of its
// console, the command lines of one of its sessions and the log lines of the run.

#include <algorithm>
#include <chrono>
#include <stdexcept>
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

// The sample gateway's console rule for a command (a prefix rule by its prefix), for a case to
// change: the first for it that answers while the gateway's variables hold their starting values
// (a guard on a group of the line or on an earlier line counts as holding).
inline devsim::CommandRule& RuleOf(devsim::DeviceProfile& profile, const std::string& command) {
  const auto startValue = [&profile](const std::string& name) {
    std::string value;  // a later [vars] section wins
    for (const devsim::Assignment& variable : profile.variables)
      if (variable.name == name) value = variable.value;
    return value;
  };
  const auto holds = [&startValue](const devsim::Guard& guard) {
    if (guard.kind == devsim::Guard::Kind::After || guard.value.find('%') != std::string::npos)
      return true;
    return (startValue(guard.name) == guard.value) == (guard.kind == devsim::Guard::Kind::Equals);
  };
  for (devsim::CommandRule& rule : profile.commands)
    if (rule.command == command && std::all_of(rule.guards.begin(), rule.guards.end(), holds))
      return rule;
  throw std::runtime_error("the sample gateway has no rule for " + command);
}

// When the line first came in, by the device's journal; -1 ms when it never did.
inline std::chrono::milliseconds ArrivalOf(const std::vector<devsim::JournalEntry>& entries,
                                           const std::string& line) {
  for (const devsim::JournalEntry& entry : entries)
    if (entry.bytes.find(line) != std::string::npos) return entry.at;
  return std::chrono::milliseconds(-1);
}

// A variable of the sample gateway's console started at another value.
inline void SetVariable(devsim::DeviceProfile& profile, const std::string& name,
                        const std::string& value) {
  for (devsim::Assignment& variable : profile.variables)
    if (variable.name == name) {
      variable.value = value;
      return;
    }
  profile.variables.push_back({name, value});
}
