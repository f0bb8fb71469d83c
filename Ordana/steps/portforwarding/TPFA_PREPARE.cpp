/*
 * Prepares the port-forwarding set-up: it scans the home network for hosts, then opens a console
 * to the device and reads its rule lists into the family stores. A stop request is checked between
 * stages and ends the step through LoggedStop. A failed connection or an unanswered listing gives
 * DeviceNotResponse, a table not read whole gives RefusedNotAllRead's result, and a full reading
 * gives "Next".
 */
#include "Ordana/steps/portforwarding/TPFA_PREPARE.h"

#include <string>

#include "Ordana/device/search/TDev.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"

StepResult TPFA_PREPARE::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  const TDev& device = Device();
  constexpr const char* kWhat = "the reading of the port-forwarding rules";
  Pause(10);
  if (Stopped()) return LoggedStop(kWhat);
  // A false from the home-network scan ends the step the same way as a stop request.
  if (!portforwarding::ScanHomeNetwork(stores, device.IP, ScanContext())) return LoggedStop(kWhat);
  // Consoles kept open elsewhere are left before this step opens its own.
  Consoles().LeaveKeptBlocking(ExitCommand());
  Pause(10);

  Log("Try connect...");
  if (Stopped()) return LoggedStop(kWhat);
  KestrumConsole console = OpenConsole(UsualPolicy(1, 2000));
  if (!console) {
    if (Stopped()) return LoggedStop(kWhat);
    return LoggedOutcome("DeviceNotResponse", "Connect error!");
  }
  const auto rules = RuleConsoleOf(console);
  const Reading reading(*this);
  portforwarding::ReadDeviceLists(portforwarding::PortForwardingKind(device), *rules, stores,
                                  device.IP, SettingsFile());
  Log("Disconnect");
  // The console is closed before the result checks, so it is shut on every path after the reading.
  console.Close();
  if (Stopped()) return LoggedStop(kWhat);
  // A listing the device left unanswered would let the set-up clear rules it never showed.
  if (rules->Unanswered() > 0)
    return LoggedOutcome("DeviceNotResponse",
                         "The device left a listing unanswered: its rules are not known");
  // Nor may it clear a table the reading did not take whole.
  if (auto refused = RefusedNotAllRead(stores, "Nothing will be written")) return *refused;
  return StepResult::Outcome("Next");
}
