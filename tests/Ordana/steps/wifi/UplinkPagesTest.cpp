// The Wi-Fi uplink's key and address steps and the Wi-Fi mode actions, through the factory over
// the sample stores: the name and key checks of both Wi-Fi check steps as one table, the address
// check, the security list of the key page per mode, what each mode action leaves in the state,
// and the key and address pages on an offscreen page host.

#include <gtest/gtest.h>

#include <QFontMetrics>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <tuple>

#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/steps/wifi/TSA_WAN_WLAN_CHECK_IP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_IP.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_Key.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/wifi/WifiRules.h"
#include "tests/Ordana/steps/SampleStoresRig.h"
#include "tests/Ordana/steps/wifi/UplinkPageRig.h"

namespace {

// The four exits both name-and-key steps may take, in the order the rig receives them.
const std::vector<std::string> kKeyCheckOutcomes = {"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WEP",
                                                    "ErrorWLAN_KEY_WPA"};

// --- the name and key checks: the device's own network (65) and the uplink's (137)

struct KeyCase {
  // type picks where the case is written. "own" writes the own-network fields of the state.
  // "uplink" and "kept" write a CurrentWlan record, and "kept" also marks its name as one the key
  // page kept.
  const char* name;
  const char* type;  // 65 or 137
  int security;      // 65: 0 WPA2, 1 WPA, 2 WEP, 3 open, 4 off; 137: the record's code
  std::string ssid;
  std::string key;
  const char* outcome;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class NameAndKeyCheck : public ::testing::TestWithParam<KeyCase> {};

// The step reports a single fault. Where name and key both fail, the cases fix which one wins for
// each security kind.
TEST_P(NameAndKeyCheck, NamesTheFirstFault) {
  const KeyCase& c = GetParam();
  SampleStoresRig rig("VRX724W EE");
  TSetup& state = rig.Setup();
  if (std::string(c.type) == "own") {
    state.WlanSecurity = static_cast<uint8_t>(c.security);
    state.WlanSsid = c.ssid;
    state.WlanKey = c.key;
  } else {
    TWLAN network;
    network.Security = static_cast<uint8_t>(c.security);
    network.Ssid = c.ssid;
    network.Key = c.key;
    // SsidKept makes the check judge the name only by the air's limits, not by the typed-name
    // rule.
    network.SsidKept = std::string(c.type) == "kept";
    state.CurrentWlan = network;
  }
  // "own" runs the own-network check; both other types run the uplink key check.
  const char* type =
      std::string(c.type) == "own" ? "algoritm_check_params_wlan" : "algoritm_wan_wlan_key_check";
  EXPECT_EQ(rig.Run(type, kKeyCheckOutcomes).outcome, std::optional<std::string>(c.outcome));
}

const std::string k32(32, 'n');
const std::string k33(33, 'n');
const std::string kWpa = "abcd-1234";
const std::string kWep13 = "0123456789abc";
// 16 Cyrillic letters: 32 octets in UTF-8.
const std::string kCyrillic32 = [] {
  std::string name;
  // Each of these letters takes two octets in UTF-8. Sixteen of them reach the 32-octet limit
  // exactly while counting only 16 characters.
  for (int i = 0; i < 16; ++i) name += "Д";
  return name;
}();

// For WEP with an empty name, a short key is named before the name, while a good key leaves the
// name fault. WEP takes 13 characters and refuses 10 hex digits. WPA-PSK takes 8 to 63 characters
// with no blank or control character.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameAndKeyCheck,
    ::testing::Values(
        // The uplink (137): name rule with blanks, key rules by security.
        KeyCase{"Uplink32CharacterName", "uplink", 0, k32, "", "Next"},
        KeyCase{"Uplink33CharacterName", "uplink", 0, k33, "", "ErrorWLAN_NAME"},
        KeyCase{"UplinkEmptyName", "uplink", 0, "", "", "ErrorWLAN_NAME"},
        KeyCase{"UplinkNameWithABlank", "uplink", 5, "Example Net", kWpa, "Next"},
        KeyCase{"UplinkNameWithBracketsAndAt", "uplink", 0, "[net]_a-b+c!@.x", "", "Next"},
        KeyCase{"UplinkNameWithADollar", "uplink", 0, "net$exit", "", "ErrorWLAN_NAME"},
        KeyCase{"UplinkNameWithCtrlC", "uplink", 0, "net\x03", "", "ErrorWLAN_NAME"},
        KeyCase{"UplinkNameWithCyrillic", "uplink", 0, "Сеть", "", "ErrorWLAN_NAME"},
        KeyCase{"UplinkWep13", "uplink", 1, "net", kWep13, "Next"},
        KeyCase{"UplinkWep10HexDigits", "uplink", 1, "net", "0123456789", "ErrorWLAN_KEY_WEP"},
        KeyCase{"UplinkWepKeyBeforeName", "uplink", 1, "", "short", "ErrorWLAN_KEY_WEP"},
        KeyCase{"UplinkWepGoodKeyBadName", "uplink", 1, "", kWep13, "ErrorWLAN_NAME"},
        KeyCase{"UplinkWpaPsk8", "uplink", 4, "net", "12345678", "Next"},
        KeyCase{"UplinkWpaPsk7", "uplink", 4, "net", "1234567", "ErrorWLAN_KEY_WPA"},
        KeyCase{"UplinkWpa2Psk63", "uplink", 5, "net", std::string(63, 'k'), "Next"},
        KeyCase{"UplinkWpa2Psk64", "uplink", 5, "net", std::string(64, 'k'), "ErrorWLAN_KEY_WPA"},
        KeyCase{"UplinkWpa2PskKeyWithABlank", "uplink", 5, "net", "abcd 1234", "ErrorWLAN_KEY_WPA"},
        KeyCase{"UplinkWpa2PskKeyWithCtrlV", "uplink", 5, "net",
                "abcd\x16"
                "1234",
                "ErrorWLAN_KEY_WPA"},
        // WPA and WPA2 keys go to the device too: they take the key rule.
        KeyCase{"UplinkWpaShortKey", "uplink", 2, "net", "short", "ErrorWLAN_KEY_WPA"},
        KeyCase{"UplinkWpa2ShortKey", "uplink", 3, "net", "", "ErrorWLAN_KEY_WPA"},
        KeyCase{"UplinkWpa2GoodKey", "uplink", 3, "net", kWpa, "Next"},
        KeyCase{"UplinkWpaBadName", "uplink", 2, "net\r\nexit", kWpa, "ErrorWLAN_NAME"},
        // Other: no key goes out, the name still does.
        KeyCase{"UplinkOtherAnyKey", "uplink", 6, "net", "", "Next"},
        KeyCase{"UplinkOtherBadName", "uplink", 6, "net;x", "", "ErrorWLAN_NAME"},
        // A surveyed name the key page kept: the air's limits only (1 to 32 octets, no control
        // character), whatever the name rule says; the key rules stay.
        KeyCase{"KeptNameWithApostrophe", "kept", 5, "John's Net", kWpa, "Next"},
        KeyCase{"KeptName32Octets", "kept", 0, k32, "", "Next"},
        KeyCase{"KeptCyrillicName32Octets", "kept", 0, kCyrillic32, "", "Next"},
        KeyCase{"KeptCyrillicName33Octets", "kept", 0, kCyrillic32 + "x", "", "ErrorWLAN_NAME"},
        KeyCase{"KeptEmptyName", "kept", 0, "", "", "ErrorWLAN_NAME"},
        KeyCase{"KeptNameWithCrLf", "kept", 0, "Net\r\nexit", "", "ErrorWLAN_NAME"},
        KeyCase{"KeptNameWithEscape", "kept", 0, "Net\x1b[2J", "", "ErrorWLAN_NAME"},
        KeyCase{"KeptNameWithDelete", "kept", 0, "Net\x7f", "", "ErrorWLAN_NAME"},
        KeyCase{"KeptNameShortWpaKey", "kept", 5, "John's Net", "short", "ErrorWLAN_KEY_WPA"},
        // The device's own network (65): printable names without blanks.
        KeyCase{"Own32CharacterName", "own", 3, k32, "", "Next"},
        KeyCase{"Own33CharacterName", "own", 3, k33, "", "ErrorWLAN_NAME"},
        KeyCase{"OwnNameWithABlank", "own", 3, "my net", "", "ErrorWLAN_NAME"},
        KeyCase{"OwnNameWithBackspace", "own", 3, "net\b", "", "ErrorWLAN_NAME"},
        KeyCase{"OwnWifiOffAnyName", "own", 4, "", "", "Next"},
        KeyCase{"OwnWpa2Key", "own", 0, "net", kWpa, "Next"},
        KeyCase{"OwnWpaKeyWithCtrlZ", "own", 1, "net",
                "abcd\x1a"
                "1234",
                "ErrorWLAN_KEY_WPA"},
        KeyCase{"OwnWpaShortKey", "own", 1, "net", "1234567", "ErrorWLAN_KEY_WPA"},
        KeyCase{"OwnWep13", "own", 2, "net", kWep13, "Next"},
        KeyCase{"OwnWep10HexDigits", "own", 2, "net", "0123456789", "ErrorWLAN_KEY_WEP"},
        KeyCase{"OwnWepWithCtrlX", "own", 2, "net", "0123456789ab\x18", "ErrorWLAN_KEY_WEP"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no CurrentWlan record there is no name to check, so the uplink check reports the name
// fault.
TEST(NameAndKeyCheck, WithoutAChosenNetworkTheNameIsMissing) {
  SampleStoresRig rig("VRX724W EE");
  rig.Setup().CurrentWlan.reset();
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_key_check", kKeyCheckOutcomes).outcome,
            std::optional<std::string>("ErrorWLAN_NAME"));
}

// Printable ASCII passes. Of the control codes, only 1, 3, 8, 22, 24 and 26 pass, the editing keys
// the case names use elsewhere. Space, 127, 13, 0 and non-Latin letters are refused.
TEST(KeyPressFilter, PassesPrintableCharactersAndTheEditingKeysOnly) {
  for (char16_t code : {u'!', u'~', u'a', u'$', char16_t{1}, char16_t{3}, char16_t{8}, char16_t{22},
                        char16_t{24}, char16_t{26}})
    EXPECT_TRUE(wifirules::IsAcceptedKeyPress(code)) << int(code);
  for (char16_t code : {u' ', char16_t{127}, char16_t{13}, char16_t{0}, u'я'})
    EXPECT_FALSE(wifirules::IsAcceptedKeyPress(code)) << int(code);
}

// --- the address check (102)

struct AddressCase {
  const char* name;
  bool fixed;
  bool dnsAuto;
  std::vector<std::string> values;  // address, mask, gateway, DNS 1 to 3
  const char* outcome;
};

void PrintTo(const AddressCase& c, std::ostream* out) { *out << c.name; }

class AddressCheck : public ::testing::TestWithParam<AddressCase> {};

// The check takes what the set-ups take (wan::StaticWanRefused), no more and no less: a fixed
// address needs no DNS server, and one given must be an address its console line takes.
TEST_P(AddressCheck, TakesWhatTheSetUpsTake) {
  const AddressCase& c = GetParam();
  SampleStoresRig rig("VRX724W EE");
  TWLAN_IP& wan = rig.Setup().WanIpSettings;
  wan.Static = c.fixed;
  wan.DnsAuto = c.dnsAuto;
  const std::vector<std::string>& v = c.values;
  // A tie on each side copies the six strings in order. at() throws if a case gives fewer than six
  // values.
  std::tie(wan.Ip, wan.Mask, wan.Gate, wan.Dns1, wan.Dns2, wan.Dns3) =
      std::tie(v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5));
  // WanIpValid starts as the reverse of what the step must leave.
  rig.Setup().WanIpValid = std::string(c.outcome) == "OK";  // the step sets it anew either way
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_ip", {"OK", "Error"}).outcome,
            std::optional<std::string>(c.outcome));
  // The step leaves WanIpValid true after Error and false after OK, the reverse of its outcome.
  EXPECT_EQ(rig.Setup().WanIpValid, std::string(c.outcome) == "Error");
  // Only fixed cases not about DNS are compared with the set-ups' rule. That rule takes address,
  // mask and gateway alone, so a DNS case can fail here while the rule passes.
  if (c.fixed && std::string(c.name).find("Dns") == std::string::npos) {
    EXPECT_EQ(!wan::StaticWanRefused(wan.Ip, wan.Mask, wan.Gate), std::string(c.outcome) == "OK")
        << "the set-ups' rule";
  }
}

// A complete fixed set: address, mask, gateway and one DNS server, with the second and third
// servers empty.
const std::vector<std::string> kGood = {"10.0.0.5", "255.255.255.0", "10.0.0.1", "10.0.0.53", "",
                                        ""};

// Copies kGood with one field replaced, so each case names only the value it breaks.
std::vector<std::string> With(std::size_t index, const std::string& value) {
  std::vector<std::string> values = kGood;
  values[index] = value;
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressCheck,
    ::testing::Values(
        AddressCase{"Complete", true, false, kGood, "OK"},
        AddressCase{"AutomaticWhateverTheValues",
                    false,
                    false,
                    {"x", "255.0.255.0", "", "", "junk", "1.2.3.0"},
                    "OK"},
        AddressCase{"MaskNotContiguous", true, false, With(1, "255.0.255.0"), "Error"},
        AddressCase{"MaskMissing", true, false, With(1, ""), "Error"},
        AddressCase{"AddressEndingInZero", true, false, With(0, "10.0.0.0"), "Error"},
        AddressCase{"HostEndingInZeroOfA23",
                    true,
                    false,
                    {"192.168.1.0", "255.255.254.0", "192.168.0.1", "", "", ""},
                    "OK"},
        AddressCase{"HostEndingInZeroOfA16",
                    true,
                    false,
                    {"100.64.1.0", "255.255.0.0", "100.64.0.1", "100.64.0.53", "", ""},
                    "OK"},
        AddressCase{"GatewayEndingInZeroOfA23",
                    true,
                    false,
                    {"192.168.0.7", "255.255.254.0", "192.168.1.0", "", "", ""},
                    "OK"},
        AddressCase{"GatewayTheAddressItself", true, false, With(2, "10.0.0.5"), "Error"},
        AddressCase{"LettersEndingInOne", true, false, With(0, "a.b.c.1"), "Error"},
        AddressCase{"AddressWithAFifthPart", true, false, With(0, "10.0.0.5.7"), "Error"},
        AddressCase{"AddressWithBlanks", true, false, With(0, "10.0.0.5 "), "Error"},
        AddressCase{"PartAbove255", true, false, With(2, "10.0.0.256"), "Error"},
        AddressCase{"GatewayMissing", true, false, With(2, ""), "Error"},
        AddressCase{"FirstDnsMissing", true, false, With(3, ""), "OK"},
        AddressCase{"FirstDnsMissingButAutomatic", true, true, With(3, ""), "OK"},
        AddressCase{"FirstDnsEndingInZero", true, false, With(3, "10.0.0.0"), "OK"},
        AddressCase{"FirstDnsNoAddressButAutomatic", true, true, With(3, "x"), "Error"},
        AddressCase{"SecondDnsGiven", true, false, With(4, "10.0.0.54"), "OK"},
        AddressCase{"SecondDnsNoAddress", true, false, With(4, "dns"), "Error"},
        AddressCase{"ThirdDnsNoAddressEvenAutomatic", true, true, With(5, "1.2.3"), "Error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddressCheck, IsHostAddressTakesOnlyADottedQuadNotEndingInZero) {
  for (const char* text : {"192.168.1.1", "1.2.3.255", "0.0.0.1"})
    EXPECT_TRUE(TSA_WAN_WLAN_CHECK_IP::IsHostAddress(text)) << text;
  for (const char* text : {"", "192.168.1.0", "192.168.1", "192.168.01.1", "192.168.1.1\n",
                           "1.2.3.4$", "+1.2.3.4", "1.2.3.-4"})
    EXPECT_FALSE(TSA_WAN_WLAN_CHECK_IP::IsHostAddress(text)) << text;
}

// Both steps go on by OK with nothing set up beforehand.
TEST(IpCheckAndStatus, AlwaysGoOn) {
  SampleStoresRig rig("VRX724W EE");
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_ip_check", {"OK"}).outcome,
            std::optional<std::string>("OK"));
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_status", {"OK"}).outcome,
            std::optional<std::string>("OK"));
}

// --- the security list of the key page

TEST(SecurityItems, EachModeListsItsItemsAndAPositionMeansTheSameKindInAll) {
  // The text keys of one mode's security list, in order.
  const auto keys = [](int mode) {
    std::vector<std::string> out;
    for (const auto& item : wifirules::SecurityItems(mode)) out.push_back(item.textKey);
    return out;
  };
  // Mode 2 and modes 0, 1 and 3 list four items each, mode 4 lists five, and mode 5 lists none.
  EXPECT_EQ(keys(2), (std::vector<std::string>{"cbWAN_WLAN_ENC4", "cbWAN_WLAN_ENC3",
                                               "cbWAN_WLAN_ENC2", "cbWAN_WLAN_ENC1"}));
  EXPECT_EQ(keys(4), (std::vector<std::string>{"cbWLAN_SEC5", "cbWLAN_SEC1", "cbWLAN_SEC2",
                                               "cbWLAN_SEC3", "cbWLAN_SEC4"}));
  for (int mode : {0, 1, 3})
    EXPECT_EQ(keys(mode), (std::vector<std::string>{"cbWAN_WLAN_AP_ENC4", "cbWAN_WLAN_AP_ENC3",
                                                    "cbWAN_WLAN_AP_ENC2", "cbWAN_WLAN_ENC1"}))
        << mode;
  EXPECT_TRUE(keys(5).empty());
  // Position i means the same security in every mode that has it, so SecurityOfItem needs only the
  // position, not the mode.
  for (int mode : {0, 1, 2, 3, 4}) {
    const auto items = wifirules::SecurityItems(mode);
    for (std::size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(wifirules::SecurityOfItem(static_cast<int>(i)), items[i].security) << mode;
  }
}

TEST(SecurityItems, ARecordsKindSelectsItsItemAndLeavingKeepsThePskKinds) {
  // Code: 0 none, 1 WEP, 2 WPA, 3 WPA2, 4 WPA-PSK, 5 WPA2-PSK, 6 other.
  const std::vector<int> item = {3, 2, 1, 0, 1, 0, 4};
  const std::vector<int> back = {0, 1, 4, 5, 4, 5, 6};
  for (uint8_t code = 0; code <= 6; ++code) {
    EXPECT_EQ(wifirules::ItemOfSecurity(code), item[code]) << int(code);
    EXPECT_EQ(wifirules::SecurityOfItem(item[code]), back[code]) << int(code);
  }
  EXPECT_EQ(wifirules::ItemOfSecurity(7), -1);
  EXPECT_EQ(wifirules::SecurityOfItem(5), std::nullopt);
  EXPECT_EQ(wifirules::SecurityOfItem(-1), std::nullopt);
}

// --- the mode actions

struct ModeState {
  // The state fields a mode action may change, compared as one value so a stray change in any
  // field fails the case.
  bool scanKind, manual, scanOn, saveFile, uplink;
  int mode;
  bool operator==(const ModeState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ModeState& s) {
  return out << "scanKind " << s.scanKind << " manual " << s.manual << " scanOn " << s.scanOn
             << " saveFile " << s.saveFile << " uplink " << s.uplink << " mode " << s.mode;
}

// Reads the compared fields from the state in ModeState's order.
ModeState Read(const TSetup& s) {
  return {s.WlanScanKind, s.ManualMode, s.WlanScanOn, s.SaveWlanFile, s.WifiUplinkMode, s.WlanMode};
}

// before is written into the state and after is what the run must leave. listChoice feeds
// WlanListChoice, which only the new-or-add action reads here.
struct ModeCase {
  const char* type;
  uint8_t listChoice;
  const char* outcome;
  ModeState before, after;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.type; }

class ModeActions : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeActions, LeaveTheStateOfTheirModeAndGoOn) {
  const ModeCase& c = GetParam();
  SampleStoresRig rig("VRX724W EE");
  // The Wi-Fi store is built over the rig's own state and handed to the devices before the action
  // runs.
  TXML_WLAN store(rig.Setup());
  rig.Devices().wlan = &store;
  TSetup& s = rig.Setup();
  s.WlanScanKind = c.before.scanKind;
  s.ManualMode = c.before.manual;
  s.WlanScanOn = c.before.scanOn;
  s.SaveWlanFile = c.before.saveFile;
  s.WifiUplinkMode = c.before.uplink;
  s.WlanMode = static_cast<uint8_t>(c.before.mode);
  // Decides the exit of the new-or-add action and is set for every case.
  s.WlanListChoice = c.listChoice;
  EXPECT_EQ(rig.Run(c.type, {"Next", "New", "Add"}).outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(Read(s), c.after);
}

// Each flag an action sets starts the other way round; the others must stay as they were.
const ModeState kAllOn{true, true, true, true, true, 9};
// Every flag off, so any flag an action sets shows as a change. Mode 9 is a value no action here
// leaves.
const ModeState kAllOff{false, false, false, false, false, 9};

// From kAllOn, ap_init_add clears scanKind and scanOn, keeps manual and uplink, and sets saveFile
// and mode 4. From kAllOff it sets only saveFile and mode 4. new_or_add changes only the mode and
// its exit: choice 1 gives New with mode 1, and choice 0 gives Add with mode 0.
INSTANTIATE_TEST_SUITE_P(
    Actions, ModeActions,
    ::testing::Values(
        ModeCase{"algoritm_wan_wlan_ap_init_new",
                 0,
                 "Next",
                 {true, true, false, false, false, 9},
                 {false, false, true, true, false, 0}},
        ModeCase{"algoritm_wan_wlan_ap_init_add",
                 0,
                 "Next",
                 kAllOn,
                 {false, true, false, true, true, 4}},
        ModeCase{"algoritm_wan_wlan_ap_init_add",
                 0,
                 "Next",
                 kAllOff,
                 {false, false, false, true, false, 4}},
        ModeCase{"algoritm_wan_wlan_init", 0, "Next", kAllOff, {true, false, true, true, true, 2}},
        ModeCase{"algoritm_wan_wlan_init",
                 0,
                 "Next",
                 {false, true, false, false, false, 9},
                 {true, false, true, true, true, 2}},
        ModeCase{"algoritm_wan_wlan_wad_init",
                 0,
                 "Next",
                 {true, true, false, false, true, 9},
                 {false, false, true, true, true, 3}},
        ModeCase{
            "algoritm_wan_wlan_ap_new_or_add", 1, "New", kAllOn, {true, true, true, true, true, 1}},
        ModeCase{"algoritm_wan_wlan_ap_new_or_add",
                 0,
                 "Add",
                 kAllOff,
                 {false, false, false, false, false, 0}}),
    [](const auto& info) {
      // Cases share action names, so the 18-character "algoritm_wan_wlan_" prefix is dropped and
      // the index added. The second case becomes "ap_init_add1".
      return std::string(info.param.type).substr(18) + std::to_string(info.index);
    });

TEST(ApInitAdd, TheNetworkToAddIsAWpaAccessPointOnChannel6WithTheSavedKey) {
  SampleStoresRig rig("VRX724W EE");
  TXML_WLAN store(rig.Setup());
  rig.Devices().wlan = &store;
  TSetup& s = rig.Setup();
  s.WlanSecurity = 0;
  s.WlanSsid = "home";
  s.WlanKey = "saved-key-123";
  s.WlanChannel = "11";
  // Save stores the current key, then the state's key changes. The action must take the saved key,
  // not the one typed later.
  store.Save();
  s.WlanKey = "typed-later";
  // A surveyed record is present so the test sees which of its fields the action overwrites: key,
  // security, channel, mode and number. Band stays.
  TWLAN surveyed;
  surveyed.Ssid = "Neighbour";
  surveyed.Band = 2;
  surveyed.Security = 5;
  surveyed.Channel = 11;
  surveyed.Number = 4;
  s.CurrentWlan = surveyed;
  s.WlanChannelNo = 11;
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_ap_init_add", {"Next"}).outcome,
            std::optional<std::string>("Next"));
  ASSERT_TRUE(s.CurrentWlan);
  const TWLAN& network = *s.CurrentWlan;
  EXPECT_EQ(network.Key, "saved-key-123");
  EXPECT_EQ(network.Security, 2);
  EXPECT_EQ(network.Channel, 6);
  EXPECT_EQ(network.Mode, 0);
  EXPECT_EQ(network.Number, 0);
  EXPECT_EQ(network.Band, 2) << "a field the action does not set stays";
  EXPECT_TRUE(QString::fromStdString(network.Ssid).startsWith("Orvek-")) << network.Ssid;
  EXPECT_EQ(s.WlanChannelNo, 6);

  // Without a record one is made.
  s.CurrentWlan.reset();
  rig.Run("algoritm_wan_wlan_ap_init_add", {"Next"});
  ASSERT_TRUE(s.CurrentWlan);
  EXPECT_EQ(s.CurrentWlan->Key, "saved-key-123");
  EXPECT_EQ(s.CurrentWlan->Band, 0);
}

// --- the pages

struct PageRig : UplinkPageRig {
  // The host window is shown and made active so that setFocus takes effect and focus moves send
  // the focus events the address page's mask fill and the typing tests need.
  PageRig() {
    QWidget& window = Pages().HostWindow();
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  template <class Page>
  Page& Open(const char* type) {
    // The page is built with the single exit NEXT.
    const StepRun run = Run(type, {"NEXT"});
    auto* page = dynamic_cast<Page*>(run.step);
    if (!page) throw std::runtime_error(std::string(type) + " was not built: " + run.error);
    return *page;
  }
  // Mode and record are set before Open because the page reads them while it is built.
  TS_WAN_WLAN_Key& KeyPage(int mode, const TWLAN& network) {
    Setup().WlanMode = static_cast<uint8_t>(mode);
    Setup().CurrentWlan = network;
    return Open<TS_WAN_WLAN_Key>("step_wan_wlan_key");
  }
};

// A surveyed network of the given security on the given channel, with a fixed name and signal.
TWLAN Surveyed(uint8_t security, int channel = 6) {
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Security = security;
  network.Channel = channel;
  network.Signal = 70;
  return network;
}

// The texts of a combo box in order, for comparing a whole list at once.
std::vector<std::string> Items(const QComboBox& box) {
  std::vector<std::string> items;
  for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
  return items;
}

TEST(UplinkKeyPage, ASurveyedWpa2PskNetworkKeepsItsNameAndKindAndTakesTheTypedKey) {
  PageRig rig;
  rig.Setup().SaveWlanFile = true;
  // Mode 2 with a WPA2-PSK record lists the four uplink items and selects item 0. The name and the
  // kind are locked to the surveyed ones.
  TS_WAN_WLAN_Key& page = rig.KeyPage(2, Surveyed(5));
  EXPECT_EQ(Items(*page.cbSecurity),
            (std::vector<std::string>{"<cbWAN_WLAN_ENC4>", "<cbWAN_WLAN_ENC3>", "<cbWAN_WLAN_ENC2>",
                                      "<cbWAN_WLAN_ENC1>"}));
  EXPECT_EQ(page.cbSecurity->currentIndex(), 0) << "WPA2-PSK";
  EXPECT_EQ(page.edSSID->text(), "ExampleNet");
  EXPECT_FALSE(page.edSSID->isEnabled());
  EXPECT_FALSE(page.cbSecurity->isEnabled());
  EXPECT_TRUE(page.cbChannel->isHidden()) << "the provider's network has its own channel";
  EXPECT_TRUE(page.cbPath->isHidden());
  EXPECT_TRUE(page.edPath->isHidden());
  EXPECT_FALSE(page.edKey->isHidden());
  EXPECT_GT(page.edKey->maxLength(), 64) << "the key is never cut as it is typed";
  EXPECT_EQ(rig.Note(), "") << "a name the rule takes warns of nothing";
  // Typed as key events, so the key input's filtering sees each character as it would from a user.
  page.edKey->setFocus();
  QTest::keyClicks(page.edKey, "Pa55-word");
  rig.Leave(page);
  const TWLAN& network = *rig.Setup().CurrentWlan;
  EXPECT_EQ(network.Security, 5);
  EXPECT_EQ(network.Ssid, "ExampleNet");
  EXPECT_EQ(network.Key, "Pa55-word");
  EXPECT_EQ(network.Channel, 6) << "not taken from the hidden list in the uplink mode";
  EXPECT_FALSE(rig.Setup().SaveWlanFile) << "the box was not shown";
  EXPECT_TRUE(page.edKey->isHidden());
}

// Names of the air that the typed-name rule refuses. Where the page keeps a surveyed name (the
// user cannot change it), the check lets it through and it goes into its console line as it is;
// where the user types it, the rule stays.
class SurveyedNameOutsideTheRule : public ::testing::TestWithParam<std::string> {};

TEST_P(SurveyedNameOutsideTheRule, IsJoinedWhereThePageKeepsItAndRefusedWhereItIsTyped) {
  const std::string& ssid = GetParam();
  ASSERT_FALSE(wifirules::IsUplinkName(ssid)) << "a name the rule takes proves nothing here";
  // In modes 0, 2 and 3 the page keeps the surveyed name: its input is disabled, no note shows,
  // and the kept name passes the uplink check. Mode 4 lets the user type the name, so the rule
  // holds and the check reports the name fault.
  for (int mode : {0, 2, 3}) {
    PageRig rig;
    TWLAN network = Surveyed(5);
    network.Ssid = ssid;
    TS_WAN_WLAN_Key& page = rig.KeyPage(mode, network);
    EXPECT_FALSE(page.edSSID->isEnabled()) << mode;
    EXPECT_EQ(page.edSSID->text().toStdString(), ssid) << mode;
    EXPECT_EQ(rig.Note(), "") << "mode " << mode << ": nothing the user could mend";
    page.edKey->setText(QString::fromStdString(kWpa));
    rig.Leave(page);
    EXPECT_EQ(rig.Setup().CurrentWlan->Ssid, ssid) << mode;
    EXPECT_EQ(rig.Run("algoritm_wan_wlan_key_check", kKeyCheckOutcomes).outcome,
              std::optional<std::string>("Next"))
        << "mode " << mode;
  }

  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(4, Surveyed(5));
  ASSERT_TRUE(page.edSSID->isEnabled());
  page.edSSID->setText(QString::fromStdString(ssid));
  EXPECT_EQ(rig.Note(), "<edWAN_WLAN_SSID>");
  page.edKey->setText(QString::fromStdString(kWpa));
  rig.Leave(page);
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_key_check", kKeyCheckOutcomes).outcome,
            std::optional<std::string>("ErrorWLAN_NAME"));
}

// The command text is split into lines before the name goes in, and an inserted name is not
// scanned for placeholders: the name stays one value on its own line.
TEST_P(SurveyedNameOutsideTheRule, ReachesItsConsoleLineAsItIs) {
  const std::string& ssid = GetParam();
  wan::WanPlan plan;
  // A plan of one line, whose template the lookup returns as two commands joined by '$'.
  plan.lines.push_back({"WLAN_COM1", "WLAN_ESSID", {}});
  plan.values.Set("SSID", ssid);
  plan.values.Set("KEY", "secret-key");
  const wan::RenderedPlan rendered =
      wan::RenderWanPlan(plan, [](const std::string&, const std::string&) {
        return std::optional<std::string>("wlan essid <SSID>$wlan apply");
      });
  // The '$' splits the template before SSID is put in, and the inserted value is not read again.
  // "Net$exit" stays on one line, and "<KEY>" stays literal instead of becoming "secret-key".
  EXPECT_EQ(rendered.lines, (std::vector<std::string>{"wlan essid " + ssid, "wlan apply"}));
}

// Each name breaks the typed-name rule with a different character: markup, an apostrophe, '#',
// Cyrillic, a comma, brackets, a slash, the '$' line separator, a placeholder, and a 32-octet
// Cyrillic name.
INSTANTIATE_TEST_SUITE_P(Names, SurveyedNameOutsideTheRule,
                         ::testing::Values("Cafe <b>& Bar", "John's Net", "Net#1", "Дом",
                                           "Net,Guest", "My(Net)", "Net/2G", "Net$exit", "<KEY>",
                                           kCyrillic32));

// The check sends the user back to the key page: the page says what it refused, and the key
// the user typed is still there to mend.
struct RefusedCase {
  // The record's security code, the key typed, and the note the reopened page must show.
  uint8_t security;
  const char* key;
  const char* note;  // "" for a record the check takes
};

class UplinkKeyPageBack : public ::testing::TestWithParam<RefusedCase> {};

// What the key rule says on a model without key lines of its own: no blank, 13 WEP characters.
constexpr const char* kWpaNote =
    "Ключ WPA: от 8 до 63 латинских букв, цифр и знаков без пробелов или 64 цифры 0–9, A–F.";
constexpr const char* kWepNote = "Ключ WEP: 13 латинских знаков.";

// One rig opens the page twice: once to type and leave, and again after the check to read its note
// and the key still in its input.
TEST_P(UplinkKeyPageBack, SaysWhatTheCheckRefused) {
  const RefusedCase& c = GetParam();
  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(2, Surveyed(c.security));
  EXPECT_EQ(rig.Note(), "") << "nothing refused yet";
  page.edKey->setText(c.key);
  rig.Leave(page);
  const std::string outcome =
      rig.Run("algoritm_wan_wlan_key_check", kKeyCheckOutcomes).outcome.value_or("");
  // An empty note goes with the Next outcome, and any note with a refusal.
  EXPECT_EQ(outcome == "Next", std::string(c.note).empty()) << outcome;

  // The reopened page must show the check's note and keep the refused key for the user to mend.
  TS_WAN_WLAN_Key& again = rig.Open<TS_WAN_WLAN_Key>("step_wan_wlan_key");
  EXPECT_EQ(rig.Note().toStdString(), c.note);
  EXPECT_EQ(again.edKey->text(), c.key);
}

// WPA2-PSK and WPA-PSK keys shorter than 8 characters get the WPA note, and 10 hex digits on WEP
// get the WEP note. The 11-character WPA2-PSK key passes with no note.
INSTANTIATE_TEST_SUITE_P(Keys, UplinkKeyPageBack,
                         ::testing::Values(RefusedCase{5, "short", kWpaNote},
                                           RefusedCase{4, "", kWpaNote},
                                           RefusedCase{1, "0123456789", kWepNote},
                                           RefusedCase{5, "long-enough", ""}));

// By the item table, WPA (2) selects item 1 and is stored back as WPA-PSK (4).
TEST(UplinkKeyPage, AWpaNetworkShowsAsWpaPskAndLeavesAsIt) {
  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(2, Surveyed(2));
  EXPECT_EQ(page.cbSecurity->currentIndex(), 1);
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 4);
}

// Code 6 has no item in mode 2's four-item list, so nothing is selected and the user chooses name
// and kind. Item 2 is then stored as WEP, 1, and brings up the key input.
TEST(UplinkKeyPage, AnUnknownKindLetsTheUserChooseNameAndKind) {
  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(2, Surveyed(6));
  EXPECT_EQ(page.cbSecurity->currentIndex(), -1) << "the uplink list has no item for it";
  EXPECT_TRUE(page.edSSID->isEnabled());
  EXPECT_TRUE(page.cbSecurity->isEnabled());
  EXPECT_TRUE(page.edKey->isHidden());
  page.cbSecurity->setCurrentIndex(2);
  EXPECT_FALSE(page.edKey->isHidden());
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 1);
}

