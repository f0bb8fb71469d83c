#include "Ordana/steps/sipadapter/TSASIPSetup.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <exception>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Ordana/steps/shared/SipTemplate.h"
#include "Ordana/steps/sipadapter/SipAdapterScript.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "Platform/net/Ipv4Address.h"

using sipadapter::kExitCommand;
using sipadapter::kFactoryAddress;

namespace {

const char* const kNetworkShow = "config network show";
// How "config network show" tells an adapter that takes its address by DHCP.
const char* const kDhcpEnabled = "DHCP   ---Enabled";
const char* const kNoAddress = "0.0.0.0";

bool Dotted(const std::string& address) {
  return platform::net::Ipv4Address::Parse(address).has_value();
}

std::string Upper(const std::string& text) {
  return QString::fromStdString(text).toUpper().toStdString();
}

// Days since 30 December 1899 with the time of day as the fraction, as the registry keeps times.
double DayNumber(const QDateTime& time) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(time.date())) +
         time.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace

StepResult TSASIPSetup::Work() {
  TSetup& state = *Services().setup;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  if (!provider) return LoggedOutcome("ConnectError", "No SIP provider is listed");
  // The number meets the adapter's account line here: held to the operator's rule, as its page.
  if (const std::string problem = sipaccount::SipNumberProblem(*provider, state.SipPhone);
      !problem.empty())
    return LoggedOutcome("ConnectError",
                         "The SIP account cannot be written: " + problem + "; nothing was sent");
  const bool ownDhcp = Upper(provider->NAME_PROVIDER) == SipTemplate::kOwnDhcpOperator;
  const SipTemplate values(SipTemplate::AccountValues(*provider, state.SipLogin, state.SipPhone,
                                                      state.SipPassword, state.SipDefaultDomain));
  const sipscript::Lookup lookup = Lookup(IfMissing::Log);
  const std::optional<sipscript::Plan> plan = BuiltLines(
      [&] { return sipscript::BuildPlan(*provider, values, Device().Password, lookup, log_); },
      "The SIP account");
  if (!plan) return StepResult::Outcome("ConnectError");
  if (provider->NAME_PROVIDER == SipTemplate::kLoginDomainOperator)
    KeepLoginDomain(*provider, values.Get().server);
  // The account file is the PC's copy for the next run: one that cannot be written costs that
  // copy, not the adapter's set-up.
  TXMLSIP& file = FamilyStoresOf<SipAdapterStores>().XmlSip;
  try {
    file.Save(false);
  } catch (const std::exception& e) {
    Log("The SIP account is not kept in " + file.FileName().string() + ": " + e.what() +
        "; the adapter is set up all the same");
  }

  bool dhcpOn = false;
  {
    timeOutMs_ = 30000;
    BlockingConsole console = OpenConsole({.attempts = 4,
                                           .waitBeforeMs = 1000,
                                           .waitBeforeStops = true,
                                           .exitCommand = kExitCommand});
    if (console.OpenCut()) return LoggedStop("before the SIP adapter was reset");
    if (!console) return StepResult::Outcome("ConnectError");
    dhcpOn = DhcpOn(console);
    // From the reset on the adapter is written whole: a stop waits for the set-up's end.
    WritingUntilDone(DeviceWrite::Kind::Setup);
    SendLines(console, {plan->setDefault}, {.onCancel = OnCancel::Finish});
    // The adapter restarts on the line and hangs up: it goes once, never again on a reconnect.
    console.SendLast(plan->reload.text);
  }
  ReAddress(dhcpOn, ownDhcp);
  Pause(1000);
  FindAgain(ownDhcp);

  timeOutMs_ = 50000;
  const ConsoleDevice factory(Device().IP, Device().Login, state.FactoryPassword);
  BlockingConsole console = OpenConsole(factory, {.attempts = 4, .exitCommand = kExitCommand});
  if (!console) return StepResult::Outcome("ConnectError");
  // The replies are not judged, but an adapter that leaves lines unanswered in a row has taken
  // nothing more: the set-up ends there rather than report the account written.
  int unanswered = 0;
  const SendPolicy write{
      .onCancel = OnCancel::Finish, .countIgnored = true, .unansweredInARow = &unanswered};
  const auto silent = [this](const SentLines& sent) {
    return LoggedOutcome("ConnectError", "The adapter stopped answering at \"" + sent.failedLine +
                                             "\": its SIP account is not written whole");
  };
  if (const SentLines sent = SendLines(console, plan->account, write);
      sent.end == SentLines::End::Unanswered)
    return silent(sent);
  SentLines shown;
  const bool dhcp = DhcpOn(console, write, &shown);
  if (shown.end == SentLines::End::Unanswered) return silent(shown);
  if (!dhcp)
    if (const SentLines sent = SendLines(console, NetworkLines(lookup), write);
        sent.end == SentLines::End::Unanswered)
      return silent(sent);
  for (const std::vector<Line>& lines :
       {sipscript::ClockLines(Services().waits->Now(), ownDhcp, lookup), plan->closing})
    if (const SentLines sent = SendLines(console, lines, write);
        sent.end == SentLines::End::Unanswered)
      return silent(sent);
  console.SendLast(plan->reload.text);
  console.Close();
  Pause(2000);
  FindAgain(ownDhcp);
  return StepResult::Outcome(state.SipPppState != 0 ? "OK" : "PPPoE");
}

