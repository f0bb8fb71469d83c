// Command lists: the golden set-up script of the sample R-5300 with the PPPoE plus IPTV tariff,
// placeholder filling, and values that try to add console commands.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/engine/PcUtilities.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/TXMLProvider.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Builds the sample R-5300 with the PPPoE plus IPTV tariff. The state points at this fixture's
// device, so TearDown clears the pointer before the device is destroyed.
class SampleScript : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    for (const char* file : {"device.xml", "provider.xml", "PROSHIVKA.INI"}) CopySample(file);
    device.Model = "R-5300";
    device.IP = "192.168.1.1";
    state->CurrentDevice = &device;
    state->Model = "R-5300";
    state->TargetFirmware = "V2.0(AB.1) | 01/06/2009";
    state->ChannelLogin = "user1";
    state->ChannelPassword = "secret";
    db = std::make_unique<TXMLDevice>(*state);
    providers = std::make_unique<TXMLProvider>(*state, *db);
    commands = std::make_unique<TComList>(*state, *db, *providers);
  }
  void TearDown() override { state->CurrentDevice = nullptr; }
  // The tariff is found by country, city, provider and name. The ASSERT only leaves this helper,
  // so a missing tariff still lets the calling test run on.
  void LoadTariff(const char* tariff) {
    platform::xml::XmlElement node;
    providers->FindTariff("Россия", "Москва", "Example ISP", QString::fromUtf8(tariff), node);
    ASSERT_TRUE(node);
    providers->LoadChannels(node);
    providers->BuildGroups(false);
  }

  TDev device;
  std::unique_ptr<TXMLDevice> db;
  std::unique_ptr<TXMLProvider> providers;
  std::unique_ptr<TComList> commands;
};