// The name's filter drops what no name holds; the key keeps what was typed and says at once what
// it cannot hold (a model without key lines ending in the key carries no blank).
TEST(UplinkKeyPage, TheNameFilterDropsWhatNoNameHoldsAndTheKeySaysWhatItCannotHold) {
  PageRig rig;
  // Mode 1 with an empty record makes the page fill in its own values, so the key is cleared
  // before typing.
  TS_WAN_WLAN_Key& page = rig.KeyPage(1, TWLAN{});
  page.edKey->clear();
  page.edKey->setFocus();
  // The blank stays in the key but the WPA note shows at once. Switching to item 2, WEP, changes
  // it to the WEP note.
  QTest::keyClicks(page.edKey, "ab cd");
  EXPECT_EQ(page.edKey->text(), "ab cd") << "nothing typed is dropped";
  EXPECT_TRUE(rig.Note().startsWith("Ключ WPA")) << rig.Note().toStdString();
  page.cbSecurity->setCurrentIndex(2);
  EXPECT_TRUE(rig.Note().startsWith("Ключ WEP")) << rig.Note().toStdString();
  page.edKey->selectAll();
  // Typing over the selection replaces the key with allowed characters, which clears the note.
  QTest::keyClicks(page.edKey, "abcd");
  EXPECT_EQ(rig.Note(), "") << "a key of allowed characters says nothing while it is typed";
  page.edSSID->setFocus();
  // Moves the cursor to the end without selecting, so the space would go after the name.
  page.edSSID->end(false);
  // The filter drops the space from the name and shows the key-press note instead.
  QTest::keyClick(page.edSSID, Qt::Key_Space);
  EXPECT_EQ(rig.Note(), "<WLAN_KEY_PRESS_ERROR_NAME>");
  EXPECT_FALSE(page.edSSID->text().contains(' '));
}