bool TSASIPSetup::DhcpOn(BlockingConsole& console, const SendPolicy& policy, SentLines* sent) {
  SentLines shown = SendLines(console, std::vector<Line>{{kNetworkShow}}, policy);
  const bool on = shown.lastReply.find(kDhcpEnabled) != std::string::npos;
  if (sent) *sent = std::move(shown);
  return on;
}

std::vector<ConsoleStep::Line> TSASIPSetup::NetworkLines(const sipscript::Lookup& lookup) {
  return sipscript::NetworkLines(
      Device().AdapterGate,
      [this] {
        try {
          return sipadapter::PcDnsServers(ReadPcAdapters(), Device().AdapterId);
        } catch (const std::exception& e) {
          Log(std::string("The PC's DNS servers cannot be read: ") + e.what());
          return std::vector<std::string>{};
        }
      },
      lookup, log_);
}

void TSASIPSetup::ReAddress(bool dhcpOn, bool ownDhcp) {
  TDev& device = Device();
  const std::string factoryPassword = Services().setup->FactoryPassword;
  const auto log = [this](const std::string& line) { Log(line); };
  if (dhcpOn || device.IP == kFactoryAddress) {
    sipadapter::AdapterInterface adapter(device.AdapterId, log);
    if (adapter.Found() && ((ownDhcp && adapter.DhcpEnabled()) || adapter.DhcpServerAnswers())) {
      const PelixResult<std::string> address = adapter.Iface().IFACE_R5300TMV_SetDhcpOn_GetNewIP(
          device.MAC, kFactoryAddress, device.Login, factoryPassword, 10);
      if (address && Dotted(address.Value))
        RememberDhcpAddress(address.Value);
      else
        Log("The adapter was not seen with an address of the DHCP server");
      return;
    }
  }
  Pause(5000);
  const std::string& gateway = device.AdapterGate;
  if (sipadapter::SameNetworkByText(gateway, kFactoryAddress) || gateway == kNoAddress) {
    DeviceMovedTo(kFactoryAddress);
    return;
  }
  std::string address = device.IP;
  if (address == kFactoryAddress) {
    sipadapter::AdapterInterface adapter(device.AdapterId, log);
    const PelixResult<std::string> unused =
        adapter.Found() ? adapter.Iface().IFACE_GetUnusedIP(gateway, device.AdapterMask, 10)
                        : PelixResult<std::string>{};
    if (unused) address = unused.Value;
  }
  if (Dotted(address) && Dotted(device.AdapterMask) && address != kFactoryAddress) {
    timeOutMs_ = 10000;
    BlockingConsole console =
        OpenConsole(ConsoleDevice(kFactoryAddress, device.Login, factoryPassword),
                    {.attempts = 1, .waitBeforeMs = 1000, .exitCommand = kExitCommand});
    if (console)
      SendLines(console,
                std::vector<Line>{
                    {"config network ip -addr " + address + " _mask " + device.AdapterMask}},
                {.onCancel = OnCancel::Finish});
  } else {
    Log("No address of the PC's network for the adapter (\"" + address + "\", mask \"" +
        device.AdapterMask + "\"): it stays at the factory address");
    address = kFactoryAddress;
  }
  DeviceMovedTo(address);
}

void TSASIPSetup::FindAgain(bool ownDhcp) {
  const std::optional<std::string> found = sipadapter::FindDeviceByMac(
      Device().AdapterId, Device().MAC, ownDhcp, [this](const std::string& line) { Log(line); });
  if (found) DeviceMovedTo(*found);
}

void TSASIPSetup::KeepLoginDomain(const TProviderSIP& provider, const std::string& server) {
  SipTemplate::KeepLoginServer(Devices().SipProviders(), provider, server);
}

void TSASIPSetup::RememberDhcpAddress(const std::string& address) {
  DeviceMovedTo(address);
  try {
    platform::win::Registry& registry = RegistryOrDefault(Services());
    RegWriteR5300TMVAddress(address, Device().MAC, DayNumber(Services().waits->Now()), registry);
  } catch (const std::exception& e) {
    Log(std::string("The adapter's address cannot be remembered: ") + e.what());
  }
}
