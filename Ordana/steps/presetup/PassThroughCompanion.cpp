/*
 * Decides whether the companion program may start and starts it: WhyNotStarted gives the reason to
 * refuse, and StartCompanion turns that, or a failed start, into a log line.
 */
#include "Ordana/steps/presetup/PassThroughCompanion.h"

#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"
#include "Platform/process/ChildProcess.h"

namespace passthrough {

std::string WhyNotStarted(const std::string& address, const std::string& password) {
  // The address is checked first, so when both are bad the address is the reason given.
  if (!platform::net::Ipv4Address::Parse(address))
    return "The device address " + address + " is not a dotted IPv4 address: " + kCompanion +
           " is not started";
  if (platform::net::HasControlCharacter(password))
    return "The device password holds a control character: " + std::string(kCompanion) +
           " is not started";
  return {};
}

CompanionStart StartCompanion(const std::string& programDir, const std::string& address,
                              const std::string& password) {
  if (std::string why = WhyNotStarted(address, password); !why.empty()) return {false, why};
  // The program path is programDir followed directly by the name, and the password reaches
  // standard input with a newline after it.
  const auto started = platform::process::StartDetachedWithInput(
      {{programDir + kCompanion, address}, {}}, password + "\n");
  if (!started)
    return {false, std::string(kCompanion) + " cannot be started: " + started.Message()};
  return {true, std::string(kCompanion) + " started for " + address};
}

}  // namespace passthrough