// Select-all as a keyboard sends it (Ctrl held, the character 1) reaches the box, so what is
// typed next replaces the old key instead of being added to it.
TEST(UplinkKeyPage, SelectAllThenTypingReplacesTheKey) {
  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(1, TWLAN{});
  page.edKey->setText("shr");
  page.edKey->setFocus();
  // Ctrl+A arrives with the text character 1, which the key filter lets through as an editing key.
  // The line edit's select-all therefore runs.
  QTest::sendKeyEvent(QTest::Click, page.edKey, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
  EXPECT_EQ(page.edKey->selectedText(), "shr");
  EXPECT_EQ(rig.Note(), "") << "no note for an editing key";
  QTest::keyClicks(page.edKey, "Uplink-Key-77");
  EXPECT_EQ(page.edKey->text(), "Uplink-Key-77");
}

// Mode 4 lets the user type a name. A name outside the safe set, or an empty one, shows the note,
// yet Leave still stores what was typed.
TEST(UplinkKeyPage, ANameOutsideTheSafeCharactersWarnsButIsKept) {
  PageRig rig;
  TS_WAN_WLAN_Key& page = rig.KeyPage(4, Surveyed(5));
  page.edSSID->setText("Net!");
  EXPECT_EQ(rig.Note(), "<edWAN_WLAN_SSID>");
  page.edSSID->setText("");
  EXPECT_EQ(rig.Note(), "<edWAN_WLAN_SSID>");
  page.edSSID->setText("Net-2.4_a+b");
  EXPECT_EQ(rig.Note(), "");
  page.edSSID->setText("Net!");
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().CurrentWlan->Ssid, "Net!");
}

