/*
 * Turns a SIP provider record and a typed account into the values of the adapter's command
 * templates, then fills those templates and lists which account commands the set-up sends.
 * AccountValues builds the Values that the constructor takes. Expand and AccountCommands then read
 * only those stored values, so a SipTemplate is fixed once it is made. KeepLoginServer separately
 * edits the in-memory provider list, so that later steps of the run see the server named by the
 * login.
 */
#include "Ordana/steps/shared/SipTemplate.h"

#include <utility>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/steps/shared/SipAccount.h"
#include "Platform/net/ConsoleText.h"

namespace {

// The gate of a command that always goes.
const std::string kAlways = "always";

std::string Decimal(int32_t number) { return std::to_string(number); }

}  // namespace

SipTemplate::Values SipTemplate::AccountValues(const TProviderSIP& provider,
                                               const std::string& login, const std::string& phone,
                                               const std::string& password,
                                               const std::string& typedDomain) {
  // Most fields come straight from the record, with its ports turned into decimal text. Login and
  // phone pass through unchanged except for the login-domain operator below.
  Values values{.server = provider.SERVER,
                .port = Decimal(provider.PORT),
                .user = login,
                .password = password,
                .proxy = provider.SERVER_PROXY,
                .proxyPort = Decimal(provider.PORT_PROXY),
                .stun = provider.SERVER_STUN,
                .stunPort = Decimal(provider.PORT_STUN),
                .domain = provider.NAME_PROVIDER == kTypedDomainOperator ? typedDomain
                                                                         : provider.DEFAULT_DOMAIN,
                .number = phone};
  if (provider.NAME_PROVIDER == kLoginDomainOperator) {
    const std::size_t at = login.find('@');
    values.server = sipaccount::LoginServer(login);
    values.port = "5060";
    values.domain = values.server;
    values.user = login.substr(0, at);
    values.number = values.user;
  }
  return values;
}

void SipTemplate::KeepLoginServer(TXMLProviderSIP& providers, const TProviderSIP& chosen,
                                  const std::string& server) {
  // The record is found by address, not by name, so chosen must be an element of this same list.
  // If it is not, nothing changes.
  for (const auto& listed : providers.Providers)
    if (listed.get() == &chosen) {
      listed->SERVER = server;
      listed->PORT = 5060;
      listed->DEFAULT_DOMAIN = server;
    }
}

std::string SipTemplate::Expand(std::string_view text) const {
  const std::pair<std::string_view, const std::string*> placeholders[] = {
      {"<SIP_SERVER>", &values_.server},
      {"<SIP_PORT>", &values_.port},
      {"<SIP_USER>", &values_.user},
      {"<SIP_PASSWORD>", &values_.password},
      {"<SIP_SERVER_PROXY>", &values_.proxy},
      {"<SIP_PORT_PROXY>", &values_.proxyPort},
      {"<SIP_SERVER_STAN>", &values_.stun},
      {"<SIP_PORT_STAN>", &values_.stunPort},
      {"<SIP_DEFAULT_DOMAIN>", &values_.domain},
      {"<SIP_NUMBER>", &values_.number},
  };
  // Marks each placeholder once it is filled, so a later occurrence of the same name is copied as
  // plain text.
  bool filled[std::size(placeholders)] = {};
  std::string out;
  std::size_t pos = 0;
  // Replaced values are appended to out and never rescanned, because pos only advances through
  // text. For example, "<SIP_USER> <SIP_USER>" with user "bob" gives "bob <SIP_USER>".
  while (pos < text.size()) {
    bool matched = false;
    if (text[pos] == '<')
      for (std::size_t i = 0; i < std::size(placeholders) && !matched; ++i) {
        const auto& [name, value] = placeholders[i];
        // Every name ends in ">", so "<SIP_SERVER>" cannot match the start of
        // "<SIP_SERVER_PROXY>": the twelfth character is "_", not ">".
        if (filled[i] || text.substr(pos, name.size()) != name) continue;
        // Only values whose placeholder actually appears in the template are checked, so an unused
        // value with a control character throws nothing.
        if (platform::net::HasControlCharacter(*value))
          throw CommandValueError("the value of " + std::string(name) +
                                  " holds a control character and cannot go into a console "
                                  "command");
        out += *value;
        pos += name.size();
        filled[i] = matched = true;
      }
    if (!matched) out += text[pos++];
  }
  return out;
}

std::vector<SipTemplate::Command> SipTemplate::AccountCommands(
    const std::string& providerName) const {
  const bool loginDomain = providerName == kLoginDomainOperator;
  const bool retail = providerName == TXMLProviderSIP::kRetailChainProvider;
  // The order here is the order of sending. A gate that is empty, such as a blank STUN server or
  // the retail chain's SAVE_SERVER1, keeps that command from being sent.
  return {
      {"SERVER", values_.server},
      {"PROXY", loginDomain ? std::string() : values_.proxy},
      {"DEFAULT_DOMAIN", values_.domain},
      {"NUMBER", kAlways},
      {"STAN", values_.stun},
      {"STUN_ENABLE", values_.stun},
      {"SAVE_SERVER1", retail ? std::string() : kAlways},
      {"SNTP_START", kAlways},
      {"SAVE_NUMBER2", kAlways},
  };
}
