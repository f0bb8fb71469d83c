/*
 * Logs in to the gateway's console and reports whether its WAN cable shows a link, as "ON" or
 * "OFF". A console that cannot be opened gives "DeviceNotPresent" before the cable is asked.
 */
#include "Ordana/steps/gateway/TVOG_SA_Internet_CheckWANLinkStatus.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/gateway/GatewayInternetCheck.h"

StepResult TVOG_SA_Internet_CheckWANLinkStatus::Work() {
  GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  gateway.policy.logConnection = true;
  Log("Try Connect");
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  const Cable cable =
      ReadCable(console, gatewayinternet::CableQuery(gatewayinternet::LinkSuccess::Counts));
  return StepResult::Outcome(cable.linked ? "ON" : "OFF");
}
