// WLAN.xml: what is written, what is read back, and what a missing or damaged file gives.
#include "Ordana/device/store/TXML_WLAN.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/Ordana/steps/RecordFileText.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace {

class TXML_WLANTest : public ::testing::Test {
 protected:
  // The security mode 9 and the "before" texts let each test tell which fields Load or Save
  // changed.
  void SetUp() override {
    device.Model = "R-5302W";
    setup->CurrentDevice = &device;
    setup->WlanSecurity = 9;  // none of the modes: shows whether Load set it
    setup->WlanSsid = "before";
    setup->WlanKey = "before-key";
    setup->WlanChannel = "before";
    setup->WlanChannelNo = 3;
  }
  // WLAN.xml and LOG.TXT both live in the program directory of the engine fixture.
  std::filesystem::path File() const { return env.program.Path() / "WLAN.xml"; }
  std::string Log() const { return ReadText(env.program.Path() / "LOG.TXT"); }

  EngineFixture env;
  TSetup* setup = &env.MakeSetup();
  TDev device;
  // Members are initialised in declaration order: env, then setup from env, then store from setup.
  // Reordering them would hand an unbuilt object to the next one.
  TXML_WLAN store{*setup};
};

TEST_F(TXML_WLANTest, SavedSettingsReadBackForTheOwnerOnly) {
  // An older file with mode 0644 is in place first, which shows that Save replaces it and narrows
  // the mode to 0600.
  WriteText(File(), "an older file\n");
  ::chmod(File().c_str(), 0644);
  setup->WlanSecurity = 2;
  // The ampersand, angle brackets and quotes check that the SSID survives the XML round trip
  // unchanged.
  setup->WlanSsid = "Дача & <\"сеть\">";
  setup->WlanKey = "";
  setup->WlanChannel = "11";
  store.Save();

  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string text = ReadText(File());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  const auto document = platform::xml::XmlDocument::LoadFile(File());
  // Root and record share one local name and the record has no namespace. Attribute names are
  // compared in their coded form.
  EXPECT_EQ(document.Root().LocalName(), "A0057004C0041004E");
  ASSERT_EQ(document.Root().Children().size(), 1u);
  const auto record = document.Root().FirstChild();
  EXPECT_EQ(record.LocalName(), "A0057004C0041004E");
  EXPECT_EQ(record.NamespaceUri(), "");
  const auto attributes = record.Attributes();
  // Exactly four attributes, in the order mode, name, key, channel.
  ASSERT_EQ(attributes.size(), 4u);
  EXPECT_EQ(attributes[0].name, Coded("WLAN_REGIM"));
  EXPECT_EQ(attributes[0].value, "A0032");
  EXPECT_EQ(attributes[1].name, Coded("WLAN_NAME"));
  EXPECT_EQ(attributes[2].name, Coded("WLAN_KEY"));
  EXPECT_EQ(attributes[2].value, "A") << "an empty key";
  EXPECT_EQ(attributes[3].name, Coded("WLAN_CHANNEL"));

  setup->WlanSecurity = 0;
  setup->WlanSsid = setup->WlanKey = setup->WlanChannel = "x";
  // A readable record makes Load return true and restore all four fields. WlanChannelNo is taken
  // from the channel text, so "11" gives 11.
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(setup->WlanSecurity, 2);
  EXPECT_EQ(setup->WlanSsid, "Дача & <\"сеть\">");
  EXPECT_EQ(setup->WlanKey, "");
  EXPECT_EQ(setup->WlanChannel, "11");
  EXPECT_EQ(setup->WlanChannelNo, 11);
}

TEST_F(TXML_WLANTest, TheKeyOfTheFileNeverReachesTheLog) {
  setup->WlanKey = "Secret-Key-77";
  store.Save();
  setup->WlanKey = "another";  // the state moved on; the file still holds the old key
  // The log is checked against the key stored in WLAN.xml, not the one now in the state, so this
  // line must reach LOG.TXT without it.
  WriteLog("saved Secret-Key-77");
  EXPECT_EQ(Log().find("Secret-Key-77"), std::string::npos) << Log();
}

struct DefaultsCase {
  const char* model;
  uint8_t mode;
};

class TXML_WLANDefaults : public TXML_WLANTest,
                          public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(TXML_WLANDefaults, NoFileGivesTheModelsModeAndFreshRandomNames) {
  device.Model = GetParam().model;
  // With no file, Load returns false and fills defaults: the model's mode, channel "6", and an
  // SSID and key that each carry a fixed prefix.
  EXPECT_FALSE(store.Load());
  EXPECT_FALSE(std::filesystem::exists(File())) << "loading never writes";
  EXPECT_EQ(setup->WlanSecurity, GetParam().mode);
  EXPECT_EQ(setup->WlanChannel, "6");
  EXPECT_EQ(setup->WlanChannelNo, 3) << "left as it was";
  const std::string ssid = setup->WlanSsid, key = setup->WlanKey;
  EXPECT_EQ(ssid.rfind("Orvek-", 0), 0u) << ssid;
  EXPECT_EQ(key.rfind("orvek-", 0), 0u) << key;
  // Fresh on every call: two equal draws of both in a row would be a one in 10^4 * 1.7*10^7 chance.
  store.Load();
  EXPECT_FALSE(setup->WlanSsid == ssid && setup->WlanKey == key);
}