TEST(OwnKeyPage, GeneratedValuesComeWithTheFileAndTheChannel) {
  PageRig rig;
  rig.Setup().SaveWlanFile = true;
  // No channel chosen yet, so the channel list falls back to a default.
  rig.Setup().WlanChannelNo = 0;
  TS_WAN_WLAN_Key& page = rig.KeyPage(1, Surveyed(0));
  EXPECT_TRUE(page.edSSID->text().startsWith("Orvek-"));
  EXPECT_TRUE(page.edKey->text().startsWith("orvek-"));
  EXPECT_EQ(page.cbSecurity->currentIndex(), 1) << "WPA-PSK";
  EXPECT_TRUE(page.edSSID->isEnabled());
  EXPECT_FALSE(page.cbChannel->isHidden());
  // With WlanChannelNo 0 the list of 11 channels opens at 7. Index 10 is channel 11, which is
  // stored on leaving.
  EXPECT_EQ(page.cbChannel->currentText(), "7") << "no channel chosen yet";
  EXPECT_EQ(page.cbChannel->count(), 11);
  EXPECT_FALSE(page.cbPath->isHidden());
  EXPECT_TRUE(page.cbPath->isChecked());
  EXPECT_FALSE(page.edPath->isHidden());
  EXPECT_TRUE(page.edPath->isReadOnly());
  EXPECT_TRUE(page.edPath->text().startsWith(QString::fromStdString(rig.Setup().DesktopDir)));
  // Clearing the box hides the path and its button, and ticking it again shows them.
  page.cbPath->click();
  EXPECT_TRUE(page.edPath->isHidden());
  EXPECT_TRUE(page.btPath->isHidden());
  page.cbPath->click();
  EXPECT_FALSE(page.btPath->isHidden());
  page.cbChannel->setCurrentIndex(10);
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().CurrentWlan->Channel, 11);
  // Item 1 is stored as WPA-PSK, 4, and the ticked box keeps SaveWlanFile on.
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 4);
  EXPECT_TRUE(rig.Setup().SaveWlanFile);
}

