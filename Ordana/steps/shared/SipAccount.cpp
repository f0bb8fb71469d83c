/*
 * Normalizes the SIP account typed on an account page according to its provider, and checks logins
 * and numbers before use. Providers are told apart by their upper-cased name (Sipnet, FreeCall,
 * SIPmobile) or their exact name (Gravitel, QIP, Euroset). NormalizeSipAccount strips blanks and
 * dashes and adds or splits domains per provider, using the provider's default domain. The check
 * helpers return an empty string or a bool, so a caller shows a problem only when one is returned.
 */
#include "Ordana/steps/shared/SipAccount.h"

#include <QString>
#include <algorithm>

#include "Ordana/device/store/TXMLProviderSIP.h"

namespace sipaccount {

namespace {

// Removes every occurrence of each listed character, not just the first.
std::string Without(std::string text, std::string_view characters) {
  std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
  return text;
}

// Only the first occurrence is cut; an empty part leaves the text as it is.
std::string WithoutFirst(std::string text, const std::string& part) {
  if (part.empty()) return text;
  if (const auto at = text.find(part); at != std::string::npos) text.erase(at, part.size());
  return text;
}

}  // namespace

// toUpper goes through QString, so letters outside ASCII are upper-cased too.
std::string UpperName(const TProviderSIP& provider) {
  return QString::fromStdString(provider.NAME_PROVIDER).toUpper().toStdString();
}

bool IsSipnet(const TProviderSIP& provider) { return UpperName(provider) == kSipnetUpper; }
bool IsFreeCall(const TProviderSIP& provider) { return UpperName(provider) == kFreeCallUpper; }
bool IsSipmobile(const TProviderSIP& provider) { return UpperName(provider) == kSipmobileUpper; }

// Example: login "12@d" with domain "d" shows "12"; an empty domain shows the login unchanged.
std::string QipLoginShown(const std::string& login, const std::string& domain) {
  return domain.empty() ? login : WithoutFirst(login, "@" + domain);
}

std::string GravitelDomainShown(const std::string& domain, const std::string& suffix) {
  return WithoutFirst(domain, suffix);
}

// Example: typed "my box" with suffix ".s" gives "mybox.s"; GravitelDomainShown gives "mybox"
// back.
std::string GravitelDomain(const std::string& typed, const std::string& suffix) {
  return Without(typed + suffix, " ");
}

SipAccount NormalizeSipAccount(AccountPageKind page, const TProviderSIP& provider,
                               SipAccount typed) {
  SipAccount a = std::move(typed);
  // On this page only Sipnet changes the account; every other provider gets it back as typed.
  if (page == AccountPageKind::PhoneUserPass) {
    if (IsSipnet(provider)) {
      a.phone = Without(a.phone, " -");
      a.login = Without(a.login, " -");
      a.password = Without(a.password, " -");
    }
    return a;
  }
  const std::string& fixedDomain = provider.DEFAULT_DOMAIN;
  // Gravitel and QIP are matched by the exact name, not the upper-cased one.
  if (provider.NAME_PROVIDER == kGravitel) a.domain = GravitelDomain(a.domain, fixedDomain);
  if (provider.NAME_PROVIDER == kQip) {
    // The phone takes the login before the domain is appended.
    a.phone = Without(a.login, " ");
    // Without a domain in the data the login stays as typed rather than ending in a bare "@".
    if (!fixedDomain.empty()) a.login += "@" + fixedDomain;
    a.login = Without(a.login, " ");
    a.password = Without(a.password, " ");
  }
  if (IsFreeCall(provider) || IsSipmobile(provider)) {
    a.login = Without(a.login, " ");
    // The login keeps its dashes here and loses them on the next line, so "8-900" gives phone
    // "8-900" and login "8900".
    a.phone = a.login;  // the number keeps its dashes
    a.login = Without(a.login, "-");
    a.password = Without(a.password, " -");
  }
  if (IsSipmobile(provider)) {
    // For SIPmobile, with an "@" the phone becomes the dash-free part before it ("8-900@d" gives
    // phone "8900"); without one the phone keeps its dashes and the domain is appended.
    if (const auto at = a.login.find('@'); at != std::string::npos)
      a.phone = a.login.substr(0, at);
    else if (!provider.DEFAULT_DOMAIN.empty())
      a.login += "@" + provider.DEFAULT_DOMAIN;
  }
  return a;
}

std::string LoginServer(const std::string& login) {
  const std::size_t at = login.find('@');
  // The server is everything after the first "@", so a second "@" stays in it and fails
  // LoginServerFits.
  return at == std::string::npos ? std::string() : login.substr(at + 1);
}

bool LoginServerFits(const std::string& server) {
  const auto hostCharacter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
  };
  // Only ASCII letters, digits, "-" and "." pass; an empty server fails.
  return !server.empty() && std::all_of(server.begin(), server.end(), hostCharacter);
}

bool MangoLoginAcceptable(const std::string& login) {
  const std::size_t at = login.find('@');
  // at > 0 demands a user part: "@host" is refused.
  return at != std::string::npos && at > 0 && LoginServerFits(LoginServer(login));
}

std::optional<std::size_t> NonAsciiAt(std::string_view value) {
  for (std::size_t i = 0; i < value.size(); ++i)
    if (static_cast<unsigned char>(value[i]) >= 0x80) return i;
  return std::nullopt;
}

std::string SipLoginProblem(const std::string& login) {
  if (const std::optional<std::size_t> at = NonAsciiAt(login))
    return "the SIP login holds a character outside ASCII at byte " + std::to_string(*at + 1) +
           ": a SIP address cannot carry it";
  return {};
}

bool DigitsOnly(const std::string& phone) {
  // An empty phone passes here; SipNumberProblem checks for emptiness before calling it.
  return std::all_of(phone.begin(), phone.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string SipProviderBranch(const TProviderSIP& provider) {
  // The BETAMAX flag is checked first, so it wins over the provider's name.
  if (provider.BETAMAX) return "Betamax";
  if (provider.NAME_PROVIDER == kEuroset) return "Euroset";
  if (IsSipmobile(provider)) return "SIPmobile";
  return "Other";
}

std::string SipNumberProblem(const TProviderSIP& provider, const std::string& phone) {
  // Only providers of the "Other" branch have their number checked; the rest always get an empty
  // result.
  if (SipProviderBranch(provider) != "Other") return {};
  if (phone.empty()) return "the SIP number is empty";
  if (!DigitsOnly(phone)) return "the SIP number holds a character other than the digits 0-9";
  return {};
}

}  // namespace sipaccount
