// The one Wi-Fi key rule as a table of keys, each run against the pages that take a key (offscreen,
// left with NEXT) and the checks after them, on the sample models of both kinds of key lines: the
// lines of a network the router makes or joins (VRX724W EE, and the R-720W's own network) and the
// own set-up's lines (VRX718S EE, one WEP line). A page takes a key exactly where its check does,
// and shows it as typed.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QComboBox>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WifiKeys.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/TStepWLANsetup.h"
#include "Ordana/steps/wifi/TS_WAN_WLAN_Key.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace wifi_key_rule {

namespace {

const std::vector<std::string> kCheckOutcomes = {"Next", "ErrorWLAN_NAME", "ErrorWLAN_KEY_WEP",
                                                 "ErrorWLAN_KEY_WPA"};
const std::string kHex64 = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
const std::string kHex26 = "0123456789abcdef0123456789";

struct KeyCase {
  const char* name;
  bool wep;
  std::string key;
  bool joined;  // taken by the lines of a network the router makes or joins (VRX724W EE, R-720W)
  bool own;     // taken by the own set-up's lines (VRX718S EE)
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// The key table: WPA 8 to 63 printable characters (a blank between them: every sample line ends
// with its key) or 64 hexadecimal digits; WEP 5 or 13 characters, 10 or 26 digits where the lines
// have 64- and 128-bit lines, 13 characters on the single WEP line.
const std::vector<KeyCase> kKeys = {
    {"Wpa7Characters", false, "1234567", false, false},
    {"Wpa8Characters", false, "12345678", true, true},
    {"Wpa63Characters", false, std::string(63, 'k'), true, true},
    {"Wpa64Printable", false, std::string(63, 'k') + "z", false, false},
    {"Wpa64HexDigits", false, kHex64, true, true},
    {"Wpa65HexDigits", false, kHex64 + "0", false, false},
    {"WpaBlanksBetween", false, "my key 123", true, true},
    {"WpaBlankFirst", false, " mykey123", false, false},
    {"WpaBlankLast", false, "mykey123 ", false, false},
    {"WpaCyrillic", false, "ключ-wifi-12", false, false},
    {"WpaLineEnd", false, "mykey123\r\nexit", false, false},
    {"WpaTab", false, "my\tkey123", false, false},
    {"WpaEmpty", false, "", false, false},
    {"Wep5Characters", true, "abcde", true, false},
    {"Wep13Characters", true, "abcdefghijklm", true, true},
    {"Wep13WithABlank", true, "abc defghijkl", true, true},
    {"Wep10HexDigits", true, "0123456789", true, false},
    {"Wep26HexDigits", true, kHex26, true, false},
    {"Wep6Characters", true, "abcdef", false, false},
    {"Wep12Characters", true, "abcdefghijkl", false, false},
    {"Wep14Characters", true, "abcdefghijklm0", false, false},
    {"Wep10NotHex", true, "012345678g", false, false},
    {"Wep26NotHex", true, kHex26.substr(0, 25) + "x", false, false},
    {"Wep27HexDigits", true, kHex26 + "0", false, false},
    {"WepCyrillic", true, "ключ-1234567", false, false},
};

QObject& NextButton() {
  static QObject next;
  next.setObjectName("NEXT");
  return next;
}

// A sample model with its newest firmware's commands.
struct KeyRig : SampleStoresRig {
  explicit KeyRig(const std::string& model) : SampleStoresRig(model) {
    platform::xml::XmlElement node;
    devices->FindModel(model, node);
    devices->NewestFirmware(node, Setup().TargetFirmware);
    Setup().Model = model;
  }
  QString Note() {
    const NotePanels& notes = Pages().Notes();
    return notes.NotePanel && !notes.NotePanel->isHidden() ? notes.NoteLabel->text() : QString();
  }
  // NEXT on the page: whether it lets the wizard go on.
  static bool Next(TStepPage& page) {
    bool proceed = true;
    page.Apply(&NextButton(), proceed);
    return proceed;
  }
};

class KeyRule : public ::testing::TestWithParam<KeyCase> {};

// The key page of a network the router joins or makes (VRX724W EE: uplink, bridge, access point,
// gateway) and the check after it.
TEST_P(KeyRule, TheJoinedNetworksKeyPageAndItsCheckTakeTheSameKeys) {
  const KeyCase& c = GetParam();
  KeyRig rig("VRX724W EE");
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Security = c.wep ? 1 : 5;
  rig.Setup().WlanMode = 2;
  rig.Setup().CurrentWlan = network;
  auto* page = dynamic_cast<TS_WAN_WLAN_Key*>(rig.Run("step_wan_wlan_key", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  page->edKey->setText(QString::fromStdString(c.key));
  EXPECT_EQ(page->edKey->text().toStdString(), c.key) << "the key shows as it was typed";
  EXPECT_EQ(KeyRig::Next(*page), c.joined);
  if (!c.joined) {
    EXPECT_TRUE(rig.Note().startsWith(c.wep ? "Ключ WEP" : "Ключ WPA")) << rig.Note().toStdString();
    EXPECT_EQ(rig.Setup().CurrentWlan->Key, "") << "nothing taken from a refused page";
    // What the page would have left, the check refuses the same way.
    rig.Setup().CurrentWlan->Key = c.key;
  } else {
    EXPECT_EQ(rig.Setup().CurrentWlan->Key, c.key);
  }
  EXPECT_EQ(rig.Run("algoritm_wan_wlan_key_check", kCheckOutcomes).outcome,
            std::optional<std::string>(c.joined ? "Next"
                                       : c.wep  ? "ErrorWLAN_KEY_WEP"
                                                : "ErrorWLAN_KEY_WPA"));
}

// The device's own Wi-Fi page (VRX718S EE) and the check after it.
TEST_P(KeyRule, TheOwnWifiPageAndItsCheckTakeTheSameKeys) {
  const KeyCase& c = GetParam();
  KeyRig rig("VRX718S EE");
  rig.Setup().WlanSsid = "Home";
  rig.Setup().WlanKey = "start-key";
  auto* page = dynamic_cast<TStepWLANsetup*>(rig.Run("wlan_setup", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->WepAvailable);
  page->cbSecurity->setCurrentIndex(page->Position[c.wep ? 2 : 0]);
  page->edKey->setText(QString::fromStdString(c.key));
  EXPECT_EQ(page->edKey->text().toStdString(), c.key) << "the key shows as it was typed";
  EXPECT_EQ(KeyRig::Next(*page), c.own);
  if (!c.own) {
    EXPECT_TRUE(rig.Note().startsWith(c.wep ? "Ключ WEP" : "Ключ WPA")) << rig.Note().toStdString();
    EXPECT_FALSE(page->edKey->isHidden()) << "the page stays to mend the key";
    rig.Setup().WlanSecurity = c.wep ? 2 : 0;
    rig.Setup().WlanKey = c.key;
  } else {
    EXPECT_EQ(rig.Setup().WlanKey, c.key);
  }
  EXPECT_EQ(rig.Run("algoritm_check_params_wlan", kCheckOutcomes).outcome,
            std::optional<std::string>(c.own   ? "Next"
                                       : c.wep ? "ErrorWLAN_KEY_WEP"
                                               : "ErrorWLAN_KEY_WPA"));
}

// The R-720W's Wi-Fi page has no check after it: the page is what holds a key back, by the rule
// of the lines its set-up writes (those of a network the router makes). It offers no WEP.
class WpaKeyRule : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WpaKeyRule, TheR720WWifiPageTakesTheKeysItsLinesTake) {
  const KeyCase& c = GetParam();
  KeyRig rig("R-720W");
  rig.Setup().WlanSsid = "Home";
  rig.Setup().WlanKey = "start-key";
  auto* page = dynamic_cast<TStepWLANsetup*>(rig.Run("wlan_setup", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  page->cbSecurity->setCurrentIndex(page->Position[1]);
  page->edKey->setText(QString::fromStdString(c.key));
  EXPECT_EQ(KeyRig::Next(*page), c.joined);
  EXPECT_EQ(rig.Setup().WlanKey, c.joined ? c.key : "start-key");
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Keys, KeyRule, ::testing::ValuesIn(kKeys), kCaseName);

std::vector<KeyCase> WpaKeys() {
  std::vector<KeyCase> wpa;
  for (const KeyCase& c : kKeys)
    if (!c.wep) wpa.push_back(c);
  return wpa;
}

INSTANTIATE_TEST_SUITE_P(Keys, WpaKeyRule, ::testing::ValuesIn(WpaKeys()), kCaseName);

// The notes say what the model's lines take, in full.
TEST(KeyRuleNote, SaysWhatTheLinesTake) {
  KeyRig rig("VRX724W EE");
  const wifikeys::KeyLines joined{.blank = true, .wep64 = true, .wep128 = true, .wepHex = true};
  EXPECT_EQ(wifikeys::KeyNote(rig.Services(), wifikeys::KeyKind::Wpa, joined).toStdString(),
            "Ключ WPA: от 8 до 63 латинских букв, цифр, знаков и пробелов (пробел — не первым и "
            "не последним) или 64 цифры 0–9, A–F.")
      << "where a blank may stand";
  const wifikeys::KeyLines noBlank{.blank = false};
  EXPECT_EQ(wifikeys::KeyNote(rig.Services(), wifikeys::KeyKind::Wpa, noBlank).toStdString(),
            "Ключ WPA: от 8 до 63 латинских букв, цифр и знаков без пробелов или 64 цифры 0–9, "
            "A–F.");
  EXPECT_EQ(wifikeys::KeyNote(rig.Services(), wifikeys::KeyKind::Wep, joined).toStdString(),
            "Ключ WEP: 5/13 латинских знаков или 10/26 цифр 0–9, A–F.");
  const wifikeys::KeyLines single{.blank = false, .wep64 = false, .wep128 = true, .wepHex = false};
  EXPECT_EQ(wifikeys::KeyNote(rig.Services(), wifikeys::KeyKind::Wep, single).toStdString(),
            "Ключ WEP: 13 латинских знаков.");
}

// What each sample model's lines take, read from its commands.
TEST(KeyLines, FollowTheModelsCommands) {
  const auto of = [](const char* model, bool own) {
    KeyRig rig(model);
    const auto lookup = [&rig](const std::string& section, const std::string& key) {
      return rig.Devices().ModelCommand(section, key);
    };
    return own ? wifikeys::OwnKeyLines(lookup) : wifikeys::JoinKeyLines(lookup);
  };
  const wifikeys::KeyLines joined{.blank = true, .wep64 = true, .wep128 = true, .wepHex = true};
  EXPECT_EQ(of("VRX724W EE", false), joined);
  EXPECT_EQ(of("R-720W", true), joined) << "its own network goes out over the joined lines";
  EXPECT_EQ(of("VRX718S EE", true),
            (wifikeys::KeyLines{.blank = true, .wep64 = false, .wep128 = true, .wepHex = false}));
}

// A line that goes on after the key cannot carry a blank in it: the device would split the key.
TEST(KeyLines, ALineThatGoesOnAfterTheKeyCarriesNoBlank) {
  const auto lookup = [](const std::string& section, const std::string& key) {
    if (section == "WLAN" && key == "WPA2")
      return std::optional<std::string>("wlan essid <WLAN_NAME>$wlan wpa2 <WLAN_KEY> apply");
    if (section == "WLAN" && key == "WPA")
      return std::optional<std::string>("wlan wpa <WLAN_KEY>$wlan save");
    return std::optional<std::string>();
  };
  const wifikeys::KeyLines lines = wifikeys::OwnKeyLines(lookup);
  EXPECT_FALSE(lines.blank);
  EXPECT_FALSE(wifikeys::WpaKeyFits("my key 123", lines));
  EXPECT_TRUE(wifikeys::HoldsRefusedCharacter("my ", lines));
  EXPECT_TRUE(wifikeys::WpaKeyFits("mykey123", lines));
  EXPECT_TRUE(wifikeys::WpaKeyFits(kHex64, lines));
}

// The WEP line follows the key's length: 5 characters and 10 digits the 64-bit line, 13 and 26
// the 128-bit one.
TEST(KeyLines, TheWepLineFollowsTheKeysLength) {
  EXPECT_EQ(wifisummary::SecurityLineKey(1, "abcde"), "WLAN_SEC_WEP64");
  EXPECT_EQ(wifisummary::SecurityLineKey(1, "0123456789"), "WLAN_SEC_WEP64");
  EXPECT_EQ(wifisummary::SecurityLineKey(1, "abcdefghijklm"), "WLAN_SEC_WEP128");
  EXPECT_EQ(wifisummary::SecurityLineKey(1, kHex26), "WLAN_SEC_WEP128");
}

// A character the key can never hold is said as it is typed, and the key keeps it.
TEST(KeyRulePage, ACharacterTheKeyCannotHoldIsSaidAtOnceAndKept) {
  KeyRig rig("VRX724W EE");
  TWLAN network;
  network.Ssid = "ExampleNet";
  network.Security = 5;
  rig.Setup().WlanMode = 2;
  rig.Setup().CurrentWlan = network;
  auto* page = dynamic_cast<TS_WAN_WLAN_Key*>(rig.Run("step_wan_wlan_key", {"NEXT"}).step);
  ASSERT_NE(page, nullptr);
  page->edKey->setText("ключ");
  emit page->edKey->textEdited(page->edKey->text());
  EXPECT_TRUE(rig.Note().startsWith("Ключ WPA")) << rig.Note().toStdString();
  EXPECT_EQ(page->edKey->text(), "ключ");
  page->edKey->setText("my key");
  emit page->edKey->textEdited(page->edKey->text());
  EXPECT_EQ(rig.Note(), "") << "a blank between characters is taken on this model";
}

}  // namespace

}  // namespace wifi_key_rule