// The save box starts ticked only where the folder it saves to exists.
TEST(OwnKeyPage, TheSaveBoxStartsTickedOnlyWhereTheDesktopFolderExists) {
  for (const bool there : {true, false}) {
    PageRig rig;
    rig.Setup().SaveWlanFile = true;
    // ProgramDir is a folder the rig has, and "/no-desktop" under it is not, so that case starts
    // with the box cleared and the path hidden.
    rig.Setup().DesktopDir = rig.ProgramDir().toStdString() + (there ? "" : "/no-desktop");
    TS_WAN_WLAN_Key& page = rig.KeyPage(1, Surveyed(0));
    EXPECT_FALSE(page.cbPath->isHidden());
    EXPECT_EQ(page.cbPath->isChecked(), there);
    EXPECT_EQ(page.edPath->isHidden(), !there);
  }
}

// Mode 4 with code 6 selects the fifth item, which hides the key, name, channel and file inputs.
// With the box hidden, SaveWlanFile ends false.
TEST(OwnKeyPage, TheOtherKindHidesTheKeyChannelAndFile) {
  PageRig rig;
  rig.Setup().SaveWlanFile = true;
  TS_WAN_WLAN_Key& page = rig.KeyPage(4, Surveyed(6));
  ASSERT_EQ(page.cbSecurity->count(), 5);
  EXPECT_EQ(page.cbSecurity->currentIndex(), 4);
  for (QWidget* w : std::initializer_list<QWidget*>{page.edKey, page.edSSID, page.cbChannel,
                                                    page.cbPath, page.edPath, page.btPath})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
  rig.Leave(page);
  EXPECT_FALSE(rig.Setup().SaveWlanFile) << "the box was hidden";
  EXPECT_EQ(rig.Setup().CurrentWlan->Security, 6);
}

