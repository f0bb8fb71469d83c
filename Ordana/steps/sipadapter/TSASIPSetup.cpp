/*
 * Sets the SIP adapter up in two console sessions on either side of a factory reset. Every line is
 * built first by BuildPlan, and a build failure ends the step before any session opens. The first
 * session reads whether the adapter takes DHCP, then sends the factory default and the reload.
 * ReAddress and FindAgain follow the adapter to its new address. The second session logs in with
 * the factory password, sends the account, network, clock and closing lists through SendAccount,
 * then reloads again; the outcome comes from the PPP state.
 */
#include "Ordana/steps/sipadapter/TSASIPSetup.h"

#include <functional>
#include <optional>
#include <vector>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/shared/SipTemplate.h"
#include "Ordana/steps/sipadapter/AdapterAddress.h"
#include "Ordana/steps/sipadapter/SipAdapterScript.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"

using sipadapter::kExitCommand;
using sipadapter::kFactoryAddress;

StepResult TSASIPSetup::Work() {
  TSetup& state = *Services().setup;
  // Cleared first so that an early return leaves no note from an earlier run.
  state.SipAdapterNetworkNote.clear();
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  // With a null provider, NothingSent gives the reason that goes to the log.
  if (!provider) return LoggedOutcome("ConnectError", sipscript::NothingSent(provider, {}));
  // A non-empty reason, such as a SIP number that breaks the operator's rule, stops the step
  // before the adapter is touched.
  if (const std::string why = sipscript::NothingSent(provider, state.SipPhone); !why.empty())
    return RefusedBeforeWrite("ConnectError", why);
  // Compared upper-cased, so the operator's name matches whatever its case.
  const bool ownDhcp = CaptionUpper(provider->NAME_PROVIDER) == SipTemplate::kOwnDhcpOperator;
  const SipTemplate values(SipTemplate::AccountValues(*provider, state.SipLogin, state.SipPhone,
                                                      state.SipPassword, state.SipDefaultDomain));
  const sipscript::Lookup lookup = Lookup(IfMissing::Log);
  const sipadapter::Log log = StepHooks().log;
  // Built before any session opens: a value that cannot go into its line leaves plan empty.
  const std::optional<sipscript::Plan> plan = BuiltLines(
      [&] { return sipscript::BuildPlan(*provider, values, Device().Password, lookup, log); },
      "The SIP account");
  if (!plan) return RefusedBeforeWrite("ConnectError", "Nothing was written to the adapter");
  // The operator whose login names its server: the provider record takes that server (port 5060,
  // the same default domain) for the rest of the run, so the diagnosis pings it.
  if (provider->NAME_PROVIDER == SipTemplate::kLoginDomainOperator)
    SipTemplate::KeepLoginServer(Devices().SipProviders(), *provider, values.Get().server);
  // The account file is copied only once the plan exists, so a refused account is not kept.
  FamilyStoresOf<SipAdapterStores>().XmlSip.KeepCopy(log);

  bool dhcpOn = false;
  {
    BlockingConsole console = OpenConsole({.attempts = 4,
                                           .waitBeforeMs = 1000,
                                           .waitBeforeStops = true,
                                           .exitCommand = kExitCommand});
    if (console.OpenCut()) return LoggedStop("before the SIP adapter was reset");
    if (!console) return StepResult::Outcome("ConnectError");
    // Asked before the reset because the answer decides how ReAddress brings the adapter back.
    dhcpOn = sipadapter::TakesDhcp(
        SendLines(console, std::vector<Line>{{sipadapter::kNetworkShow}}).lastReply);
    // From the reset on the adapter is written whole: a stop waits for the set-up's end.
    WritingUntilDone(DeviceWrite::Kind::Setup);
    // The chain record is reset for the account write before the factory default goes out.
    Chain().Reset(ChainDevice::Adapter, ChainWrite::SipAccount);
    // OnCancel::Finish lets a stop arrive without cutting this line short.
    SendLines(console, {plan->setDefault}, {.onCancel = OnCancel::Finish});
    // The adapter restarts on the line and hangs up: it goes once, never again on a reconnect.
    console.SendLast(plan->reload.text);
  }
  // The first session has already closed at the end of its scope, before the adapter is given its
  // address.
  ReAddress(dhcpOn, ownDhcp);
  Pause(1000);
  FindAgain(ownDhcp);

  // After the reset the console takes the factory password, not the device's own.
  const ConsoleDevice factory(Device().IP, Device().Login, state.FactoryPassword);
  BlockingConsole console =
      OpenBlockingSession(factory, 50000, {.attempts = 4, .exitCommand = kExitCommand});
  if (!console) return StepResult::Outcome("ConnectError");
  // Read only when the network lines are built, that is, when the adapter's reply showed no DHCP.
  const auto dnsServers = [this] {
    return sipadapter::PcDnsServers(ReadPcAdapters(), Device().AdapterId);
  };
  // The PC's network where the adapter takes a fixed address; none: it said it takes DHCP.
  std::optional<sipscript::PcNetwork> fromPc;
  // Begun just before SendAccount; Written is recorded only after no list was left unanswered.
  Chain().WriteBegins(ChainWrite::SipAccount);
  const SentLines sent = sipscript::SendAccount(
      *plan,
      [&](const std::vector<Line>& lines, const SendPolicy& write) {
        return SendLines(console, lines, write);
      },
      [&] {
        // fromPc is set only when this runs, so it stays empty where the adapter takes DHCP, and
        // NetworkNote then describes DHCP.
        fromPc = sipscript::PcNetworkOf(Device().AdapterGate, dnsServers, log);
        return sipscript::NetworkLines(*fromPc, lookup);
      },
      [&] { return sipscript::ClockLines(Services().waits->Now(), ownDhcp, lookup); });
  // Any other end, including a stop, goes on to the note and the reload.
  if (sent.end == SentLines::End::Unanswered)
    return LoggedOutcome("ConnectError", "The adapter stopped answering at \"" + sent.failedLine +
                                             "\": its SIP account is not written whole");
  state.SipAdapterNetworkNote = sipscript::NetworkNote(fromPc, Services().addedText).toStdString();
  Chain().Written(ChainWrite::SipAccount);
  // The account's lines gave the console back the password the wizard logged in with.
  Chain().FactoryPassword(Device().Password == state.FactoryPassword);
  // The same one-shot reload as in the first session; the adapter restarts and hangs up, so the
  // console is closed next.
  console.SendLast(plan->reload.text);
  console.Close();
  // Gives the adapter time before the search by MAC.
  Pause(2000);
  FindAgain(ownDhcp);
  // A zero SipPppState gives "PPPoE", any other value gives "OK".
  return StepResult::Outcome(state.SipPppState != 0 ? "OK" : "PPPoE");
}

