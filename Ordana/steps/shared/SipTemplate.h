#pragma once
// The SIP adapter's command templates (section SIP of the model database): ten placeholders, each
// filled at its first occurrence only, in one pass from left to right, so a value that holds a
// placeholder's text (a password "<SIP_NUMBER>") stays as typed. A value that would go into a
// line with a control character is refused (CommandValueError): it could start another console
// command. Which account templates the set-up sends, and what calls for each, is a table too.

#include <string>
#include <string_view>
#include <vector>

class TProviderSIP;
class TXMLProviderSIP;

class SipTemplate {
 public:
  // The operators whose account lines differ from the rest, by their NAME_PROVIDER.
  static constexpr const char* kLoginDomainOperator = "Манго Телеком";
  static constexpr const char* kTypedDomainOperator = "Гравител";
  // Upper-cased: no STUN check of the PC's DHCP lease and a clock the device does not sync.
  static constexpr const char* kOwnDhcpOperator = "CORBINA";

  // The values of the placeholders.
  struct Values {
    std::string server, port, user, password, proxy, proxyPort, stun, stunPort, domain, number;
  };
  // A template command of the account and the value that calls for it: not sent while empty.
  struct Command {
    std::string key;
    std::string gate;
  };

  explicit SipTemplate(Values values) : values_(std::move(values)) {}

  // The values of the provider record and the account: user and number are the typed login and
  // phone, except for the operator whose login is "user@domain": the domain is its server (port
  // 5060 and default domain alike) and the user part its user and number. The default domain is
  // the typed one for the operator that asks for it.
  static Values AccountValues(const TProviderSIP& provider, const std::string& login,
                              const std::string& phone, const std::string& password,
                              const std::string& typedDomain);

  // The operator whose login names its server: the chosen record of the provider list takes that
  // server (port 5060, the same default domain) for the rest of the run; the file stays as it is.
  static void KeepLoginServer(TXMLProviderSIP& providers, const TProviderSIP& chosen,
                              const std::string& server);

  // The template with every placeholder filled at its first occurrence.
  std::string Expand(std::string_view text) const;

  // The account templates of the set-up in their order, each with its gate. The retail chain's
  // dial line (a plain command) comes after DEFAULT_DOMAIN.
  std::vector<Command> AccountCommands(const std::string& providerName) const;

  const Values& Get() const { return values_; }

 private:
  Values values_;
};
