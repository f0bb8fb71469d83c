#pragma once
// The clone steps' rig: the Ethernet router R-7240 of macclone/data, whose firmware holds the
// cable query, the clone command and the reloads. The device keeps its cable state and its cloned
// MAC in variables, takes the clone write and the LAN address lines, and moves to the address
// given by "ip addr" once the session that gave it is left.

#include <chrono>
#include <string>
#include <vector>

#include "tests/Ordana/steps/OwnModelRig.h"

// The router's console with its cable "up" or "down" and its cloned MAC ("none" answers the query
// as an unknown command).
inline std::string CloneProfile(const std::string& cable, const std::string& cloneMac) {
  return FamilyFile("macclone", "R-7240.profile") + "[vars]\ncable = " + cable +
         "\nclone-mac = " + cloneMac + "\n";
}

struct CloneRig : OwnModelRig {
  // The device's profile text; started on 127.0.0.1 unless `start` is false (the rig's device
  // is then elsewhere, at device.IP on the console port).
  explicit CloneRig(const std::string& profile, bool start = true)
      : OwnModelRig("macclone", "R-7240", profile, {.startDevice = start}) {
    device.AdapterMac = "00:1A:2B:3C:4D:5E";
  }

  // The lines of every session after the login (the credentials dropped), in order.
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (unsigned session = 1; session <= console->SessionCount(); ++session)
      for (const std::string& line : ConsoleLines(*console, session))
        if (line != "admin" && line != device.Password) commands.push_back(line);
    return commands;
  }
  // The same once the last line expected has come in (the device reads on a thread of its own).
  std::vector<std::string> CommandsUpTo(const std::string& last) const {
    console->Journal().WaitFor(last + "\r", std::chrono::seconds(5));
    return Commands();
  }
};