// Model names are matched with case: the lowercase spelling gets mode 1 where its uppercase form
// gets 0.
INSTANTIATE_TEST_SUITE_P(
    Models, TXML_WLANDefaults,
    ::testing::Values(DefaultsCase{"R-5302W", 1}, DefaultsCase{"VRX718S EE", 1},
                      DefaultsCase{"VRX960N EE", 0}, DefaultsCase{"SALVANTO", 0},
                      DefaultsCase{"SALVANTO 4G", 0}, DefaultsCase{"SALVANTO LITE", 0},
                      DefaultsCase{"salvanto", 1}));

struct LoadCase {
  const char* name;
  std::string file;
  bool result;
  uint8_t mode;  // 9: left alone
  const char* ssid;
  const char* channel;
  int32_t channelNo;
  bool defaults;  // a damaged file: the defaults, and a logged reason
};

// Lets gtest print the case name for a failing row instead of the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

// One record with coded name, key and channel. The caller passes the mode already in the form
// under test, coded or not, and the channel defaults to a coded "11".
RecordText Record(const std::string& mode, const std::string& channel = Coded("11")) {
  return {{"WLAN_REGIM", mode},
          {"WLAN_NAME", Coded("home")},
          {"WLAN_KEY", Coded("k3y")},
          {"WLAN_CHANNEL", channel}};
}

class TXML_WLANLoad : public TXML_WLANTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TXML_WLANLoad, ReadsTheRecordOrFallsBackToTheDefaults) {
  const LoadCase& c = GetParam();
  WriteText(File(), c.file);
  EXPECT_EQ(store.Load(), c.result);
  EXPECT_EQ(ReadText(File()), c.file) << "reading never changes the file";
  // A damaged file gives the fixture model's defaults, mode 1 and channel 6. LoadFault must name
  // the file, and the same text must appear in the log.
  if (c.defaults) {
    EXPECT_EQ(setup->WlanSecurity, 1);
    EXPECT_EQ(setup->WlanChannel, "6");
    EXPECT_EQ(setup->WlanSsid.rfind("Orvek-", 0), 0u);
    EXPECT_NE(setup->WlanKey, "k3y") << "nothing of a damaged file is taken";
    EXPECT_NE(store.LoadFault().find(File().string()), std::string::npos) << store.LoadFault();
    EXPECT_NE(Log().find(store.LoadFault()), std::string::npos) << Log();
    return;
  }
  // A readable file leaves LoadFault empty.
  EXPECT_EQ(store.LoadFault(), "");
  EXPECT_EQ(setup->WlanSecurity, c.mode);
  EXPECT_EQ(setup->WlanSsid, c.ssid);
  EXPECT_EQ(setup->WlanChannel, c.channel);
  EXPECT_EQ(setup->WlanChannelNo, c.channelNo);
}

// Only the first record counts. Another record name, or no record, returns true but leaves every
// "before" value. A non-numeric channel keeps WlanChannelNo at 3. Mode 4 is accepted while 7, -1,
// a non-number, an empty or missing mode, an uncoded key, a truncated file and an empty file fall
// back.
INSTANTIATE_TEST_SUITE_P(
    Files, TXML_WLANLoad,
    ::testing::Values(
        LoadCase{"ModeZero", RecordFileText("WLAN", {Record(Coded("0"))}), true, 0, "home", "11",
                 11, false},
        LoadCase{"ModeFour", RecordFileText("WLAN", {Record(Coded("4"))}), true, 4, "home", "11",
                 11, false},
        LoadCase{"ChannelNoNumber", RecordFileText("WLAN", {Record(Coded("1"), Coded("auto"))}),
                 true, 1, "home", "auto", 3, false},
        LoadCase{"FirstRecordOnly",
                 RecordFileText("WLAN", {Record(Coded("3")), Record(Coded("0"))}), true, 3, "home",
                 "11", 11, false},
        LoadCase{"OtherRecordName", RecordFileText("OTHER", {Record(Coded("0"))}), true, 9,
                 "before", "before", 3, false},
        LoadCase{"NoRecord", RecordFileText("WLAN", {}), true, 9, "before", "before", 3, false},
        LoadCase{"ModeNoNumber", RecordFileText("WLAN", {Record(Coded("x"))}), false, 0, "", "", 0,
                 true},
        LoadCase{"ModeEmpty", RecordFileText("WLAN", {Record("A")}), false, 0, "", "", 0, true},
        LoadCase{"ModeTooHigh", RecordFileText("WLAN", {Record(Coded("7"))}), false, 0, "", "", 0,
                 true},
        LoadCase{"ModeNegative", RecordFileText("WLAN", {Record(Coded("-1"))}), false, 0, "", "", 0,
                 true},
        LoadCase{"ModeMissing",
                 RecordFileText("WLAN", {{{"WLAN_NAME", Coded("home")},
                                          {"WLAN_KEY", Coded("k3y")},
                                          {"WLAN_CHANNEL", Coded("11")}}}),
                 false, 0, "", "", 0, true},
        LoadCase{"KeyNotInTheCodec",
                 RecordFileText("WLAN", {{{"WLAN_REGIM", Coded("1")},
                                          {"WLAN_NAME", Coded("h")},
                                          {"WLAN_KEY", "k3y"},
                                          {"WLAN_CHANNEL", Coded("6")}}}),
                 false, 0, "", "", 0, true},
        LoadCase{"NotWellFormed", "<?xml version=\"1.0\"?>\n<A0057004C0041004E><A0057004C0041004E",
                 false, 0, "", "", 0, true},
        LoadCase{"Empty", "", false, 0, "", "", 0, true}));

}  // namespace
