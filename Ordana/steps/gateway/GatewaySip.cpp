/*
 * Turns a SIP account and the gateway's network facts into console lines, and reads the gateway's
 * registration and NAT replies into verdicts. CheckValues runs first in each line builder, so a
 * refused record throws CommandValueError before any line exists. The registration check sends
 * RegQueryLines; ReadRegistration then feeds the regstatus reply through ParseRegStatus and
 * JudgeRegStatus, and FinalOutcome maps the verdict to an outcome. DiscoverNat repeats the NAT ask
 * through ParseNatType and AfterNatAsk, with the caller's ask and pause callbacks, so no session
 * is held here.
 */
#include "Ordana/steps/gateway/GatewaySip.h"

#include <cctype>
#include <cstdlib>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Platform/net/ConsoleText.h"
#include "Platform/net/Ipv4Address.h"

namespace gatewaysip {

namespace {

using consolelines::Line;

// The gateway takes a line 100 ms after each STUN and proxy line.
constexpr int kSettleMs = 100;
// The trailing space joins the prefix to each command: Signal("index 1") gives "voice config
// signal index 1".
constexpr const char* kSignal = "voice config signal ";

// Every value of the provider record and the account is checked, used or not: a record that
// could start another console command is refused whole.
void CheckValues(const SipTemplate::Values& values) {
  // Each entry pairs a value with the name used in the error. For example, a password "a\nb"
  // throws "the SIP password holds a control character".
  const std::pair<const std::string*, const char*> fields[] = {
      {&values.server, "SIP server"},    {&values.port, "SIP port"},
      {&values.user, "SIP user"},        {&values.password, "SIP password"},
      {&values.proxy, "outbound proxy"}, {&values.proxyPort, "outbound proxy port"},
      {&values.stun, "STUN server"},     {&values.stunPort, "STUN port"},
      {&values.domain, "SIP domain"},    {&values.number, "phone number"}};
  // All ten values are checked for control characters before the login rule runs, so a control
  // character is reported ahead of a login problem.
  for (const auto& [value, what] : fields)
    if (platform::net::HasControlCharacter(*value))
      throw CommandValueError(std::string("the ") + what + " holds a control character");
  // The user and the number are the user parts of SIP addresses: the rule of the account page.
  for (const std::string* user : {&values.user, &values.number})
    if (const std::string problem = sipaccount::SipLoginProblem(*user); !problem.empty())
      throw CommandValueError(problem);
}

std::string Signal(const std::string& rest) { return kSignal + rest; }

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

bool IsPrivateIpv4(const std::string& address) {
  const auto parsed = platform::net::Ipv4Address::Parse(address);
  if (!parsed) return false;
  const std::uint32_t value = parsed->HostOrder();
  const unsigned first = value >> 24, second = (value >> 16) & 0xffu;
  return first == 10 || (first == 172 && second >= 16 && second <= 31) ||
         (first == 192 && second == 168);
}

SipTemplate::Values GatewayAccountValues(const TProviderSIP& provider, const std::string& login,
                                         const std::string& phone, const std::string& password,
                                         const std::string& typedDomain) {
  SipTemplate::Values values =
      SipTemplate::AccountValues(provider, login, phone, password, typedDomain);
  // For example, a login "sip.example.net" for this operator makes server and domain
  // "sip.example.net" and clears user and number. A login with an at sign keeps the split that
  // AccountValues made.
  if (provider.NAME_PROVIDER == SipTemplate::kLoginDomainOperator &&
      login.find('@') == std::string::npos) {
    values.server = login;
    values.domain = login;
    values.user.clear();
    values.number.clear();
  }
  return values;
}

SipTemplate::Values GatewayAccountOf(const TProviderSIP& provider, const TSetup& state) {
  return GatewayAccountValues(provider, state.SipLogin, state.SipPhone, state.SipPassword,
                              state.SipDefaultDomain);
}

// The account lines use the same server and port for the register address and the server address.
SipAccountPlan SipAccountLines(const SipTemplate::Values& values, const SipNetwork& network) {
  CheckValues(values);
  const std::string& server = values.server;
  const std::string& port = values.port;
  SipAccountPlan plan;
  // The password line is built from kPasswordLine rather than Signal, so the line starts with
  // exactly the prefix that the log masks.
  plan.account = {Signal("registeraddress 1 " + server),
                  Signal("registerport 1 " + port),
                  Signal("serveraddress 1 " + server),
                  Signal("serverport 1 " + port),
                  Signal("userid 1 " + values.user),
                  kPasswordLine + values.password,
                  Signal("phonenumber 1 " + values.number),
                  Signal("domain 1 " + values.domain),
                  Signal("phonesel 1 0 1")};

  const std::string& name = network.provider;
  const bool mango = name == SipTemplate::kLoginDomainOperator;
  const bool gravitel = name == SipTemplate::kTypedDomainOperator;
  const bool privateWan = IsPrivateIpv4(network.wanAddress);
  plan.stunUsed = !values.stun.empty() && privateWan && !network.fax;
  const bool outbound = !plan.stunUsed && !values.proxy.empty() && (privateWan || network.bridge);
  std::vector<Line>& lines = plan.network;
  // For the login-domain operator, stunUsed can be true while "stunactive 1 0" is sent. Because
  // stunUsed is true, outbound also stays off, so on a private WAN that operator's gateway gets
  // neither.
  if (plan.stunUsed && !mango) {
    lines.push_back({Signal("stunactive 1 1"), {}, 0, kSettleMs});
    lines.push_back({Signal("stunservaddr 1 " + values.stun), {}, 0, kSettleMs});
    lines.push_back({Signal("stunservport 1 " + values.stunPort), {}, 0, kSettleMs});
  } else {
    // The off lines carry no settle time; only lines that switch a feature on, and their address
    // and port lines, wait kSettleMs.
    lines.push_back({Signal("stunactive 1 0")});
  }
  if (outbound) {
    lines.push_back({Signal("outboundactive 1 1"), {}, 0, kSettleMs});
    lines.push_back({Signal("outboundaddr 1 " + values.proxy), {}, 0, kSettleMs});
    lines.push_back({Signal("outboundport 1 " + values.proxyPort), {}, 0, kSettleMs});
  } else {
    lines.push_back({Signal("outboundactive 1 0")});
  }
  // NAT keep-alive is switched on only behind a private WAN and only for operators other than kMtt
  // and the two named ones; everyone else gets it switched off explicitly.
  if (privateWan && name != kMtt && !mango && !gravitel) {
    lines.push_back({Signal("natkaactive 1 1")});
    lines.push_back({Signal("natkaintvl 1 50")});
    lines.push_back({Signal("natkapolicy 1 1")});
  } else {
    lines.push_back({Signal("natkaactive 1 0")});
  }
  // Only these two operators get a DTMF line; for the others the gateway's DTMF setting is left as
  // it is.
  if (name == kQip) lines.push_back({Signal("dtmf 1 sipinfo")});
  if (gravitel) lines.push_back({Signal("dtmf 1 rfc2833")});
  return plan;
}

std::vector<consolelines::Line> StunFallbackLines(const SipTemplate::Values& values,
                                                  const std::string& provider) {
  // Every value is checked even though only the proxy and its port are used, and only for
  // kTelphin.
  CheckValues(values);
  // "stunact" is the console's short form of "stunactive", which it takes as well.
  std::vector<Line> lines = {{Signal("index 1")}, {Signal("stunact 1 0")}};
  if (provider == kTelphin) {
    lines.push_back({Signal("outboundactive 1 1"), {}, 0, kSettleMs});
    lines.push_back({Signal("outboundaddr 1 " + values.proxy), {}, 0, kSettleMs});
    lines.push_back({Signal("outboundport 1 " + values.proxyPort), {}, 0, kSettleMs});
    lines.push_back({Signal("natkapolicy 1 2"), {}, 0, kSettleMs});
  }
  // The save line comes last, so it stores the STUN and proxy changes sent before it.
  lines.push_back({Signal("save 1")});
  return lines;
}

std::vector<Line> StunFallbackLines(const TProviderSIP* provider, const TSetup& state) {
  // With no operator, the empty provider name matches kTelphin in no case, so only the index,
  // STUN-off and save lines are produced.
  if (!provider) return StunFallbackLines(SipTemplate::Values{}, std::string());
  return StunFallbackLines(GatewayAccountOf(*provider, state), provider->NAME_PROVIDER);
}

// The code is read as follows: blanks are skipped, one optional sign is taken, then up to nine
// digits. The nine-digit cap keeps atoi within int range. For example, "Register error code: -1"
// gives -1, and "Register error code: 401 Unauthorized" gives 401. A sign with no digits leaves
// the code unset.
RegStatus ParseRegStatus(const std::string& reply) {
  RegStatus status;
  status.registered = Contains(reply, "Register status: Register OK");
  status.userNotExist = Contains(reply, "Register status: User not exist!");
  const std::string label = "Register error code:";
  const std::size_t at = reply.find(label);
  if (at == std::string::npos) return status;
  std::size_t from = at + label.size();
  while (from < reply.size() && (reply[from] == ' ' || reply[from] == '\t')) ++from;
  std::size_t end = from;
  if (end < reply.size() && (reply[end] == '-' || reply[end] == '+')) ++end;
  const std::size_t digits = end;
  while (end < reply.size() && std::isdigit(static_cast<unsigned char>(reply[end])) &&
         end - digits < 9)
    ++end;
  if (end > digits) status.code = std::atoi(reply.substr(from, end - from).c_str());
  return status;
}

// The checks are ordered: "Register OK" beats any code, and 404 is tested before the no-such-user
// case. So "User not exist!" with code 404 gives NumberRefused. Codes 100 and 200 mean NoServer
// only together with userNotExist; every comparison needs a code to be present.
RegVerdict JudgeRegStatus(const RegStatus& status) {
  if (status.registered) return RegVerdict::Registered;
  const int code = status.code.value_or(0);
  if (status.code && (code == 401 || code == 403 || code == 500)) return RegVerdict::LoginRefused;
  if (status.code && code == 404) return RegVerdict::NumberRefused;
  if (status.code && (code == -1 || (status.userNotExist && (code == 100 || code == 200))))
    return RegVerdict::NoServer;
  return RegVerdict::Other;
}

// The reply is split at each CR or LF. The empty piece between a CR and its LF matches nothing and
// is passed over. Each piece is trimmed of spaces and tabs at both ends before the prefix test.
std::string RegStateLine(const std::string& reply) {
  for (std::size_t from = 0; from < reply.size();) {
    std::size_t end = reply.find_first_of("\r\n", from);
    if (end == std::string::npos) end = reply.size();
    std::string line = reply.substr(from, end - from);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.erase(0, 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.starts_with("Register status:") || line.starts_with("Register error code:"))
      return line;
    from = end + 1;
  }
  return {};
}

RegReading ReadRegistration(const std::string& failedLine, const std::string& lastReply) {
  // A pass that failed on the regstatus query has no reply of its own; lastReply is then dropped
  // rather than judged, giving verdict Other, "no answer" and an empty line. For example, a reply
  // with code 403 gives LoginRefused and "error code 403".
  const bool answered = failedLine != kRegStatus;
  const std::string reply = answered ? lastReply : std::string();
  const RegStatus status = ParseRegStatus(reply);
  return {JudgeRegStatus(status),
          !answered           ? std::string("no answer")
          : status.registered ? std::string("registered")
          : status.code       ? "error code " + std::to_string(*status.code)
                              : std::string("no error code"),
          RegStateLine(reply)};
}

RegReading ReadRegistration(const consolelines::SentLines& asked) {
  return ReadRegistration(asked.failedLine, asked.lastReply);
}

// NoServer and Other give no outcome, so the caller goes on with more checks.
std::optional<std::string> FinalOutcome(RegVerdict verdict) {
  switch (verdict) {
    case RegVerdict::Registered:
      return "Yes";
    case RegVerdict::LoginRefused:
      return "LoginPassError";
    case RegVerdict::NumberRefused:
      return "NumberError";
    default:
      return std::nullopt;
  }
}

int RegisterWaitMs(bool stun) { return stun ? 20000 : 10000; }

std::vector<consolelines::Line> RegQueryLines() {
  // The sigreg line's failure is ignored, so the pass still reaches the regstatus query, which
  // uses the default line settings.
  return {{kSigReg, consolelines::LineFailure::Ignore, 0, kRegisterQueryMs}, {kRegStatus}};
}

// SYMMETRIC is tested first. Any other reply, an empty one included, is Other, which keeps STUN.
NatType ParseNatType(const std::string& reply) {
  if (Contains(reply, "NAT Type is SYMMETRIC")) return NatType::Symmetric;
  if (Contains(reply, "NAT Type is discovery process")) return NatType::Discovering;
  return NatType::Other;
}

// Asks count from 1. With kNatAsks at 3, discovery still running on all three asks gives ask,
// pause, ask, pause, ask, then SwitchOffThenWait: at most three asks and two pauses. A pause that
// returns false ends the loop with none.
std::optional<NatNext> DiscoverNat(const std::function<std::string()>& ask,
                                   const std::function<bool(int ms)>& pause) {
  for (int asked = 1;; ++asked) {
    const NatNext next = AfterNatAsk(ParseNatType(ask()), asked);
    if (next != NatNext::AskAgain) return next;
    if (!pause(kNatAskMs)) return std::nullopt;
  }
}

NatNext AfterNatAsk(NatType type, int ask) {
  if (type == NatType::Other) return NatNext::KeepStun;
  if (type == NatType::Symmetric) return NatNext::SwitchOff;
  return ask >= kNatAsks ? NatNext::SwitchOffThenWait : NatNext::AskAgain;
}

}  // namespace gatewaysip
