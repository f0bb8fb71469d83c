/*
 * Builds the console lines that write a SIP account into the adapter and sends them in a fixed
 * order. NothingSent gives the reason to send nothing at all. BuildPlan checks the values,
 * throwing CommandValueError on a bad one, and assembles the reset and reload lines, the account
 * lines and the closing lines from the model's templates looked up through Lookup. PcNetworkOf
 * takes the PC's gateway and at most two DNS servers; NetworkLines turns them into console lines
 * and NetworkNote describes them for the result pages. SendAccount sends the account, asks for the
 * network settings, sends the network lines only when the adapter does not take DHCP, then the
 * clock and closing lines, and stops after a run of unanswered lines.
 */
#include "Ordana/steps/sipadapter/SipAdapterScript.h"

#include <QDate>
#include <QStringList>
#include <exception>

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Ordana/steps/sipadapter/AdapterAddress.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

namespace sipscript {

namespace {

// Templates only tests a gate for being non-empty, so any non-empty text would pass in the same
// way.
const char* const kAlways = "always";
const char* const kNoAddress = "0.0.0.0";

// What the set-up gave the adapter of the network, for the result pages.
const AddedText kNetworkByDhcp{
    "SIP_ADAPTER_NETWORK_DHCP",
    "Адрес в сети, основной шлюз и DNS-серверы адаптер получает от DHCP-сервера вашей сети.",
    "The adapter takes its address, default gateway and DNS servers from your network's DHCP "
    "server."};
// NetworkNote fills %1 with the gateway that PcNetworkOf kept.
const AddedText kPcGateway{"SIP_ADAPTER_GATEWAY",
                           "Основной шлюз адаптера — %1, как у этого компьютера.",
                           "The adapter's default gateway is %1, as this computer's."};
const AddedText kNoPcGateway{
    "SIP_ADAPTER_NO_GATEWAY",
    "У этого компьютера нет основного шлюза, и в адаптер шлюз не записан: без него адаптер не "
    "выйдет за пределы вашей сети к серверу оператора.",
    "This computer has no default gateway, so none was written into the adapter: without one "
    "the adapter does not reach the operator's server outside your network."};
const AddedText kPcDns{"SIP_ADAPTER_DNS", "DNS-серверы адаптера — %1, как у этого компьютера.",
                       "The adapter's DNS servers are %1, as this computer's."};
const AddedText kNoPcDns{
    "SIP_ADAPTER_NO_DNS",
    "DNS-серверов у этого компьютера нет, и в адаптер они не записаны: без них адаптер может не "
    "найти сервер оператора по имени.",
    "This computer has no DNS servers, so none were written into the adapter: without them the "
    "adapter may not find the operator's server by its name."};

// A PC's address that it really has: dotted, and not 0.0.0.0 (none).
bool GivenAddress(const std::string& address) {
  return address != kNoAddress && platform::net::Ipv4Address::Parse(address).has_value();
}
// For each pair with a non-empty gate, looks up the SIP template of that key and expands it. A key
// the model lacks is dropped silently, so the result can be shorter than gated, which BuildPlan
// checks for the reset. Each line ignores failure and uses kTemplateRetryMs.
std::vector<Line> Templates(const SipTemplate& values,
                            const std::vector<std::pair<std::string, std::string>>& gated,
                            const Lookup& lookup) {
  std::vector<Line> lines;
  for (const auto& [key, gate] : gated) {
    if (gate.empty()) continue;
    const std::optional<std::string> text = lookup("SIP", key);
    if (text)
      lines.push_back({values.Expand(*text), consolelines::LineFailure::Ignore, kTemplateRetryMs});
  }
  return lines;
}

}  // namespace

// An empty return means the account may be sent; a missing provider or a bad phone number gives
// the logged reason.
std::string NothingSent(const TProviderSIP* provider, const std::string& phone) {
  if (!provider) return "No SIP provider is listed";
  const std::string problem = sipaccount::SipNumberProblem(*provider, phone);
  if (problem.empty()) return {};
  return "The SIP account cannot be written: " + problem + "; nothing was sent";
}

Plan BuildPlan(const TProviderSIP& provider, const SipTemplate& values,
               const std::string& devicePassword, const Lookup& lookup,
               const std::function<void(const std::string&)>& log) {
  using consolelines::LineFailure;
  const std::string& name = provider.NAME_PROVIDER;
  // Only the retail chain gets the DIALWITHOUT line, right after the default domain.
  const bool retail = name == TXMLProviderSIP::kRetailChainProvider;
  Plan plan;
  const std::vector<Line> reset =
      Templates(values, {{"SETDEFAULT", kAlways}, {"RELOAD", kAlways}}, lookup);
  // Both templates must exist; with one missing, reset[0] and reset[1] could not be told apart.
  if (reset.size() != 2) throw CommandValueError("the model lacks the reset or the reload");
  plan.setDefault = reset[0];
  plan.reload = reset[1];
  // The login and the number are the user parts of SIP addresses: the rule of the account page.
  for (const std::string* user : {&values.Get().user, &values.Get().number})
    if (const std::string problem = sipaccount::SipLoginProblem(*user); !problem.empty())
      throw CommandValueError(problem);
  if (name == SipTemplate::kLoginDomainOperator) {
    // The login's domain becomes the SIP server: a host name, nothing else (the rule its page
    // holds the login to).
    if (!sipaccount::LoginServerFits(values.Get().server))
      throw CommandValueError("the domain of the login is no host name");
  }

  // The console's password: the adapter asks for it twice.
  if (platform::net::HasControlCharacter(devicePassword))
    throw CommandValueError("the device password holds a control character");
  // The password follows the PASS template twice, each preceded by a carriage return, for the
  // adapter's two prompts; a missing template adds no line.
  if (const auto pass = lookup("PASS", "PASS"))
    plan.account.push_back({*pass + "\r" + devicePassword + "\r" + devicePassword});
  if (const auto write = lookup("PASS", "WRITE")) plan.account.push_back({*write});

  // Gates that come back empty skip their template inside Templates. The domain is logged whether
  // or not its line is sent.
  for (const SipTemplate::Command& command : values.AccountCommands(name)) {
    if (command.key == "DEFAULT_DOMAIN")
      log((name == SipTemplate::kTypedDomainOperator ? "Domain1: " : "Domain2: ") +
          values.Get().domain);
    for (Line& line : Templates(values, {{command.key, command.gate}}, lookup))
      plan.account.push_back(std::move(line));
    if (command.key == "DEFAULT_DOMAIN" && retail)
      if (const auto dial = lookup("SIP", "DIALWITHOUT")) plan.account.push_back({*dial});
  }
  // A fixed line, sent whatever the model's templates hold.
  plan.account.push_back({"config sip dtmf-mode sip-info", LineFailure::Ignore, kTemplateRetryMs});
  for (Line& line : Templates(values, {{"BACK", kAlways}}, lookup))
    plan.account.push_back(std::move(line));
  if (const auto hostname = lookup("HOSTNAME", "HOSTNAME")) plan.account.push_back({*hostname});

  // The typed-domain operator gets four fixed lines after SAVE_NUMBER2, the last one "write".
  plan.closing = Templates(values, {{"SAVE_NUMBER2", kAlways}}, lookup);
  if (name == SipTemplate::kTypedDomainOperator)
    for (const char* text : {"config sip voiponly", "config dial-rule timeout-send 3",
                             "config dial-rule no endchar", "write"})
      plan.closing.push_back({text, LineFailure::Ignore, kTemplateRetryMs});
  return plan;
}

std::vector<Line> ClockLines(const QDateTime& now, bool ownDhcp, const Lookup& lookup) {
  std::vector<Line> lines;
  const QDate date = now.date();
  const QTime time = now.time();
  // The numbers come from std::to_string without zero padding, so nine o'clock is sent as "hour
  // 9".
  if (const auto text = lookup("TIME", "TIME"))
    lines.push_back({*text + " year " + std::to_string(date.year()) + " month " +
                     std::to_string(date.month()) + " day " + std::to_string(date.day()) +
                     " hour " + std::to_string(time.hour()) + " minute " +
                     std::to_string(time.minute()) + " second " + std::to_string(time.second())});
  // The TIME NO line is added only when ownDhcp holds.
  if (ownDhcp)
    if (const auto text = lookup("TIME", "NO")) lines.push_back({*text});
  return lines;
}

PcNetwork PcNetworkOf(const std::string& gateway,
                      const std::function<std::vector<std::string>()>& dnsServers,
                      const std::function<void(const std::string&)>& log) {
  PcNetwork network;
  // An unusable gateway leaves network.gateway empty, which NetworkLines and NetworkNote treat as
  // no gateway.
  if (GivenAddress(gateway))
    network.gateway = gateway;
  else
    log("The PC has no gateway (\"" + gateway + "\"): the adapter's is not set");
  std::vector<std::string> dns;
  // A read that throws is logged and handled as no DNS servers, so the set-up goes on.
  try {
    dns = dnsServers();
  } catch (const std::exception& e) {
    log(std::string("The PC's DNS servers cannot be read: ") + e.what());
  }
  for (const std::string& server : dns)
    if (GivenAddress(server) && network.dns.size() < 2) network.dns.push_back(server);
  if (network.dns.empty()) log("The PC has no DNS server: the adapter's are not set");
  return network;
}

std::vector<Line> NetworkLines(const PcNetwork& network, const Lookup& lookup) {
  std::vector<Line> lines;
  if (!network.gateway.empty()) lines.push_back({"config network gateway " + network.gateway});
  // i never exceeds 1, because PcNetworkOf keeps at most two servers.
  const char* const keys[] = {"DNS1", "DNS2"};
  for (std::size_t i = 0; i < network.dns.size(); ++i)
    if (const auto text = lookup("DNS", keys[i])) lines.push_back({*text + " " + network.dns[i]});
  return lines;
}

QString NetworkNote(const std::optional<PcNetwork>& fromPc,
                    const std::function<QString(const AddedText&)>& text) {
  // Without a PcNetwork, the adapter took its network from DHCP, and that note alone is returned.
  if (!fromPc) return text(kNetworkByDhcp);
  const auto joined = [](const std::vector<std::string>& items) {
    QStringList list;
    for (const std::string& item : items) list << QString::fromStdString(item);
    return list.join(", ");
  };
  const QString gateway = fromPc->gateway.empty()
                              ? text(kNoPcGateway)
                              : text(kPcGateway).arg(QString::fromStdString(fromPc->gateway));
  const QString dns = fromPc->dns.empty() ? text(kNoPcDns) : text(kPcDns).arg(joined(fromPc->dns));
  return gateway + " " + dns;
}

consolelines::SentLines SendAccount(const Plan& plan, const SendList& send,
                                    const std::function<std::vector<Line>()>& networkLines,
                                    const std::function<std::vector<Line>()>& clockLines) {
  // An adapter that leaves lines unanswered in a row has taken nothing more: the set-up ends
  // there rather than report the account written.
  int unanswered = 0;
  // The policy holds a pointer to unanswered, so the count of unanswered lines in a row carries
  // across every send below.
  const consolelines::SendPolicy write{.onCancel = consolelines::OnCancel::Finish,
                                       .countIgnored = true,
                                       .unansweredInARow = &unanswered};
  consolelines::SentLines sent = send(plan.account, write);
  const auto then = [&](const std::function<std::vector<Line>()>& lines) {
    // Each later batch is skipped once any send ended Unanswered. sent is replaced by every send,
    // so the result reflects the last batch that was sent.
    if (sent.end != consolelines::SentLines::End::Unanswered) sent = send(lines(), write);
  };
  // The reply to kNetworkShow becomes sent.lastReply, and the next line tests it.
  then([] { return std::vector<Line>{{sipadapter::kNetworkShow}}; });
  if (!sipadapter::TakesDhcp(sent.lastReply)) then(networkLines);
  then(clockLines);
  // The closing lines go last, after the network and clock lines.
  then([&] { return plan.closing; });
  return sent;
}

}  // namespace sipscript
