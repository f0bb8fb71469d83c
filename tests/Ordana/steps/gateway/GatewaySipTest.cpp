// What the gateway's SIP steps decide apart from their sessions: private addresses, the account
// and network lines for each operator and network, the STUN fallback and the registration state.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewaySip.h"

namespace {

using gatewaysip::RegVerdict;

// One address and whether IsPrivateIpv4 should accept it.
struct AddressCase {
  const char* address;
  bool privateAddress;
};

class PrivateIpv4 : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PrivateIpv4, IsTenOr172Dot16To31Or192Dot168) {
  EXPECT_EQ(gatewaysip::IsPrivateIpv4(GetParam().address), GetParam().privateAddress)
      << GetParam().address;
}

// The boundary cases are 172.15 against 172.16, 172.31 against 172.32, and 192.168 against
// 192.169. An empty string, a non-digit octet, only three octets or a trailing space are all
// rejected, so the whole string must be exactly four numeric octets.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PrivateIpv4,
    ::testing::Values(AddressCase{"10.0.0.1", true}, AddressCase{"172.15.1.1", false},
                      AddressCase{"172.16.0.1", true}, AddressCase{"172.31.9.9", true},
                      AddressCase{"172.32.0.1", false}, AddressCase{"192.168.0.1", true},
                      AddressCase{"192.169.0.1", false}, AddressCase{"198.51.100.7", false},
                      AddressCase{"", false}, AddressCase{"10.x.0.1", false},
                      AddressCase{"10.0.0", false}, AddressCase{"10.0.0.1 ", false}));

// Every provider gets the same server, port and domain. The STUN server can be replaced, and an
// empty proxy stands for an operator without one.
TProviderSIP Provider(const std::string& name, const std::string& stun = "stun.example.invalid",
                      const std::string& proxy = "") {
  TProviderSIP provider;
  provider.NAME_PROVIDER = name;
  provider.SERVER = "sip.example.invalid";
  provider.PORT = 5060;
  provider.SERVER_PROXY = proxy;
  provider.PORT_PROXY = 5070;
  provider.SERVER_STUN = stun;
  provider.PORT_STUN = 3478;
  provider.DEFAULT_DOMAIN = "domain.example.invalid";
  return provider;
}

SipTemplate::Values ValuesOf(const TProviderSIP& provider) {
  // The last argument is the domain typed on the account page, which only some operators take
  // instead of the provider's DEFAULT_DOMAIN.
  return gatewaysip::GatewayAccountValues(provider, "alice74", "74950001122", "S1p-secret",
                                          "typed.example.invalid");
}

TEST(GatewaySipAccount, TheAccountLinesCarryTheOperatorsServerAndTheTypedAccount) {
  // With empty options (no operator name and no WAN address), only the account lines are checked
  // here.
  const auto plan = gatewaysip::SipAccountLines(ValuesOf(Provider("Example SIP")), {});
  // The account lines carry the password in clear; masking applies only to the log.
  EXPECT_EQ(plan.account,
            (std::vector<std::string>{"voice config signal registeraddress 1 sip.example.invalid",
                                      "voice config signal registerport 1 5060",
                                      "voice config signal serveraddress 1 sip.example.invalid",
                                      "voice config signal serverport 1 5060",
                                      "voice config signal userid 1 alice74",
                                      "voice config signal password 1 S1p-secret",
                                      "voice config signal phonenumber 1 74950001122",
                                      "voice config signal domain 1 domain.example.invalid",
                                      "voice config signal phonesel 1 0 1"}));
}

struct LoginCase {
  const char* name;
  const char* login;
  const char* server;
  const char* user;
  const char* phone;
  const char* domain;
};

class GatewayAccountValues : public ::testing::TestWithParam<LoginCase> {};

TEST_P(GatewayAccountValues, FollowTheOperator) {
  const LoginCase& c = GetParam();
  // Builds the values from the operator's name and the given login, with a fixed number, password
  // and typed domain.
  const SipTemplate::Values values = gatewaysip::GatewayAccountValues(
      Provider(c.name), c.login, "74950001122", "pw", "typed.example.invalid");
  EXPECT_EQ(values.server, c.server);
  EXPECT_EQ(values.user, c.user);
  EXPECT_EQ(values.number, c.phone);
  EXPECT_EQ(values.domain, c.domain);
  EXPECT_EQ(values.port, "5060");
}

