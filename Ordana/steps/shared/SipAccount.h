#pragma once
// The rules of the SIP account pages and their branch, apart from the widgets: which operators
// get their own treatment (by NAME_PROVIDER, some compared in upper case), what a typed account
// becomes when the page is left, and where the branch action leads. An operator's fixed SIP
// domain (the one appended to a login, or to a typed domain) is its DEFAULT_DOMAIN in
// providersip.xml, so the data names it, not the code.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TProviderSIP;

namespace sipaccount {

// The operators with pages or rules of their own. The upper-case ones are compared with the
// operator's name upper-cased (Unicode letters folded); the others exactly as written.
inline constexpr const char* kSipnetUpper = "SIPNET";
inline constexpr const char* kFreeCallUpper = "FREE CALL";
inline constexpr const char* kSipmobileUpper = "SIPMOBILE";
inline constexpr const char* kEuroset = "Евросеть";
inline constexpr const char* kMango = "Манго Телеком";
inline constexpr const char* kQip = "QIP";
inline constexpr const char* kGravitel = "Гравител";

// The operator's name upper-cased as the pages compare it.
std::string UpperName(const TProviderSIP& provider);
bool IsSipnet(const TProviderSIP& provider);
bool IsFreeCall(const TProviderSIP& provider);
bool IsSipmobile(const TProviderSIP& provider);

// What the account pages leave in the wizard state: the SIP number, login, password and, for the
// operator whose users type a domain, that domain with the operator's suffix.
struct SipAccount {
  std::string phone, login, password, domain;
  bool operator==(const SipAccount&) const = default;
};

// Which account page is left: the number page (number, login, password) or the operator's login
// page (login and password; the number follows the login).
enum class AccountPageKind { PhoneUserPass, OperatorLogin };

// The account as the page leaves it, from what the page holds: typed.domain is the domain edit's
// text without the suffix (only the "Гравител" page has one); on the "QIP" page typed.login is
// the login as shown, without the operator's domain. Pure: the same input gives the same account.
SipAccount NormalizeSipAccount(AccountPageKind page, const TProviderSIP& provider,
                               SipAccount typed);

// The login of the "QIP" page as it is shown: the first "@" + domain removed.
std::string QipLoginShown(const std::string& login, const std::string& domain);
// The typed domain of the "Гравител" page as it is shown: the first occurrence of the suffix
// removed.
std::string GravitelDomainShown(const std::string& domain, const std::string& suffix);
// The domain the "Гравител" page stores: the typed text and the suffix, every blank removed.
std::string GravitelDomain(const std::string& typed, const std::string& suffix);

// The SIP server a login "user@domain" of the operator whose login names its server carries: the
// text after its first "@"; empty without one.
std::string LoginServer(const std::string& login);
// The rule that server meets where the adapter's set-up writes it as its SIP server: not empty,
// and only the letters a-z and A-Z, the digits, "-" and ".".
bool LoginServerFits(const std::string& server);
// The login rule of the operator whose login is user@domain: a user before its first "@" and, after
// it, a server that LoginServerFits, so that the page refuses what the set-up would.
bool MangoLoginAcceptable(const std::string& login);
// The SIP account lines of the adapter and the gateway carry the login as the user part of a SIP
// address, which holds ASCII characters only: a letter typed with another keyboard layout (a
// Russian "а" for an "f") cannot reach the operator. Where value first breaks that rule (the index
// of the byte that starts the first character outside ASCII), nullopt when it fits.
std::optional<std::size_t> NonAsciiAt(std::string_view value);
// Why a SIP login cannot go into the account lines, empty when it can: the rule of its page and of
// the set-up that writes it.
std::string SipLoginProblem(const std::string& login);
// Whether a SIP number holds digits 0-9 only (an empty one does).
bool DigitsOnly(const std::string& phone);

// The branch after the operator page: "Betamax", "Euroset", "SIPmobile" or "Other".
std::string SipProviderBranch(const TProviderSIP& provider);

// The operator's number rule, on the number page and where the number meets the device's line:
// the operators of the number page ("Other") take a number of digits 0-9 only, not empty; the
// number of the others is their login, which their own page checks. Why the number is refused,
// or empty when it is taken.
std::string SipNumberProblem(const TProviderSIP& provider, const std::string& phone);

}  // namespace sipaccount