// Mode 0 joins the surveyed network and offers 13 channels, so its channel 13 can be selected.
// Mode 1 keeps 11 channels and falls back to 7, since 13 is not in its list.
TEST(OwnKeyPage, ASurveyedChannelAbove11IsOfferedWhereTheNetworkIsJoined) {
  PageRig rig;
  rig.Setup().WlanChannelNo = 13;
  TS_WAN_WLAN_Key& page = rig.KeyPage(0, Surveyed(5, 13));
  EXPECT_EQ(page.cbChannel->count(), 13);
  EXPECT_EQ(page.cbChannel->currentText(), "13");
  rig.Leave(page);
  EXPECT_EQ(rig.Setup().CurrentWlan->Channel, 13);

  PageRig made;
  made.Setup().WlanChannelNo = 13;
  TS_WAN_WLAN_Key& fresh = made.KeyPage(1, Surveyed(5, 13));
  EXPECT_EQ(fresh.cbChannel->count(), 11);
  EXPECT_EQ(fresh.cbChannel->currentText(), "7") << "a channel the list lacks is no choice";
}

TEST(OwnKeyPage, TheButtonPutsTheChosenFileInThePathAndItsFolderInTheState) {
  PageRig rig;
  rig.Setup().SaveWlanFile = true;
  TS_WAN_WLAN_Key& page = rig.KeyPage(1, TWLAN{});
  QString proposed;
  // The stub picker records the path it is offered and returns a fixed choice, so no dialog opens.
  rig.Services().pickers.saveFile = [&proposed](QWidget*, const QString&, const QString& path) {
    proposed = path;
    return QString("/tmp/chosen/wifi.txt");
  };
  const QString before = page.edPath->text();
  page.btPath->click();
  EXPECT_EQ(proposed, before);
  EXPECT_EQ(page.edPath->text(), "/tmp/chosen/wifi.txt");
  // Only the chosen file's folder, without the file name, goes to DesktopDir.
  EXPECT_EQ(rig.Setup().DesktopDir, "/tmp/chosen");
}

