// The SIP adapter's pure rules: the command templates filled in one pass, the account templates
// each provider calls for, the PC's DNS servers the adapter is given, the network test of its
// re-address.
#include <gtest/gtest.h>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/steps/shared/AdapterInterface.h"
#include "Ordana/steps/shared/SipTemplate.h"

namespace {

// Each of the ten fields holds a different value, so the expected text shows which placeholder
// produced which part; the tests change single fields of this set.
SipTemplate::Values SampleValues() {
  return {.server = "sip.example.invalid",
          .port = "5060",
          .user = "alice",
          .password = "s3cret",
          .proxy = "proxy.example.invalid",
          .proxyPort = "5070",
          .stun = "stun.example.invalid",
          .stunPort = "3478",
          .domain = "example.invalid",
          .number = "100200"};
}

// Only the name varies between calls; the port 5061 differs from the sample's 5060, so the
// account-value cases show when the provider's port is used and when it is not.
TProviderSIP Provider(const std::string& name) {
  TProviderSIP provider;
  provider.NAME_PROVIDER = name;
  provider.SERVER = "sip.example.invalid";
  provider.PORT = 5061;
  provider.SERVER_PROXY = "proxy.example.invalid";
  provider.PORT_PROXY = 5070;
  provider.SERVER_STUN = "stun.example.invalid";
  provider.PORT_STUN = 3478;
  provider.DEFAULT_DOMAIN = "default.example.invalid";
  return provider;
}

// The cases pin down the rules of Expand: each placeholder is replaced at its first occurrence
// only, a value already put in is never scanned again (so a password that holds a placeholder
// stays as typed), unknown or unclosed bracket texts stay, and a longer name such as
// SIP_PORT_PROXY is never taken for SIP_PORT.
TEST(SipTemplate, FillsEachPlaceholderOnceInOnePass) {
  struct Case {
    const char* name;
    const char* text;
    const char* password;
    const char* expected;
  };
  const Case cases[] = {
      {"all ten in order",
       "<SIP_SERVER> <SIP_PORT> <SIP_USER> <SIP_PASSWORD> <SIP_SERVER_PROXY> <SIP_PORT_PROXY> "
       "<SIP_SERVER_STAN> <SIP_PORT_STAN> <SIP_DEFAULT_DOMAIN> <SIP_NUMBER>",
       "s3cret",
       "sip.example.invalid 5060 alice s3cret proxy.example.invalid 5070 stun.example.invalid 3478 "
       "example.invalid 100200"},
      {"the first occurrence only", "<SIP_NUMBER>-<SIP_NUMBER>", "s3cret", "100200-<SIP_NUMBER>"},
      {"a password holding a placeholder stays as typed", "pw <SIP_PASSWORD> n <SIP_NUMBER>",
       "<SIP_NUMBER>", "pw <SIP_NUMBER> n 100200"},
      {"a password holding a later placeholder too", "<SIP_PASSWORD>:<SIP_SERVER_PROXY>",
       "<SIP_SERVER_PROXY>", "<SIP_SERVER_PROXY>:proxy.example.invalid"},
      {"no placeholder", "config sntp start", "s3cret", "config sntp start"},
      {"other angle brackets stay", "a <SIP_PORTX> <SIP_PORT", "s3cret", "a <SIP_PORTX> <SIP_PORT"},
      {"the longer name is not taken for the shorter", "<SIP_PORT_PROXY> <SIP_PORT>", "s3cret",
       "5070 5060"},
  };
  // Each case starts again from the sample values, so only the password differs from case to case
  // and nothing carries over from the case before.
  for (const Case& c : cases) {
    SipTemplate::Values values = SampleValues();
    values.password = c.password;
    EXPECT_EQ(SipTemplate(values).Expand(c.text), c.expected) << c.name;
  }
}

// Expand throws CommandValueError only for a line that uses the value holding the CR/LF; the same
// template object still expands other lines normally, so the check happens per line and not when
// the object is built.
TEST(SipTemplate, AValueWithAControlCodeIsRefusedWhereItMeetsItsLine) {
  SipTemplate::Values values = SampleValues();
  values.password = "pw\r\nconfig system default";
  const SipTemplate account(values);
  EXPECT_THROW(account.Expand("config sip account <SIP_NUMBER> password <SIP_PASSWORD>"),
               CommandValueError);
  // A line without that value goes as it is.
  EXPECT_EQ(account.Expand("config sip server <SIP_SERVER>"),
            "config sip server sip.example.invalid");
}

// AccountValues combines the provider record, the typed login, number, password and domain; the
// three cases show the default mapping, the provider whose typed domain replaces its default
// domain, and the provider whose login is split at the @ into user and server.
TEST(SipTemplate, AccountValuesFollowTheOperator) {
  struct Case {
    const char* provider;
    const char* login;
    SipTemplate::Values expected;
  };
  const Case cases[] = {
      {"Example SIP",
       "alice",
       {"sip.example.invalid", "5061", "alice", "pw", "proxy.example.invalid", "5070",
        "stun.example.invalid", "3478", "default.example.invalid", "100200"}},
      // The typed domain stands for the provider's.
      {"Гравител",
       "alice",
       {"sip.example.invalid", "5061", "alice", "pw", "proxy.example.invalid", "5070",
        "stun.example.invalid", "3478", "typed.example.invalid", "100200"}},
      // The login's domain is the server, its user part the user and the number.
      {"Манго Телеком",
       "bob@mango.example.invalid",
       {"mango.example.invalid", "5060", "bob", "pw", "proxy.example.invalid", "5070",
        "stun.example.invalid", "3478", "mango.example.invalid", "bob"}},
  };
  for (const Case& c : cases) {
    // The arguments in order are the provider, login, number "100200", password "pw" and typed
    // domain.
    const SipTemplate::Values v = SipTemplate::AccountValues(
        Provider(c.provider), c.login, "100200", "pw", "typed.example.invalid");
    const SipTemplate::Values& e = c.expected;
    // Putting all ten fields into one vector each makes a failure print every field at once, so
    // the wrong field is easy to see.
    EXPECT_EQ(std::vector<std::string>({v.server, v.port, v.user, v.password, v.proxy, v.proxyPort,
                                        v.stun, v.stunPort, v.domain, v.number}),
              std::vector<std::string>({e.server, e.port, e.user, e.password, e.proxy, e.proxyPort,
                                        e.stun, e.stunPort, e.domain, e.number}))
        << c.provider;
  }
}

// The account templates that go out, their gates applied.
std::vector<std::string> Sent(const SipTemplate::Values& values, const std::string& provider) {
  // A command with an empty gate is one that would not be sent, so only the keys of gated commands
  // are kept, in the order AccountCommands gives them.
  std::vector<std::string> keys;
  for (const SipTemplate::Command& command : SipTemplate(values).AccountCommands(provider))
    if (!command.gate.empty()) keys.push_back(command.key);
  return keys;
}

// With every value set, all nine keys go out; blanking proxy, STUN server and domain drops PROXY,
// DEFAULT_DOMAIN, STAN and STUN_ENABLE, while the other five keys stay because their values are
// still there.
TEST(SipTemplate, EachAccountTemplateGoesOnlyWhenItsValueIsThere) {
  const std::vector<std::string> all = {"SERVER",       "PROXY",      "DEFAULT_DOMAIN",
                                        "NUMBER",       "STAN",       "STUN_ENABLE",
                                        "SAVE_SERVER1", "SNTP_START", "SAVE_NUMBER2"};
  EXPECT_EQ(Sent(SampleValues(), "Example SIP"), all);
  SipTemplate::Values bare = SampleValues();
  bare.proxy = bare.stun = bare.domain = "";
  EXPECT_EQ(Sent(bare, "Example SIP"), (std::vector<std::string>{"SERVER", "NUMBER", "SAVE_SERVER1",
                                                                 "SNTP_START", "SAVE_NUMBER2"}));
  // The retail chain saves no server; the login-domain operator gets no proxy.
  EXPECT_EQ(Sent(SampleValues(), TXMLProviderSIP::kRetailChainProvider),
            (std::vector<std::string>{"SERVER", "PROXY", "DEFAULT_DOMAIN", "NUMBER", "STAN",
                                      "STUN_ENABLE", "SNTP_START", "SAVE_NUMBER2"}));
  // For the login-domain provider PROXY is dropped even though a proxy value is set, so the
  // provider name gates it as well as the value.
  EXPECT_EQ(Sent(SampleValues(), "Манго Телеком"),
            (std::vector<std::string>{"SERVER", "DEFAULT_DOMAIN", "NUMBER", "STAN", "STUN_ENABLE",
                                      "SAVE_SERVER1", "SNTP_START", "SAVE_NUMBER2"}));
}

// The adapter is found by an interface id compared without case ("{abcdef}" matches "{ABCDEF}");
// from its list, the 127.x resolver and the text that is not an address are left out and the rest
// keep their order; an unknown id gives an empty list.
TEST(SipAdapterPc, TheAdaptersDnsServersWithoutLoopbackResolvers) {
  std::vector<PcAdapter> adapters(2);
  adapters[0].interfaceId = "{OTHER}";
  adapters[0].dnsServers = {"203.0.113.1"};
  adapters[1].interfaceId = "{ABCDEF}";
  adapters[1].dnsServers = {"127.0.0.53", "198.51.100.53", "not an address", "198.51.100.54"};
  EXPECT_EQ(sipadapter::PcDnsServers(adapters, "{abcdef}"),
            (std::vector<std::string>{"198.51.100.53", "198.51.100.54"}));
  EXPECT_TRUE(sipadapter::PcDnsServers(adapters, "{NONE}").empty());
}

// The part before the last dot is compared as text: "192.168.1" equals "192.168.1", but
// "192.168.10" differs from "192.168.1", so a shared prefix is not enough; an empty first address
// is counted as the same network.
TEST(SipAdapterPc, TheFactoryNetworkIsTheTextBeforeTheLastDot) {
  EXPECT_TRUE(sipadapter::SameNetworkByText("192.168.1.1", "192.168.1.10"));
  EXPECT_FALSE(sipadapter::SameNetworkByText("10.1.1.1", "192.168.1.10"));
  EXPECT_FALSE(sipadapter::SameNetworkByText("192.168.10.1", "192.168.1.10"));
  EXPECT_TRUE(sipadapter::SameNetworkByText("", "192.168.1.10"));
}

}  // namespace