TEST_F(SampleScript, PppoeWithIptvGivesTheGoldenScript) {
  LoadTariff("Базовый + ТВ");
  const std::vector<std::string> expected = {
      // preamble
      "sys syslog off", "wan pppoe drop", "wan zerocfg off", "wan pppoe drop", "wan node index 1",
      "wan node clear", "wan node save",
      // channel 1: Internet over PPPoE
      "wan node index 1", "wan node clear", "wan node mode routing", "wan node ispname PVC_1",
      "wan node service \"\"", "wan node enc pppoe", "wan node mux llc", "wan node vci 33",
      "wan node vpi 0", "wan node default", "wan node ppp user user1",
      "wan node ppp password secret", "wan node nailedup yes", "wan node wanip dynamic",
      "wan node nat sua", "wan node rip none", "wan node save",
      // channel 2: IPTV bridge
      "wan node index 2", "wan node clear", "wan node mode bridge", "wan node ispname PVC_2",
      "wan node enc rfc1483", "wan node mux llc", "wan node vci 50", "wan node vpi 0",
      "wan node igmp v2", "wan node wanip dynamic", "wan node nat none", "wan node rip none",
      "wan node save",
      // the provider's own lines (its parameter lines name R-53)
      "ip dns server 10.0.0.53", "sys domainname isp.example.invalid",
      // no port groups in use
      "sys portmap off", "sys portmap save",
      // services
      "sys timezone " + std::to_string(UtcOffsetHours()), "sys time sync",
      "lan dhcp dns 0.0.0.0 0.0.0.0", "lan dhcp pool 192.168.1.33 32", "ip alg sip off",
      "ip upnp active yes", "ip upnp save", "sys firewall active yes", "sys firewall save",
      "ip igmp proxy on", "wan adsl annex a", "wan adsl opencmd multimode"};
  const auto script = commands->BuildSetupScript();
  for (std::size_t i = 0; i < std::max(script.size(), expected.size()); ++i)
    EXPECT_EQ(i < script.size() ? script[i] : "<none>",
              i < expected.size() ? expected[i] : "<none>")
        << "line " << i;
  // Building the script also stores the first channel's VPI 0, VCI 33 and PPPoE in the state.
  EXPECT_EQ(state->Vpi, 0);
  EXPECT_EQ(state->Vci, 33);
  EXPECT_EQ(state->Encapsulation, "PPPoE");
  // The parameter file written while building must be readable and writable by its owner only.
  struct stat st {};
  ASSERT_EQ(::stat((Dir() + "SLPTMP.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Port mapping is turned on and LAN port 3 is put in group 1. The block then clears the map, maps
// the port, maps each channel's PVC to its group (0 to 0, 1 to 1), turns mapping on and saves.
TEST_F(SampleScript, PortGroupsMapEveryPortAndChannel) {
  LoadTariff("Базовый + ТВ");
  state->PortMappingUsed = true;
  auto port = std::make_unique<TPort>();
  port->Kind = 0;
  port->Number = 3;
  providers->Groups.at(1)->Ports.push_back(std::move(port));
  const auto script = commands->BuildSetupScript();
  const auto at = std::find(script.begin(), script.end(), "sys portmap clear");
  ASSERT_NE(at, script.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 6),
            (std::vector<std::string>{"sys portmap clear", "sys portmap group 1 lan 3",
                                      "sys portmap group 0 pvc 0", "sys portmap group 1 pvc 1",
                                      "sys portmap on", "sys portmap save"}));
}

// A directory named SLPTMP.INI makes the write fail. The build still emits the provider's lines
// and only logs the failure.
TEST_F(SampleScript, AnUnwritableParameterFileIsLoggedNotFatal) {
  LoadTariff("Базовый + ТВ");
  std::filesystem::create_directory(Dir() + "SLPTMP.INI");
  const auto script = commands->BuildSetupScript();
  EXPECT_NE(std::find(script.begin(), script.end(), "ip dns server 10.0.0.53"), script.end());
  std::ifstream in(Dir() + "LOG.TXT");
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("SLPTMP.INI not written"),
            std::string::npos);
}

// A [DEVICES] list with ALL=0 that does not name R-5300 drops the provider's lines. "[devices]"
// with "all = 1" keeps them, so case and blanks around "=" do not matter there.
TEST_F(SampleScript, TheProviderScriptNeedsAMatchingModel) {
  LoadTariff("Базовый + ТВ");
  providers->ChannelList.back()->ParamLines = {"[DEVICES]", "ALL=0", "COUNT=2", "D1=R-9", "D2=VRX"};
  auto script = commands->BuildSetupScript();
  EXPECT_EQ(std::find(script.begin(), script.end(), "ip dns server 10.0.0.53"), script.end());
  providers->ChannelList.back()->ParamLines = {"[devices]", "all = 1"};
  script = commands->BuildSetupScript();
  EXPECT_NE(std::find(script.begin(), script.end(), "ip dns server 10.0.0.53"), script.end());
}

// The login block starts with a bare "\r\n" line. The password goes in as it is, without being
// split at "$" or filled.
TEST_F(SampleScript, LoginCommandsOfTheFirstPppChannel) {
  LoadTariff("Базовый + ТВ");
  state->ChannelPassword = "pa$$<USER_NAME>";  // "$" and a placeholder inside a value stay literal
  EXPECT_EQ(commands->GetLoginCommands(),
            (std::vector<std::string>{"\r\n", "wan node index 1", "wan node ppp user user1",
                                      "wan node ppp password pa$$<USER_NAME>", "wan node save"}));
}

struct InjectionCase {
  const char* name;
  std::string login, password, scriptLine;
};

class ValueInjection : public SampleScript, public ::testing::WithParamInterface<InjectionCase> {};

// Each case must throw CommandValueError whose text names a control character, blanks included,
// and reaching the end of the build fails the test.
TEST_P(ValueInjection, IsRefusedWithAClearError) {
  LoadTariff("Базовый + ТВ");
  state->ChannelLogin = GetParam().login;
  state->ChannelPassword = GetParam().password;
  if (!GetParam().scriptLine.empty())
    providers->ChannelList.back()->ScriptLines.push_back(GetParam().scriptLine);
  try {
    commands->BuildSetupScript();
    FAIL() << "built";
  } catch (const CommandValueError& e) {
    EXPECT_NE(std::string(e.what()).find("control character"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueInjection,
    ::testing::Values(InjectionCase{"CrInPassword", "user1", "x\rsys reboot", ""},
                      InjectionCase{"LfInLogin", "user1\nsys reboot", "p", ""},
                      InjectionCase{"TabInPassword", "user1", "a\tb", ""},
                      // The line takes each as one word: a blank would cut it.
                      InjectionCase{"BlankInPassword", "user1", "Pa55 word", ""},
                      InjectionCase{"BlankInLogin", "user 1", "p", ""},
                      InjectionCase{"CrInProviderLine", "user1", "p", "ip dns\r\nsys reboot"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown or empty key, and "<>", become two quote marks. A "<" with no closing ">" stays as it
// is. A filled-in value is not scanned again, so a login of "<PASSWORD>" comes out literally.
TEST_F(SampleScript, SubstituteKeysTable) {
  LoadTariff("Базовый + ТВ");
  state->ChannelPassword = "";
  const std::pair<const char*, const char*> cases[] = {
      {"login <USER_NAME> <PASSWORD>", "login user1 \"\""},
      {"<NODE_INDEX>-<NODE_INDEX>", "1-1"},
      {"x <NO_SUCH_KEY> y", "x \"\" y"},
      {"a<b", "a<b"},
      {"<>", "\"\""},
  };
  for (const auto& [line, expected] : cases)
    EXPECT_EQ(commands->SubstituteKeys(line), expected) << line;
  state->ChannelLogin = "<PASSWORD>";
  EXPECT_EQ(commands->SubstituteKeys("u <USER_NAME>"), "u <PASSWORD>");
}

// The TIME text splits at "$" into two items whose order keys are 27 and 27.01. A missing key
// yields no lines and adds no items.
TEST_F(SampleScript, AddCommandsSplitsWithOrderKeys) {
  const auto lines =
      commands->AddCommands("TIME", "TIME");  // "sys timezone <TIME_ZONE>$sys time sync"
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(commands->Items.size(), 2u);
  EXPECT_DOUBLE_EQ(commands->Items[0].Key, 27);
  EXPECT_DOUBLE_EQ(commands->Items[1].Key, 27.01);
  EXPECT_TRUE(commands->AddCommands("TIME", "MISSING").empty());
  EXPECT_EQ(commands->Items.size(), 2u);
}

// Lines are split at "$" before filling, so "$" and "<K>" inside a value stay literal. Of two
// values with one name the first is kept. SetValue matches names case-sensitively and returns
// false when the name is not there. A CR or LF in a value makes Expand throw. In ExpandInPlace a
// missing key fills with nothing, not with quotes.
TEST(TComX, SplitsBeforeFillingAndRefusesControlCharacters) {
  TComX x;
  x.AddLine("set <K>$save");
  x.AddValue("K", "v");
  x.AddValue("K", "second");  // the first of two equal names wins
  EXPECT_EQ(x.Expand(), (std::vector<std::string>{"set v", "save"}));
  EXPECT_TRUE(x.SetValue("K", "a$b<K>"));
  EXPECT_EQ(x.Expand(), (std::vector<std::string>{"set a$b<K>", "save"}));
  EXPECT_FALSE(x.SetValue("k", "other"));
  EXPECT_EQ(x.GetValue("K"), "a$b<K>");
  x.SetValue("K", "key\r\nsys reboot");
  EXPECT_THROW(x.Expand(), CommandValueError);
  x.SetValue("K", "");
  x.AddLine("<MISSING>");
  x.ExpandInPlace();
  EXPECT_EQ(x.Lines, (std::vector<std::string>{"set ", "save", ""}));
}

// SameKeyword ignores case and treats a blank like "_". ReplaceTail replaces the text from the
// separator to the end, or appends when the separator is absent.
TEST(CommandTexts, KeywordHelpers) {
  EXPECT_EQ(SpacesToUnderscores("RFC 1483 x"), "RFC_1483_x");
  EXPECT_TRUE(SameKeyword("enet encap", "ENET_ENCAP"));
  EXPECT_FALSE(SameKeyword("PPPoE", "PPPoA"));
  EXPECT_EQ(ReplaceTail("abc=def", "=", "=x"), "abc=x");
  EXPECT_EQ(ReplaceTail("abc", "=", "!"), "abc!");
}

}  // namespace
