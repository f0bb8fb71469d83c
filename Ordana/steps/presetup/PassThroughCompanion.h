#pragma once
// The companion program that switches PPPoE pass-through on for a model whose console has no
// command for it: Tessaly of the program folder, started detached with the device's address as
// its one argument and fed the device password on its standard input (never on its command
// line). The address goes on the command line only as a dotted IPv4 address and the password on
// the input only without a control character; otherwise the companion is not started.

#include <string>

namespace passthrough {

// The companion program's name in the program folder.
inline constexpr const char* kCompanion = "Tessaly";
// How long the companion program is given once started.
inline constexpr int kCompanionMs = 70000;

// Why the companion cannot be started for the address and the password; empty when it can.
std::string WhyNotStarted(const std::string& address, const std::string& password);

// Starts the companion of programDir for the device. The log line says what came of it: started,
// refused (WhyNotStarted) or not startable; running: it was started and is to be given its time.
struct CompanionStart {
  bool running = false;
  std::string log;
};
CompanionStart StartCompanion(const std::string& programDir, const std::string& address,
                              const std::string& password);

}  // namespace passthrough
