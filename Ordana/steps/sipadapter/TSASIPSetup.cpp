#include "Ordana/steps/sipadapter/TSASIPSetup.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <exception>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/PcAdapterListing.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Ordana/steps/shared/SipTemplate.h"
#include "Ordana/steps/sipadapter/SipAdapterStores.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

using sipadapter::kExitCommand;
using sipadapter::kFactoryAddress;

namespace {

const char* const kNetworkShow = "config network show";
// How "config network show" tells an adapter that takes its address by DHCP.
const char* const kDhcpEnabled = "DHCP   ---Enabled";
const char* const kAlways = "always";
const char* const kNoAddress = "0.0.0.0";
const char* const kHostNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-.";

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
  const std::optional<Plan> plan =
      BuiltLines([&] { return BuildPlan(*provider, values); }, "The SIP account");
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
    if (const SentLines sent = SendLines(console, NetworkLines(), write);
        sent.end == SentLines::End::Unanswered)
      return silent(sent);
  for (const std::vector<Line>& lines : {ClockLines(ownDhcp), plan->closing})
    if (const SentLines sent = SendLines(console, lines, write);
        sent.end == SentLines::End::Unanswered)
      return silent(sent);
  console.SendLast(plan->reload.text);
  console.Close();
  Pause(2000);
  FindAgain(ownDhcp);
  return StepResult::Outcome(state.SipPppState != 0 ? "OK" : "PPPoE");
}

std::vector<ConsoleStep::Line> TSASIPSetup::Templates(
    const SipTemplate& values,
    const std::vector<std::pair<std::string, std::string>>& gated) const {
  std::vector<Line> lines;
  for (const auto& [key, gate] : gated) {
    if (gate.empty()) continue;
    const std::optional<std::string> text = ModelCommand("SIP", key, IfMissing::Log);
    if (text) lines.push_back({values.Expand(*text), LineFailure::Ignore, kTemplateRetryMs});
  }
  return lines;
}

TSASIPSetup::Plan TSASIPSetup::BuildPlan(const TProviderSIP& provider,
                                         const SipTemplate& values) const {
  const std::string& name = provider.NAME_PROVIDER;
  const bool retail = name == TXMLProviderSIP::kRetailChainProvider;
  Plan plan;
  const std::vector<Line> reset = Templates(values, {{"SETDEFAULT", kAlways}, {"RELOAD", kAlways}});
  if (reset.size() != 2) throw CommandValueError("the model lacks the reset or the reload");
  plan.setDefault = reset[0];
  plan.reload = reset[1];
  if (name == SipTemplate::kLoginDomainOperator) {
    // The login's domain becomes the SIP server: a host name, nothing else.
    const std::string& server = values.Get().server;
    if (server.empty() || server.find_first_not_of(kHostNameCharacters) != std::string::npos)
      throw CommandValueError("the domain of the login is no host name");
  }

  // The console's password: the adapter asks for it twice.
  const std::string password = Device().Password;
  if (platform::net::HasControlCharacter(password))
    throw CommandValueError("the device password holds a control character");
  if (const auto pass = ModelCommand("PASS", "PASS", IfMissing::Log))
    plan.account.push_back({*pass + "\r" + password + "\r" + password});
  if (const auto write = ModelCommand("PASS", "WRITE", IfMissing::Log))
    plan.account.push_back({*write});

  for (const SipTemplate::Command& command : values.AccountCommands(name)) {
    if (command.key == "DEFAULT_DOMAIN")
      Log((name == SipTemplate::kTypedDomainOperator ? "Domain1: " : "Domain2: ") +
          values.Get().domain);
    for (Line& line : Templates(values, {{command.key, command.gate}}))
      plan.account.push_back(std::move(line));
    if (command.key == "DEFAULT_DOMAIN" && retail)
      if (const auto dial = ModelCommand("SIP", "DIALWITHOUT", IfMissing::Log))
        plan.account.push_back({*dial});
  }
  plan.account.push_back({"config sip dtmf-mode sip-info", LineFailure::Ignore, kTemplateRetryMs});
  for (Line& line : Templates(values, {{"BACK", kAlways}})) plan.account.push_back(std::move(line));
  if (const auto hostname = ModelCommand("HOSTNAME", "HOSTNAME", IfMissing::Log))
    plan.account.push_back({*hostname});

  plan.closing = Templates(values, {{"SAVE_NUMBER2", kAlways}});
  if (name == SipTemplate::kTypedDomainOperator)
    for (const char* text : {"config sip voiponly", "config dial-rule timeout-send 3",
                             "config dial-rule no endchar", "write"})
      plan.closing.push_back({text, LineFailure::Ignore, kTemplateRetryMs});
  return plan;
}

bool TSASIPSetup::DhcpOn(BlockingConsole& console, const SendPolicy& policy, SentLines* sent) {
  SentLines shown = SendLines(console, std::vector<Line>{{kNetworkShow}}, policy);
  const bool on = shown.lastReply.find(kDhcpEnabled) != std::string::npos;
  if (sent) *sent = std::move(shown);
  return on;
}

std::vector<ConsoleStep::Line> TSASIPSetup::NetworkLines() {
  std::vector<Line> lines;
  const std::string& gateway = Device().AdapterGate;
  if (Dotted(gateway))
    lines.push_back({"config network gateway " + gateway});
  else
    Log("The PC's gateway \"" + gateway + "\" is no address: the adapter's is not set");
  std::string dns1 = kNoAddress, dns2 = kNoAddress;
  try {
    const std::vector<std::string> servers =
        sipadapter::PcDnsServers(ReadPcAdapters(), Device().AdapterId);
    if (!servers.empty()) dns1 = servers[0];
    if (servers.size() > 1) dns2 = servers[1];
  } catch (const std::exception& e) {
    Log(std::string("The PC's DNS servers cannot be read: ") + e.what());
  }
  if (const auto text = ModelCommand("DNS", "DNS1", IfMissing::Log))
    lines.push_back({*text + " " + dns1});
  if (const auto text = ModelCommand("DNS", "DNS2", IfMissing::Log))
    lines.push_back({*text + " " + dns2});
  return lines;
}

std::vector<ConsoleStep::Line> TSASIPSetup::ClockLines(bool ownDhcp) const {
  std::vector<Line> lines;
  const QDateTime now = Services().waits->Now();
  const QDate date = now.date();
  const QTime time = now.time();
  if (const auto text = ModelCommand("TIME", "TIME", IfMissing::Log))
    lines.push_back({*text + " year " + std::to_string(date.year()) + " month " +
                     std::to_string(date.month()) + " day " + std::to_string(date.day()) +
                     " hour " + std::to_string(time.hour()) + " minute " +
                     std::to_string(time.minute()) + " second " + std::to_string(time.second())});
  if (ownDhcp)
    if (const auto text = ModelCommand("TIME", "NO", IfMissing::Log)) lines.push_back({*text});
  return lines;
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
    platform::win::Registry& registry =
        Services().registry ? *Services().registry : platform::win::DefaultRegistry();
    RegWriteR5300TMVAddress(address, Device().MAC, DayNumber(Services().waits->Now()), registry);
  } catch (const std::exception& e) {
    Log(std::string("The adapter's address cannot be remembered: ") + e.what());
  }
}
