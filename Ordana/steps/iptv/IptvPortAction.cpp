/*
 * LoggedLogin is the usual connect policy with the connection logged. WritePort marks the step as
 * writing, then sends the IPTV section's command for TSetup::IptvConnector with OnCancel::Finish.
 */
#include "Ordana/steps/iptv/IptvPortAction.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/iptv/IptvPorts.h"

ConnectPolicy IptvPortAction::LoggedLogin(int retries, int retryDelayMs) const {
  ConnectPolicy policy = UsualPolicy(retries, retryDelayMs);
  policy.logConnection = true;
  return policy;
}

void IptvPortAction::WritePort(KestrumConsole& console, bool withHomePlug, int timeOutMs) {
  WritingUntilDone(DeviceWrite::Kind::Setup);
  const std::string command = iptv::SetupCommand(Services().setup->IptvConnector, withHomePlug);
  SendModelCommand(console, iptv::kSection, command, {},
                   {.timeOutMs = timeOutMs, .onCancel = OnCancel::Finish});
}
