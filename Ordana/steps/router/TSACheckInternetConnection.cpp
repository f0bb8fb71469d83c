/*
 * Checks Internet access in order: through the device console, then from the PC, then by tariff
 * type. Work picks the host to query and builds query_ from the model's DIAG command.
 * DeviceSideCheck sends that query on each poll. Both success paths go through ReportSuccess,
 * which judges the PC adapter, posts the usage report and sets the console's idle time. Failure
 * names "PPPOE" when any channel uses PPP, otherwise it reports the failed usage and names
 * "InternetConnectionNotSuccess".
 */
#include "Ordana/steps/router/TSACheckInternetConnection.h"

#include <stdexcept>

#include "Ordana/device/report/Reachability.h"
#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/steps/router/PcSettingsCheck.h"
#include "Ordana/steps/router/RouterStepHelpers.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

// The device is asked four times for the provider's host.
constexpr int kPolls = 4;

}  // namespace

StepResult TSACheckInternetConnection::Work() {
  TSetup& state = *Services().setup;
  state.InterfaceErrorText.clear();

  const TXMLProvider& providers = Devices().Providers();
  state.ProviderAddress.clear();
  // Every channel's address is checked, and each accepted one overwrites the one before, so the
  // last channel with an acceptable address wins; refused ones are only logged.
  for (const auto& c : providers.ChannelList) {
    if (c->PING_ADDRESS.empty()) continue;
    if (internetcheck::HostOrAddress(c->PING_ADDRESS))
      state.ProviderAddress = c->PING_ADDRESS;
    else
      Services().writeLog("Ping address refused (no host name or IPv4 address): " +
                          c->PING_ADDRESS);
  }
  // Without an accepted channel address, the query host comes from the reachability targets built
  // from the set-up.
  const std::string host = state.ProviderAddress.empty()
                               ? ReachabilityTargets::FromSetup(state).QueryHost
                               : state.ProviderAddress;
  query_ = ModelCommand("DIAG", "IP_DNS_QUERY_NAME").value_or("") + " " + host;
  state.IpAddressSeen = false;
  // The public host comes from the settings file: it reaches the console only as a host name or
  // address, else the check from the PC decides alone.
  const bool hostTaken = internetcheck::HostOrAddress(host);
  if (!hostTaken) Services().writeLog("Query host refused (no host name or IPv4 address): " + host);

  // The check leaves the device itself; without it, a session the step before kept is left here.
  if (Stopped() || !hostTaken)
    Consoles().LeaveKeptBlocking(ExitCommand());
  else if (DeviceSideCheck())
    return StepResult::Outcome(ReportSuccess());
  // Checked again after the device side, since the blocking console work can outlast a cancel.
  if (Stopped()) {
    Services().writeLog("Step " + Name + ": stopped, the Internet check ends");
    return StepResult::None();
  }
  if (Services().pc.internetByName()) return StepResult::Outcome(ReportSuccess());
  if (Stopped()) return StepResult::None();

  // Encapsulation is compared in upper case, so "pppoe" and "PPPoA" both match; the first PPP
  // channel ends the step without the failed usage report.
  for (const auto& c : providers.ChannelList) {
    const std::string encapsulation = AsciiUpper(c->ENCAPSULATION);
    if (encapsulation == "PPPOE" || encapsulation == "PPPOA") return StepResult::Outcome("PPPOE");
  }
  internetcheck::ReportUsage(Services(), providers, StatReport::kAdsl, false);
  return StepResult::Outcome("InternetConnectionNotSuccess");
}

// Opens the console handed on by the step before and asks it to resolve the host, up to four
// times. A reply containing the model's "CIP_address" label counts as success and sets
// IpAddressSeen. Each poll waits 15 s and then allows up to 10 s for the reply, so the polls can
// take up to about 100 s. With an empty label nothing ever matches and all four polls run.
bool TSACheckInternetConnection::DeviceSideCheck() {
  TSetup& state = *Services().setup;
  if (!state.CurrentDevice) {
    // Without an identified device there is nothing to connect to, but a kept session is still
    // left so it does not stay open.
    Consoles().LeaveKeptBlocking(ExitCommand());
    return false;
  }
  BlockingConsole console =
      Consoles().OpenHandedOn(Device(), TimeOutMs(), routersteps::HandedOnPolicy(ExitCommand()));
  if (!console || Stopped()) return false;
  LoadReplyConstants(Devices().Models());
  const std::string& mark = ReplyConstant("CIP_address");
  for (int poll = 0; poll < kPolls; ++poll) {
    Services().waits->Wait(15000);
    // Stopped is checked after each blocking wait and send, so a cancel ends the polling at the
    // next of these points.
    if (Stopped()) return false;
    std::string reply;
    const Reading reading(*this);
    console.Send(query_, reply, 10000);
    if (Stopped()) return false;
    if (!mark.empty() && reply.find(mark) != std::string::npos) {
      state.IpAddressSeen = true;
      return true;
    }
  }
  return false;
}

std::string TSACheckInternetConnection::ReportSuccess() {
  TSetup& state = *Services().setup;
  // Judge's code (0, 1 or 2) becomes the warning text; a code of 0 comes from the check finding
  // nothing wrong or from a missing device.
  state.InterfaceErrorText = pcsettings::Warning(CheckPcInterface());
  internetcheck::ReportUsage(Services(), Devices().Providers(), StatReport::kAdsl, true);
  diag::SetConsoleIdleTimeout(Devices(), state, *Services().waits, SentHook());
  return "InternetConnectionSuccess";
}

uint8_t TSACheckInternetConnection::CheckPcInterface() {
  const TDev* device = Services().setup->CurrentDevice;
  if (!device) return 0;
  // The adapter listing is passed as a callable; a listing that throws runtime_error is judged as
  // an empty list rather than ending the step.
  return pcsettings::Judge(device->IP, device->AdapterGate, device->AdapterId, [] {
    try {
      return ReadPcAdapters();
    } catch (const std::runtime_error&) {
      // No listing to judge by.
      return std::vector<PcAdapter>();
    }
  });
}