INSTANTIATE_TEST_SUITE_P(
    Operators, GatewayAccountValues,
    ::testing::Values(LoginCase{"Example SIP", "alice74", "sip.example.invalid", "alice74",
                                "74950001122", "domain.example.invalid"},
                      LoginCase{"Гравител", "alice74", "sip.example.invalid", "alice74",
                                "74950001122", "typed.example.invalid"},
                      // The login names the server; its user part is user and number alike.
                      LoginCase{"Манго Телеком", "bob@pbx.example.invalid", "pbx.example.invalid",
                                "bob", "bob", "pbx.example.invalid"},
                      // Without an at sign nothing is cut off the server, and the user stays empty.
                      LoginCase{"Манго Телеком", "bob", "bob", "", "", "bob"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// What the network lines decide, by operator, WAN address, fax and mode.
struct NetworkCase {
  const char* label;
  const char* name;
  const char* stun;
  const char* proxy;
  const char* wan;
  bool fax;
  bool bridge;
  // What the diagnosis will count as STUN being chosen; it can be true while the lines keep STUN
  // off.
  bool stunUsed;
  std::vector<std::string> lines;
};

class SipNetworkLines : public ::testing::TestWithParam<NetworkCase> {};

// Keeps only each line's text, so pauses do not enter the comparison.
std::vector<std::string> Texts(const std::vector<consolelines::Line>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.text);
  return texts;
}

TEST_P(SipNetworkLines, FollowTheWanAddressFaxAndOperator) {
  const NetworkCase& c = GetParam();
  const auto plan = gatewaysip::SipAccountLines(
      ValuesOf(Provider(c.name, c.stun, c.proxy)),
      {.provider = c.name, .wanAddress = c.wan, .fax = c.fax, .bridge = c.bridge});
  EXPECT_EQ(plan.stunUsed, c.stunUsed);
  EXPECT_EQ(Texts(plan.network), c.lines);
}

const std::string kSig = "voice config signal ";
const std::vector<std::string> kStunOn = {kSig + "stunactive 1 1",
                                          kSig + "stunservaddr 1 stun.example.invalid",
                                          kSig + "stunservport 1 3478"};
// The proxy port is the Provider's PORT_PROXY, 5070.
const std::vector<std::string> kProxyOn = {kSig + "outboundactive 1 1",
                                           kSig + "outboundaddr 1 proxy.example.invalid",
                                           kSig + "outboundport 1 5070"};
const std::vector<std::string> kKeepAlive = {kSig + "natkaactive 1 1", kSig + "natkaintvl 1 50",
                                             kSig + "natkapolicy 1 1"};

// Concatenates the groups in the order given.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A private WAN with an operator STUN server and no fax turns STUN on with keep-alive, and keeps
// the proxy off. Fax, or a public WAN in bridge mode, uses the proxy instead. A public or missing
// WAN address in router mode turns all three off. The operator's name further keeps STUN off,
// drops keep-alive, or adds a DTMF line, as each case shows.
INSTANTIATE_TEST_SUITE_P(
    Networks, SipNetworkLines,
    ::testing::Values(
        NetworkCase{"PrivateWanWithStun", "Example SIP", "stun.example.invalid", "", "10.0.0.5",
                    false, false, true, Join({kStunOn, {kSig + "outboundactive 1 0"}, kKeepAlive})},
        // STUN keeps the proxy off even where the operator has one.
        NetworkCase{"StunWinsOverTheProxy", "Example SIP", "stun.example.invalid",
                    "proxy.example.invalid", "192.168.3.2", false, false, true,
                    Join({kStunOn, {kSig + "outboundactive 1 0"}, kKeepAlive})},
        NetworkCase{"FaxNeverGetsStun", "Example SIP", "stun.example.invalid",
                    "proxy.example.invalid", "10.0.0.5", true, false, false,
                    Join({{kSig + "stunactive 1 0"}, kProxyOn, kKeepAlive})},
        NetworkCase{
            "PublicWanInRouterMode",
            "Example SIP",
            "stun.example.invalid",
            "proxy.example.invalid",
            "198.51.100.7",
            false,
            false,
            false,
            {kSig + "stunactive 1 0", kSig + "outboundactive 1 0", kSig + "natkaactive 1 0"}},
        NetworkCase{"PublicWanInBridgeModeUsesTheProxy", "Example SIP", "stun.example.invalid",
                    "proxy.example.invalid", "198.51.100.7", false, true, false,
                    Join({{kSig + "stunactive 1 0"}, kProxyOn, {kSig + "natkaactive 1 0"}})},
        NetworkCase{
            "NoWanAddressShown",
            "Example SIP",
            "stun.example.invalid",
            "",
            "",
            false,
            false,
            false,
            {kSig + "stunactive 1 0", kSig + "outboundactive 1 0", kSig + "natkaactive 1 0"}},
        // The operator's gateway keeps STUN off although the diagnosis counts it as used.
        NetworkCase{
            "MangoKeepsStunOff",
            "Манго Телеком",
            "stun.example.invalid",
            "",
            "10.0.0.5",
            false,
            false,
            true,
            {kSig + "stunactive 1 0", kSig + "outboundactive 1 0", kSig + "natkaactive 1 0"}},
        NetworkCase{
            "MttGetsNoKeepAlive",
            "МТТ",
            "",
            "",
            "10.0.0.5",
            false,
            false,
            false,
            {kSig + "stunactive 1 0", kSig + "outboundactive 1 0", kSig + "natkaactive 1 0"}},
        NetworkCase{"QipSendsDtmfAsSipInfo", "QIP", "", "", "10.0.0.5", false, false, false,
                    Join({{kSig + "stunactive 1 0", kSig + "outboundactive 1 0"},
                          kKeepAlive,
                          {kSig + "dtmf 1 sipinfo"}})},
        NetworkCase{"GravitelSendsDtmfAsRfc2833",
                    "Гравител",
                    "",
                    "",
                    "10.0.0.5",
                    false,
                    false,
                    false,
                    {kSig + "stunactive 1 0", kSig + "outboundactive 1 0", kSig + "natkaactive 1 0",
                     kSig + "dtmf 1 rfc2833"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(GatewaySipAccount, TheStunAndProxyLinesGiveTheGatewayItsPause) {
  const auto plan = gatewaysip::SipAccountLines(
      ValuesOf(Provider("Example SIP", "stun.example.invalid", "proxy.example.invalid")),
      {.provider = "Example SIP", .wanAddress = "10.0.0.5", .fax = true});
  ASSERT_EQ(plan.network.size(), 7u);
  // Entries 1 to 3 are the proxy lines, each followed by a 100 ms pause; the keep-alive line after
  // them has none.
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(plan.network[i].pauseAfterMs, 100) << i;
  EXPECT_EQ(plan.network[4].pauseAfterMs, 0);
}

// A value from the account pages or the provider file that could start another console line.
TEST(GatewaySipAccount, AValueWithAControlCharacterIsRefusedWhole) {
  TProviderSIP provider = Provider("Example SIP");
  SipTemplate::Values values = ValuesOf(provider);
  // The password would end its line and send "sys romreset" as a separate command, so the whole
  // call throws rather than sending part of the lines.
  values.password = "pw\r\nsys romreset";
  EXPECT_THROW(gatewaysip::SipAccountLines(values, {}), CommandValueError);
  // A value the lines would not even use is refused too.
  values = ValuesOf(provider);
  // With empty options the proxy is never written, yet the call still throws, so every value is
  // checked.
  values.proxy = "proxy\n";
  EXPECT_THROW(gatewaysip::SipAccountLines(values, {}), CommandValueError);
  EXPECT_THROW(gatewaysip::StunFallbackLines(values, "Example SIP"), CommandValueError);
}

// The user and the number go into SIP addresses, which carry ASCII only: a login typed with the
// Russian layout is refused as its page refuses it; the password goes as typed.
TEST(GatewaySipAccount, AUserOrNumberOutsideAsciiIsRefusedAsOnItsPage) {
  const TProviderSIP provider = Provider("Example SIP");
  // Each entry names a member through a pointer-to-member, so one loop can set a single field per
  // case. Only the user and number must be ASCII; a Cyrillic password passes.
  for (const auto& [field, value, refused] :
       std::vector<std::tuple<std::string SipTemplate::Values::*, std::string, bool>>{
           {&SipTemplate::Values::user, "фдшсу74", true},
           {&SipTemplate::Values::number, "74950001122ё", true},
           {&SipTemplate::Values::user, "alice74", false},
           {&SipTemplate::Values::password, "Пароль1", false}}) {
    SipTemplate::Values values = ValuesOf(provider);
    values.*field = value;
    if (refused) {
      EXPECT_THROW(gatewaysip::SipAccountLines(values, {}), CommandValueError) << value;
      EXPECT_THROW(gatewaysip::StunFallbackLines(values, "Example SIP"), CommandValueError);
    } else {
      EXPECT_NO_THROW(gatewaysip::SipAccountLines(values, {})) << value;
    }
  }
}

TEST(GatewaySipAccount, TheStunFallbackGivesTelphinItsProxy) {
  const auto values =
      ValuesOf(Provider("TELPHIN", "stun.example.invalid", "proxy.example.invalid"));
  // The operator name passed to StunFallbackLines chooses the lines, not the provider's own name.
  // Any other operator gets index, stunact off and save; TELPHIN adds its proxy lines and
  // keep-alive policy 2 before the save.
  EXPECT_EQ(Texts(gatewaysip::StunFallbackLines(values, "Example SIP")),
            (std::vector<std::string>{kSig + "index 1", kSig + "stunact 1 0", kSig + "save 1"}));
  EXPECT_EQ(Texts(gatewaysip::StunFallbackLines(values, "TELPHIN")),
            Join({{kSig + "index 1", kSig + "stunact 1 0"},
                  kProxyOn,
                  {kSig + "natkapolicy 1 2", kSig + "save 1"}}));
}

// The fallback of the operator chosen in the wizard, with the account the user typed; with none
// chosen the lines of no operator.
TEST(GatewaySipAccount, TheStunFallbackOfTheChosenOperatorTakesTheTypedAccount) {
  TSetup state;
  state.SipLogin = "bob";
  state.SipPassword = "pw\nsys romreset";
  const TProviderSIP telphin = Provider("TELPHIN", "stun.example.invalid", "proxy.example.invalid");
  // The TSetup overload builds the account from the wizard state, so a control character in the
  // stored password throws here too.
  EXPECT_THROW(gatewaysip::StunFallbackLines(&telphin, state), CommandValueError);
  state.SipPassword = "pw";
  EXPECT_EQ(Texts(gatewaysip::StunFallbackLines(&telphin, state)),
            Texts(gatewaysip::StunFallbackLines(gatewaysip::GatewayAccountOf(telphin, state),
                                                "TELPHIN")));
  EXPECT_EQ(gatewaysip::GatewayAccountOf(telphin, state).user,
            gatewaysip::GatewayAccountValues(telphin, "bob", "", "pw", "").user);
  // With no provider chosen, the fallback lines are the generic three.
  EXPECT_EQ(Texts(gatewaysip::StunFallbackLines(nullptr, state)),
            (std::vector<std::string>{kSig + "index 1", kSig + "stunact 1 0", kSig + "save 1"}));
}

struct StatusCase {
  const char* reply;
  RegVerdict verdict;
};

class RegStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(RegStatus, IsJudgedByTheCodeAsANumber) {
  EXPECT_EQ(gatewaysip::JudgeRegStatus(gatewaysip::ParseRegStatus(GetParam().reply)),
            GetParam().verdict)
      << GetParam().reply;
}

// The code is compared as a whole number. 401, 403 and 500 are login refusals, 404 is a number
// refusal, and -1 means no server; -100, 4010 and 5001 are not. "User not exist!" with code 100 or
// 200 also means no server, while 100 alone is Other. The space after the colon is optional, and
// the command echo and prompt around the reply do not matter.
INSTANTIATE_TEST_SUITE_P(
    Replies, RegStatus,
    ::testing::Values(StatusCase{"voice sip regstatus 1\r\nRegister status: Register OK\r\nras> ",
                                 RegVerdict::Registered},
                      StatusCase{"Register error code: 401", RegVerdict::LoginRefused},
                      StatusCase{"Register error code: 403\r\n", RegVerdict::LoginRefused},
                      StatusCase{"Register error code:500", RegVerdict::LoginRefused},
                      StatusCase{"Register error code: 404", RegVerdict::NumberRefused},
                      StatusCase{"Register error code: -1", RegVerdict::NoServer},
                      StatusCase{"Register status: User not exist!\r\nRegister error code: 100",
                                 RegVerdict::NoServer},
                      StatusCase{"Register status: User not exist!\r\nRegister error code: 200",
                                 RegVerdict::NoServer},
                      // Codes that only begin like a listed one are others.
                      StatusCase{"Register error code: -100", RegVerdict::Other},
                      StatusCase{"Register error code: 4010", RegVerdict::Other},
                      StatusCase{"Register error code: 5001", RegVerdict::Other},
                      StatusCase{"Register error code: 100", RegVerdict::Other},
                      StatusCase{"Register error code: 408", RegVerdict::Other},
                      StatusCase{"Register error code: ", RegVerdict::Other},
                      StatusCase{"", RegVerdict::Other}));

TEST(GatewaySipNat, TheStunStateNamesTheNatType) {
  EXPECT_EQ(gatewaysip::ParseNatType("NAT Type is SYMMETRIC"), gatewaysip::NatType::Symmetric);
  EXPECT_EQ(gatewaysip::ParseNatType("NAT Type is discovery process"),
            gatewaysip::NatType::Discovering);
  // Any type other than symmetric or still discovering maps to Other.
  EXPECT_EQ(gatewaysip::ParseNatType("NAT Type is Full Cone"), gatewaysip::NatType::Other);
}

// A pass reads only the state query's own reply: one left unanswered shows no state.
// The pass reads the state query's own reply: its verdict, the log's word for it and the reply's
// state line in the gateway's words, for the result page.
TEST(GatewaySipPass, ReadsTheStateQuerysReplyAndShowsItInTheLog) {
  struct Case {
    // The line the gateway left unanswered, or empty when every line was answered.
    const char* failedLine;
    const char* reply;
    RegVerdict verdict;
    const char* shown;
    // nullopt is expected where the verdict alone ends nothing (no server, or another state), so
    // the diagnosis goes on to further checks.
    std::optional<std::string> outcome;
    const char* line;
  };
  for (const Case& c : {
           Case{"", "Register status: Register OK\r\n", RegVerdict::Registered, "registered", "Yes",
                "Register status: Register OK"},
           Case{"", "voice sip regstatus 1\r\n  Register status: Register OK \r\n# ",
                RegVerdict::Registered, "registered", "Yes", "Register status: Register OK"},
           Case{"", "Register error code: 401", RegVerdict::LoginRefused, "error code 401",
                "LoginPassError", "Register error code: 401"},
           Case{"", "Register error code: 404", RegVerdict::NumberRefused, "error code 404",
                "NumberError", "Register error code: 404"},
           Case{"", "Register error code: -1", RegVerdict::NoServer, "error code -1", std::nullopt,
                "Register error code: -1"},
           Case{"", "Register status: idle\r\n", RegVerdict::Other, "no error code", std::nullopt,
                "Register status: idle"},
           Case{"", "% unknown command", RegVerdict::Other, "no error code", std::nullopt, ""},
           // The registration line's reply is stale when the state query went unanswered.
           Case{gatewaysip::kRegStatus, "Register status: Register OK\r\n", RegVerdict::Other,
                "no answer", std::nullopt, ""},
           // The first query unanswered is no state query left unanswered.
           Case{gatewaysip::kSigReg, "Register error code: 403", RegVerdict::LoginRefused,
                "error code 403", "LoginPassError", "Register error code: 403"},
       }) {
    const gatewaysip::RegReading reading = gatewaysip::ReadRegistration(c.failedLine, c.reply);
    EXPECT_EQ(reading.verdict, c.verdict) << c.reply;
    EXPECT_EQ(reading.shown, c.shown) << c.reply;
    EXPECT_EQ(reading.line, c.line) << c.reply;
    EXPECT_EQ(gatewaysip::FinalOutcome(reading.verdict), c.outcome) << c.reply;
    // The pass as it was sent reads the same.
    consolelines::SentLines asked;
    // The SentLines overload reads failedLine and lastReply and must give the same verdict and
    // word as the two-argument call.
    asked.failedLine = c.failedLine;
    asked.lastReply = c.reply;
    EXPECT_EQ(gatewaysip::ReadRegistration(asked).verdict, c.verdict) << c.reply;
    EXPECT_EQ(gatewaysip::ReadRegistration(asked).shown, c.shown) << c.reply;
  }
}

// The NAT type is asked three times while it is being discovered; a symmetric NAT switches STUN
// off at once, one still discovered at the third ask after a wait, any other keeps it.
TEST(GatewaySipNat, TheAnswerToEachAskNamesWhatFollows) {
  using gatewaysip::NatNext;
  using gatewaysip::NatType;
  struct Case {
    NatType type;
    int ask;
    NatNext next;
  };
  for (const Case& c : {
           Case{NatType::Other, 1, NatNext::KeepStun},
           Case{NatType::Other, 3, NatNext::KeepStun},
           Case{NatType::Symmetric, 1, NatNext::SwitchOff},
           Case{NatType::Symmetric, 3, NatNext::SwitchOff},
           Case{NatType::Discovering, 1, NatNext::AskAgain},
           Case{NatType::Discovering, 2, NatNext::AskAgain},
           Case{NatType::Discovering, 3, NatNext::SwitchOffThenWait},
       })
    EXPECT_EQ(gatewaysip::AfterNatAsk(c.type, c.ask), c.next)
        << static_cast<int>(c.type) << " at ask " << c.ask;
}

// The asks go on while the NAT is discovered, the waits between them on the caller's clock; a cut
// wait ends them without a verdict.
TEST(GatewaySipNat, IsAskedUntilAnAnswerNamesWhatFollows) {
  using gatewaysip::NatNext;
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    // When this is true, the wait callback returns false, which cuts the wait.
    bool waitsCut;
    std::optional<NatNext> next;
    std::size_t asks;
    std::vector<int> waits;
  };
  const std::string discovering = "NAT Type is discovery process";
  for (const Case& c : {
           Case{"a cone at once", {"NAT Type is Full Cone"}, false, NatNext::KeepStun, 1, {}},
           Case{"symmetric after one discovery",
                {discovering, "NAT Type is SYMMETRIC"},
                false,
                NatNext::SwitchOff,
                2,
                {gatewaysip::kNatAskMs}},
           Case{"still discovered at the third ask",
                {discovering, discovering, discovering},
                false,
                NatNext::SwitchOffThenWait,
                3,
                {gatewaysip::kNatAskMs, gatewaysip::kNatAskMs}},
           Case{"a wait cut",
                {discovering, discovering},
                true,
                std::nullopt,
                1,
                {gatewaysip::kNatAskMs}},
       }) {
    std::size_t asks = 0;
    std::vector<int> waits;
    // DiscoverNat calls the first callback for each answer and waits through the second between
    // asks only. A false return from the wait ends the loop with nullopt. For example, in the cut
    // case, one ask and one wait give no verdict.
    const std::optional<NatNext> next =
        gatewaysip::DiscoverNat([&] { return c.answers.at(asks++); },
                                [&](int ms) {
                                  waits.push_back(ms);
                                  return !c.waitsCut;
                                });
    EXPECT_EQ(next, c.next) << c.name;
    EXPECT_EQ(asks, c.asks) << c.name;
    EXPECT_EQ(waits, c.waits) << c.name;
  }
  // The first registration wait is 20 s when STUN was chosen and 10 s otherwise.
  EXPECT_EQ(gatewaysip::RegisterWaitMs(true), 20000);
  EXPECT_EQ(gatewaysip::RegisterWaitMs(false), 10000);
}

}  // namespace
