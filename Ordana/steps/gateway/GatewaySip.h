#pragma once
// What the gateway's SIP steps decide apart from their sessions: the account lines of its first
// SIP line, the network lines chosen by its WAN address (STUN behind a private address unless
// faxes go over the gateway, the operator's outbound proxy where STUN is not used, NAT keep-alive
// and the DTMF mode some operators need), and the registration state the gateway reports.
//
// The values go into their lines here: an account or provider record with a control character in
// any of its values, or a user or number outside ASCII (the account page's login rule,
// sipaccount::SipLoginProblem), is refused (CommandValueError) before the gateway is reached.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"
#include "Ordana/steps/shared/SipTemplate.h"

class TSetup;

namespace gatewaysip {

// The operators whose lines differ, by their NAME_PROVIDER.
inline constexpr const char* kMtt = "МТТ";
inline constexpr const char* kQip = "QIP";
inline constexpr const char* kTelphin = "TELPHIN";

// The start of the password line, logged with the password masked.
inline constexpr const char* kPasswordLine = "voice config signal password 1 ";
inline constexpr const char* kMaskedPasswordLine = "voice config signal password 1 *****";

// The queries of the registration state.
inline constexpr const char* kSigReg = "voice sip sigreg 1";
inline constexpr const char* kRegStatus = "voice sip regstatus 1";

// The registration state asked: "voice sip sigreg 1", kRegisterQueryMs later "voice sip
// regstatus 1", whose reply is the state.
inline constexpr int kRegisterQueryMs = 2000;
// The gateway's time to register after its session opens: 20 s with STUN, 10 s without.
int RegisterWaitMs(bool stun);
std::vector<consolelines::Line> RegQueryLines();

// Whether the text is a dotted IPv4 address of a private network (10/8, 172.16/12, 192.168/16).
bool IsPrivateIpv4(const std::string& address);

// The account values of the gateway's SIP line: those of the SIP adapter, except that a login
// without an at sign for the operator whose login names its server gives that whole login as the
// server (and an empty user and number).
SipTemplate::Values GatewayAccountValues(const TProviderSIP& provider, const std::string& login,
                                         const std::string& phone, const std::string& password,
                                         const std::string& typedDomain);
// The same for the account the user typed in the wizard.
SipTemplate::Values GatewayAccountOf(const TProviderSIP& provider, const TSetup& state);

// What the network lines depend on besides the account.
struct SipNetwork {
  std::string provider;    // NAME_PROVIDER
  std::string wanAddress;  // the gateway's WAN address; empty when it shows none
  bool fax = false;        // faxes go over the gateway
  bool bridge = false;     // the gateway works in bridge mode
};

struct SipAccountPlan {
  // The account lines, from the register address to the phone selection.
  std::vector<std::string> account;
  // The set-up chose STUN (for the operator whose login names its server the gateway's STUN
  // still stays off).
  bool stunUsed = false;
  // STUN, outbound proxy, NAT keep-alive and DTMF lines.
  std::vector<consolelines::Line> network;
};
SipAccountPlan SipAccountLines(const SipTemplate::Values& values, const SipNetwork& network);

// The lines that switch STUN off again on a gateway behind a symmetric NAT (the operator whose
// calls then need its outbound proxy gets it), saved; the gateway's restart follows.
std::vector<consolelines::Line> StunFallbackLines(const SipTemplate::Values& values,
                                                  const std::string& provider);
// The same for the operator chosen (none: no operator's lines, no values) and the typed account.
std::vector<consolelines::Line> StunFallbackLines(const TProviderSIP* provider,
                                                  const TSetup& state);

// What "voice sip regstatus 1" reports.
struct RegStatus {
  bool registered = false;  // "Register status: Register OK"
  bool userNotExist = false;
  std::optional<int> code;  // the number after "Register error code:"
};
RegStatus ParseRegStatus(const std::string& reply);

// What a query pass makes of the state.
enum class RegVerdict {
  Registered,
  LoginRefused,   // 401, 403, 500
  NumberRefused,  // 404
  NoServer,       // -1, or no such user with 100 or 200: the line and the Internet are checked
  Other,
};
RegVerdict JudgeRegStatus(const RegStatus& status);

// A pass of the registration queries (RegQueryLines) read: only the state query's own reply is
// judged, and a state query left unanswered (failedLine) shows no state.
struct RegReading {
  RegVerdict verdict = RegVerdict::Other;
  // How the log shows the pass: "no answer", "registered", "error code N" or "no error code".
  std::string shown;
  // The reply's line of the state as the gateway words it ("Register status: Register OK");
  // empty when it shows none.
  std::string line;
};
// The first line of a "voice sip regstatus 1" reply that states the registration ("Register
// status: ..." or "Register error code: ..."), without its line end; empty for none.
std::string RegStateLine(const std::string& reply);
RegReading ReadRegistration(const std::string& failedLine, const std::string& lastReply);
// The same for the pass as it was sent.
RegReading ReadRegistration(const consolelines::SentLines& asked);

// The outcome a verdict ends the check with ("Yes", "LoginPassError", "NumberError"); none for a
// verdict that asks for more checks.
std::optional<std::string> FinalOutcome(RegVerdict verdict);

// What "ip stun stat" shows of the NAT in front of the gateway.
enum class NatType { Symmetric, Discovering, Other };
NatType ParseNatType(const std::string& reply);

// The NAT type is asked kNatAsks times at most, kNatAskMs apart while it is still being
// discovered.
inline constexpr int kNatAsks = 3;
inline constexpr int kNatAskMs = 20000;
// What follows an answer to the ask (counted from 1): STUN stays for another NAT type, is switched
// off at once behind a symmetric NAT, and after a wait when the last ask still finds discovery
// going on.
enum class NatNext { AskAgain, KeepStun, SwitchOff, SwitchOffThenWait };
NatNext AfterNatAsk(NatType type, int ask);
// The NAT type asked (ask: the reply to "ip stun stat") until an answer names what follows,
// waiting kNatAskMs between the asks (pause: false when the wait was cut). None when it was cut.
inline constexpr const char* kStunStat = "ip stun stat";
std::optional<NatNext> DiscoverNat(const std::function<std::string()>& ask,
                                   const std::function<bool(int ms)>& pause);

}  // namespace gatewaysip
