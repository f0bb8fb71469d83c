#include "Ordana/steps/portforwarding/TPFA_PREPARE.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/PageTemplate.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WaitServices.h"
#include "Ordana/steps/portforwarding/ListConsole.h"
#include "Ordana/steps/portforwarding/PortForwarding.h"
#include "Ordana/steps/portforwarding/PortForwardingStores.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"
#include "Ordana/steps/portforwarding/RuleDialects.h"
#include "Ordana/steps/portforwarding/RuleText.h"

StepResult TPFA_PREPARE::Work() {
  PortForwardingStores& stores = FamilyStoresOf<PortForwardingStores>();
  TDev& device = Device();
  constexpr const char* kWhat = "the reading of the port-forwarding rules";
  Pause(10);
  if (Stopped()) return LoggedStop(kWhat);
  Log("Searching servers in local network...");
  // A stage that fails is logged by the scan and the next one still runs; only a stop ends it.
  OnItsOwn(
      "The home network scan",
      [&] { stores.HostList.Scan(device.IP, stores.ServicesList, ScanContext()); },
      [this](const std::string& text) { Log(text); });
  if (Stopped()) return LoggedStop(kWhat);
  // The device is the network's router, never one of its computers (a PC with a static address
  // knows no DHCP server the scan could leave out).
  const auto isDevice = [&](const THost& host) { return host.Ip == device.IP; };
  if (stores.HostList.RemoveIf(isDevice) > 0)
    Log("The device's own address " + device.IP + " is not listed as a computer");
  for (int index = 0; index < stores.HostList.GetCount(); ++index) {
    const THost& host = *stores.HostList.Items(index);
    Log(host.Ip + "/" + host.Mac);
  }
  const std::string exit = ExitCommand();
  Consoles().LeaveKeptBlocking(exit);
  Pause(10);

  Log("Try connect...");
  if (Stopped()) return LoggedStop(kWhat);
  KestrumConsole console = OpenConsole(UsualPolicy(1, 2000));
  if (!console) {
    if (Stopped()) return LoggedStop(kWhat);
    return LoggedOutcome("DeviceNotResponse", "Connect error!");
  }
  const uint8_t kind = portforwarding::PortForwardingKind(device);
  const auto rules = RuleConsoleOf(console);
  const ListConsole lists = ListConsoleOver(*rules);
  stores.HostList.ReadDhcpTable(kind, lists);
  if (stores.HostList.RemoveIf(isDevice) > 0)
    Log("The device's own lease is not listed as a computer");
  stores.ServicesList.ReadServices(kind, lists, SettingsFile());
  stores.RulesList.ReadRules(kind, *rules, stores.ServicesList, stores.HostList);
  stores.RulesList.ReadNatHosts(kind, *rules, stores.ServicesList, stores.HostList);
  stores.RulesList.ResolveHosts(stores.HostList);
  Log("Disconnect");
  console.Close();
  if (Stopped()) return LoggedStop(kWhat);
  // A listing the device left unanswered would let the set-up clear rules it never showed.
  if (rules->Unanswered() > 0)
    return LoggedOutcome("DeviceNotResponse",
                         "The device left a listing unanswered: its rules are not known");
  return StepResult::Outcome("Next");
}