void TSASIPSetup::ReAddress(bool dhcpOn, bool ownDhcp) {
  TDev& device = Device();
  const sipadapter::Log log = StepHooks().log;
  const std::string factoryPassword = Services().setup->FactoryPassword;
  // AddressAfterReset decides from dhcpOn and the PC side. It may give a console line for the
  // adapter, a new address, and whether that address is a lease.
  const sipadapter::AfterReset after = sipadapter::AddressAfterReset(
      dhcpOn, device.AdapterGate, device.IP, device.AdapterMask,
      sipadapter::PcSideOf(device.AdapterId, ownDhcp, {device.MAC, device.Login, factoryPassword},
                           log),
      [this] { Pause(5000); }, log);
  // The line goes to the factory address with the factory password, where the reset adapter is
  // reached.
  if (after.line) {
    BlockingConsole console =
        OpenBlockingSession(ConsoleDevice(kFactoryAddress, device.Login, factoryPassword), 10000,
                            {.attempts = 1, .waitBeforeMs = 1000, .exitCommand = kExitCommand});
    // A console that fails to open leaves the line unsent, and the step goes on.
    if (console)
      SendLines(console, std::vector<Line>{{*after.line}}, {.onCancel = OnCancel::Finish});
  }
  // An empty address leaves the device record where it is.
  if (after.address.empty()) return;
  DeviceMovedTo(after.address);
  // A leased address is remembered in the registry together with the MAC and the current time.
  if (after.leased)
    sipadapter::RememberLease(RegistryOrDefault(Services()), after.address, device.MAC,
                              Services().waits->Now(), log);
}

void TSASIPSetup::FindAgain(bool ownDhcp) {
  const std::optional<std::string> found =
      sipadapter::FindDeviceByMac(Device().AdapterId, Device().MAC, ownDhcp, StepHooks().log);
  // When nothing is found, the record keeps its current address.
  if (found) DeviceMovedTo(*found);
}