// --- the address page

QString Typed(CEditIPAddr* edit) {
  // Reads an address input's text through its out-parameter getter.
  QString text;
  edit->GetText(text);
  return text;
}

TEST(UplinkAddressPage, TheInputsShowOnlyForAFixedAddressAndApplyStoresThem) {
  PageRig rig;
  // A default TWLAN_IP opens the page on the automatic button, with the address inputs hidden.
  rig.Setup().WanIpSettings = TWLAN_IP{};
  auto& page = rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
  EXPECT_TRUE(page.rbAuto->isChecked());
  EXPECT_TRUE(page.edIP->isHidden());
  EXPECT_TRUE(page.laDNS3->isHidden());
  EXPECT_EQ(page.laNote->text(), "<WAN_WLAN_IP_NOTE>");
  page.rbStatic->click();
  for (CEditIPAddr* edit :
       {page.edIP, page.edMASK, page.edGATE, page.edDNS1, page.edDNS2, page.edDNS3})
    EXPECT_FALSE(edit->isHidden()) << edit->objectName().toStdString();
  page.edIP->SetText("10.0.0.5");
  page.edMASK->SetText("255.255.255.0");
  page.edGATE->SetText("10.0.0.1");
  page.edDNS1->SetText("10.0.0.53");
  rig.Leave(page);
  const TWLAN_IP& wan = rig.Setup().WanIpSettings;
  EXPECT_TRUE(wan.Static);
  EXPECT_FALSE(wan.DnsAuto);
  EXPECT_EQ(
      (std::vector<std::string>{wan.Ip, wan.Mask, wan.Gate, wan.Dns1, wan.Dns2, wan.Dns3}),
      (std::vector<std::string>{"10.0.0.5", "255.255.255.0", "10.0.0.1", "10.0.0.53", "", ""}));
  EXPECT_TRUE(page.rbStatic->isHidden());
  // What Apply stored passes the address check as it stands.
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_ip", {"OK", "Error"}).outcome,
            std::optional<std::string>("OK"));
}

// An address the set-up would refuse (wan::StaticWanRefused) is refused by the check after the
// page, by that rule, and the page shown again says which part is wrong: an address that is no
// host of its network, a gateway outside it, a mask with holes, a part left out. What the set-up
// takes the check takes, a host whose last number is 0 among it.
TEST(UplinkAddressPage, TheCheckRefusesWhatTheSetupWouldAndThePageSaysWhy) {
  const struct {
    const char* ip;
    const char* mask;
    const char* gate;
    const AddedText* note;  // nullptr: taken
  } cases[] = {
      {"10.1.1.5", "255.255.255.0", "10.1.1.1", nullptr},
      {"10.1.1.5", "255.255.255.0", "10.2.2.1", &addedtexts::kWanGateOutside},
      {"10.1.1.5", "255.255.255.0", "10.1.1.5", &addedtexts::kWanGateOutside},
      {"127.0.0.1", "255.0.0.0", "127.0.0.2", &addedtexts::kWanAddressNotHost},
      {"10.1.1.255", "255.255.255.0", "10.1.1.1", &addedtexts::kWanAddressNotHost},
      {"10.1.1.5", "255.0.255.0", "10.1.1.1", &addedtexts::kWanMaskWrong},
      {"192.168.1.0", "255.255.254.0", "192.168.0.1", nullptr},
      {"100.64.1.0", "255.255.0.0", "100.64.0.1", nullptr},
      {"10.1.1.5", "255.255.255.0", "", &addedtexts::kWanAddressIncomplete},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " " + c.mask + " " + c.gate);
    PageRig rig;
    rig.Setup().WanIpSettings.Static = true;
    auto& page = rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
    page.edIP->SetText(c.ip);
    page.edMASK->SetText(c.mask);
    page.edGATE->SetText(c.gate);
    page.edDNS1->SetText("10.1.1.53");
    rig.Leave(page);
    const TWLAN_IP& wan = rig.Setup().WanIpSettings;
    EXPECT_EQ(wan.Ip, c.ip) << "kept as typed";
    EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_ip", {"OK", "Error"}).outcome,
              std::optional<std::string>(c.note ? "Error" : "OK"));
    // The check and the set-ups' rule must agree on every case, passing or refusing the same ones.
    EXPECT_EQ(!wan::StaticWanRefused(wan.Ip, wan.Mask, wan.Gate), c.note == nullptr)
        << "the set-up's rule";
    if (!c.note) continue;
    // Reopening the page after a failed check must show that check's note, and the note must fit
    // the label's width on one line.
    rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
    EXPECT_EQ(rig.Note(), BuiltInText(*c.note));
    const QLabel& note = *rig.Pages().Notes().NoteLabel;
    EXPECT_LE(QFontMetrics(note.font()).horizontalAdvance(note.text()), note.width())
        << "the note fits its line";
  }
}

// With the automatic button the DNS boxes are hidden: servers typed before the user switched back,
// or left from an earlier walk, are not kept, so the set-up asks the router for automatic DNS.
TEST(UplinkAddressPage, TheAutomaticButtonKeepsNoDnsServersTheUserDoesNotSee) {
  struct AutoCase {
    const char* name;
    bool typedThenSwitched;  // else the servers are those of an earlier walk
  };
  for (const AutoCase& c : {AutoCase{"typed, then switched back", true},
                            AutoCase{"left from an earlier walk", false}}) {
    PageRig rig;
    TWLAN_IP earlier;
    // Assigned through tie, so both fields take the pair's two strings in one statement.
    if (!c.typedThenSwitched)
      std::tie(earlier.Dns1, earlier.Dns2) = std::pair("10.0.0.53", "10.0.0.54");
    rig.Setup().WanIpSettings = earlier;
    auto& page = rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
    if (c.typedThenSwitched) {
      page.rbStatic->click();
      page.edDNS1->SetText("10.0.0.53");
      page.edDNS2->SetText("10.0.0.54");
      page.rbAuto->click();
    }
    rig.Leave(page);
    const TWLAN_IP& wan = rig.Setup().WanIpSettings;
    EXPECT_TRUE(wan.DnsAuto) << c.name;
    EXPECT_FALSE(wan.Static) << c.name;
    EXPECT_EQ((std::vector<std::string>{wan.Dns1, wan.Dns2, wan.Dns3}),
              (std::vector<std::string>{"", "", ""}))
        << c.name;
    // The plan made from the state must hold no manual DNS line, so the router gets its DNS
    // servers itself.
    const wan::WanPlan plan = wan::MakeUplinkPlan(rig.Setup());
    EXPECT_EQ(std::count(plan.lines.begin(), plan.lines.end(), wan::PlanLine{"DNS", "MANUAL", {}}),
              0)
        << c.name;
  }
}

TEST(UplinkAddressPage, LeavingTheAddressWithAnEmptyMaskFillsInTheMaskOfItsClass) {
  PageRig rig;
  rig.Setup().WanIpSettings.Static = true;
  auto& page = rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
  page.edIP->SetText("172.16.0.9");
  // Focus moves from the address's last part to the gateway's first, and that move triggers the
  // fill.
  page.edIP->Field(3)->setFocus();
  page.edGATE->Field(0)->setFocus();
  EXPECT_EQ(Typed(page.edMASK), "255.255.0.0");
}

// A failed check sends the user back with the reason, in the check's own words: never a note on
// the gateway for a fault that is not the gateway's.
struct NoteCase {
  const char* name;
  // true runs the address check before the page opens. Without a check, the page shows no note
  // whatever the fields hold.
  bool checkFailed;
  const char* mask;
  const char* gate;
  const char* dns1;
  const AddedText* note;  // nullptr: hidden
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class UplinkAddressNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(UplinkAddressNote, SaysWhatTheLastCheckFound) {
  const NoteCase& c = GetParam();
  PageRig rig;
  TWLAN_IP& wan = rig.Setup().WanIpSettings;
  wan = TWLAN_IP{true, false, "10.0.0.5", c.mask, c.gate, c.dns1, "", ""};
  if (c.checkFailed) {
    EXPECT_EQ(rig.Run("algoritm_wan_wlan_check_ip", {"OK", "Error"}).outcome,
              std::optional<std::string>("Error"));
  }
  auto& page = rig.Open<TS_WAN_WLAN_IP>("step_wan_wlan_ip");
  EXPECT_EQ(rig.Note(), c.note ? BuiltInText(*c.note) : QString());
  // Switching to the automatic button must hide whatever note was showing.
  page.rbAuto->click();
  EXPECT_EQ(rig.Note(), "") << "switching the kind hides the note";
}

// The note names the fault the check found. A wrong mask is reported as the mask even with no DNS,
// a missing gateway as incomplete, and a DNS that is no address as the DNS fault. FirstVisit also
// has a wrong mask, but no check ran, so nothing shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, UplinkAddressNote,
    ::testing::Values(
        NoteCase{"FirstVisit", false, "255.0.255.0", "10.0.0.1", "10.0.0.53", nullptr},
        NoteCase{"WrongMask", true, "255.0.255.0", "10.0.0.1", "10.0.0.53",
                 &addedtexts::kWanMaskWrong},
        NoteCase{"WrongMaskNoDns", true, "255.0.255.0", "10.0.0.1", "", &addedtexts::kWanMaskWrong},
        NoteCase{"NoGateway", true, "255.255.255.0", "", "10.0.0.53",
                 &addedtexts::kWanAddressIncomplete},
        NoteCase{"GatewayOutside", true, "255.255.255.0", "10.0.1.1", "10.0.0.53",
                 &addedtexts::kWanGateOutside},
        NoteCase{"DnsNoAddress", true, "255.255.255.0", "10.0.0.1", "dns.example",
                 &addedtexts::kWanDnsNotAddress}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
