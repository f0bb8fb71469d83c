// The model database: model and firmware search, command look-up, firmware update decision and
// the files it refuses at load.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/store/DeviceText.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/TXMLLang.h"

#include <gtest/gtest.h>

namespace {

// Builds the device.xml text. The model names overlap ("R-5300", "R-5300 TMV", "R-5300 TMV PLUS"),
// so FindModel's exact and containing-name rules give different answers. Each firmware is an fw
// element whose xmlns is its version. R-5300 has two firmwares with different command sections,
// each TMV model has one, and SALVANTO has none.
std::string Models() {
  const auto fw = [](const std::string& version, const std::string& sections) {
    return "<fw xmlns=\"" + version + "\">" + sections + "</fw>";
  };
  const std::string lang =
      "<lang xmlns=\"LANGUAGES\"><l xmlns=\"RUSSIAN\" DEVICE_FULL_NAME=\"Полное\" "
      "DEVICE_CLASS=\"Класс\"/></lang>";
  // Inside a firmware, a section's xmlns is its name and each command's xmlns is its text. The
  // escaped &lt; and &gt; read back as "<NODE_INDEX>".
  return "<devices>"
         "<m xmlns=\"R-5300 TMV\"" +
         ModelAttributes("TMV") + ">" + lang + fw("V2.0(AB.1) | 01/06/2009", "") +
         "</m>"
         "<m xmlns=\"R-5300\"" +
         ModelAttributes("Plain") + ">" + lang +
         fw("V1.0(AA.1) | 01/01/2008", "<EXIT xmlns=\"EXIT\"><EXIT xmlns=\"exit\"/></EXIT>") +
         fw("V2.0(AB.1) | 01/06/2009",
            "<DIAG2 xmlns=\"DIAG2\"><SYS_LOG_OFF xmlns=\"sys syslog off\"/></DIAG2>"
            "<NODE xmlns=\"NODE\"><Index xmlns=\"wan node index &lt;NODE_INDEX&gt;\"/></NODE>"
            "<MODULATIONS xmlns=\"MODULATIONS\"/>") +
         "</m>"
         "<m xmlns=\"R-5300 TMV PLUS\"" +
         ModelAttributes("Plus") + ">" + lang + fw("V3.0(AC.1) | 01/01/2012", "") +
         "</m>"
         "<m xmlns=\"SALVANTO\"" +
         ModelAttributes("Salvanto") + ">" + lang +
         "</m>"
         "</devices>";
}

// Writes the encoded models file before each test; Log reads LOG.TXT as raw bytes from the
// fixture's directory.
class DeviceDb : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override { WriteEncoded("device.xml", Models()); }
  std::string Log() {
    std::ifstream in(Dir() + "LOG.TXT");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

struct ModelCase {
  const char* asked;
  const char* found;  // "" for none
};

class FindModelCases : public DeviceDb, public ::testing::WithParamInterface<ModelCase> {};

// The node handle must be set exactly when FindModel reports a match, and the match becomes
// CurrentModel.
TEST_P(FindModelCases, PicksTheBestMatchOrNone) {
  TXMLDevice db(*state);
  platform::xml::XmlElement node;
  const bool found = db.FindModel(GetParam().asked, node);
  EXPECT_EQ(found, *GetParam().found != 0);
  EXPECT_EQ(bool(node), found);
  if (found) {
    EXPECT_EQ(db.CurrentModel->Name, GetParam().found);
  }
}

// "TMV" is contained in both TMV names, and the longer one wins. "5300 TMV P" is contained only in
// the PLUS name. Empty or blank text matches nothing rather than everything.
INSTANTIATE_TEST_SUITE_P(
    Table, FindModelCases,
    ::testing::Values(ModelCase{"R-5300", "R-5300"},        // exact beats the earlier TMV
                      ModelCase{" r-5300 ", "R-5300"},      // blanks and case
                      ModelCase{"TMV", "R-5300 TMV PLUS"},  // the longest containing name
                      ModelCase{"r-5300 tmv", "R-5300 TMV"},
                      ModelCase{"5300 TMV P", "R-5300 TMV PLUS"}, ModelCase{"", ""},
                      ModelCase{"   ", ""},
                      ModelCase{"R-5300\r\nsys reboot", ""},  // control characters
                      ModelCase{"R-9999", ""}));

// Section and command names match regardless of case ("node"/"INDEX" finds NODE/Index). The target
// firmware is compared after normalising, so a different spelling of the same version still finds
// the V2.0 sections.
TEST_F(DeviceDb, GetCommandFollowsModelAndFirmwareAndLeavesDefaultsOnAMiss) {
  TXMLDevice db(*state);
  state->Model = "R-5300";
  state->TargetFirmware = "v2.0 (ab.1)|01/06/2009";  // same firmware once normalised
  int32_t index = -7;
  std::string text = "default";
  EXPECT_TRUE(db.GetCommand("node", "INDEX", index, text));
  EXPECT_EQ(text, "wan node index <NODE_INDEX>");
  EXPECT_EQ(index, 1);
  index = -7;
  text = "sys quit";
  // With the V2.0 target, EXIT is missing, and a miss leaves both the text and the index as the
  // caller set them.
  EXPECT_FALSE(db.GetCommand("EXIT", "EXIT", index, text));  // only the older firmware has it
  EXPECT_FALSE(db.GetCommand("NODE", "MISSING", index, text));
  EXPECT_EQ(text, "sys quit");
  EXPECT_EQ(index, -7);
  state->TargetFirmware = "V1.0(AA.1) | 01/01/2008";
  EXPECT_TRUE(db.GetCommand("exit", "exit", text));
  EXPECT_EQ(text, "exit");
  // An unknown model is a miss that keeps the caller's text, just like an unknown command.
  state->Model = "R-9999";
  text = "kept";
  EXPECT_FALSE(db.GetCommand("EXIT", "EXIT", text));
  EXPECT_EQ(text, "kept");
}

// FindCommand returns an empty optional on a miss and logs the section, command and model it
// looked for.
TEST_F(DeviceDb, FindCommandReportsAndLogsAMiss) {
  TXMLDevice db(*state);
  state->Model = "R-5300";
  state->TargetFirmware = "V2.0(AB.1) | 01/06/2009";
  EXPECT_EQ(db.FindCommand("DIAG2", "SYS_LOG_OFF"), std::optional<std::string>("sys syslog off"));
  EXPECT_EQ(db.FindCommand("DIAG2", "POE_DROP"), std::nullopt);
  EXPECT_NE(Log().find("No command DIAG2/POE_DROP for R-5300"), std::string::npos) << Log();
}

// A present but empty MODULATIONS section replaces the list with nothing. A firmware without the
// section gives the single default "multimode".
TEST_F(DeviceDb, ModulationsComeFromTheSectionOrDefault) {
  TXMLDevice db(*state);
  state->Model = "R-5300";
  std::vector<std::string> list{"old"};
  state->TargetFirmware = "V2.0(AB.1) | 01/06/2009";
  db.GetModulations(list);
  EXPECT_TRUE(list.empty());  // an empty section
  state->TargetFirmware = "V1.0(AA.1) | 01/01/2008";
  db.GetModulations(list);
  EXPECT_EQ(list, std::vector<std::string>{"multimode"});
}

// An unknown model leaves the record untouched. The language section is found regardless of case
// ("russian" finds RUSSIAN). The numeric and flag fields come from ModelAttributes.
TEST_F(DeviceDb, GetDeviceFillsTheRecordOrLeavesItAlone) {
  TXMLDevice db(*state);
  TDevice device;
  device.OfficialName = "untouched";
  db.GetDevice("R-9999", device);
  EXPECT_EQ(device.OfficialName, "untouched");
  CurrentLanguage = "russian";
  db.GetDevice("R-5300", device);
  // CurrentLanguage is global, so it is set back before the checks for the tests that follow.
  CurrentLanguage = "RUSSIAN";
  EXPECT_EQ(device.ModelName, "R-5300");
  EXPECT_EQ(device.OfficialName, "Plain");
  EXPECT_EQ(device.DEVICE_FULL_NAME, "Полное");
  EXPECT_EQ(device.NUM_LAN, 4);
  EXPECT_TRUE(device.LINK_TYPE_ADSL);
  EXPECT_FALSE(device.FLAG_SYS_REBOOT);
}

// The database keeps its tables, not the parsed file: the handles it gives out must still be the
// model's and the firmware's elements, and every table still answers after the prune.
TEST_F(DeviceDb, HandlesGivenOutStayTheModelAndFirmwareElements) {
  TXMLDevice db(*state);
  state->Model = "R-5300";
  platform::xml::XmlElement model, firmware;
  ASSERT_TRUE(db.FindModel("R-5300", model));
  EXPECT_EQ(devicetext::ElementName(model), "m");
  EXPECT_EQ(devicetext::NamespaceValue(model), "R-5300");
  EXPECT_EQ(devicetext::RequiredAttribute(model, "OfficialName"), "Plain");
  ASSERT_TRUE(db.FindFirmware("V1.0(AA.1) | 01/01/2008", firmware));
  EXPECT_EQ(devicetext::NamespaceValue(firmware), "V1.0(AA.1) | 01/01/2008");
  // FindFirmware returns the fw element under the model element it found, and also stores that
  // same element in state->FirmwareNode.
  EXPECT_EQ(firmware.Parent(), model);
  EXPECT_EQ(state->FirmwareNode, firmware);
  TDevice device;
  db.GetDevice("R-5300", device);
  EXPECT_EQ(device.DEVICE_FULL_NAME, "Полное");
  state->TargetFirmware = "V1.0(AA.1) | 01/01/2008";
  EXPECT_EQ(db.FindCommand("EXIT", "exit"), std::optional<std::string>("exit"));
}

// For R-5300, Newest gives V2.0 and Previous the one before it, V1.0. A model with a single
// firmware has nothing before it and gets an empty version.
TEST_F(DeviceDb, NewestAndPreviousFirmware) {
  TXMLDevice db(*state);
  platform::xml::XmlElement node;
  std::string version;
  ASSERT_TRUE(db.FindModel("R-5300", node));
  db.NewestFirmware(node, version);
  EXPECT_EQ(version, "V2.0(AB.1) | 01/06/2009");
  db.PreviousFirmware(node, version);
  EXPECT_EQ(version, "V1.0(AA.1) | 01/01/2008");
  ASSERT_TRUE(db.FindModel("R-5300 TMV", node));
  db.PreviousFirmware(node, version);
  EXPECT_EQ(version, "");  // one firmware: nothing before it
}

// As the table shows, the result is the version, "-", the build code in brackets, "--", then the
// part after the bar, all in upper case with blanks removed. With no "(" the version part is
// empty, and with no bar the last part is the whole text, so "v 2.0" gives "---V2.0".
TEST(NormalizeFirmware, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"V1.20(AB.3) | 01/02/2008", "V1.20-AB.3--01/02/2008"},
      {"v1.20(ab.3)|01/02/2008", "V1.20-AB.3--01/02/2008"},
      {"v 2.0", "---V2.0"},
      {"", "---"},
      {"a)b(c", "A)B---A)B(C"},  // no bar: the last piece is the whole text
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TXMLDevice::NormalizeFirmware(in), out) << in;
}

struct UpdateCase {
  const char* firmware;
  bool needed;
};

class NeedUpdateCases : public DeviceDb, public ::testing::WithParamInterface<UpdateCase> {};

// PROSHIVKA.INI lists the model's firmwares oldest first. Whatever the answer, the target becomes
// the last listed one, b. The model name is trimmed before the section is looked up.
TEST_P(NeedUpdateCases, DecidesAndSetsTheTarget) {
  WritePlain("PROSHIVKA.INI",
             "[R-5300]\r\na=V1.0(AA.1) | 01/01/2008\r\nb=V2.0(AB.1) | 01/06/2009\r\n");
  TXMLDevice db(*state);
  EXPECT_EQ(db.NeedFirmwareUpdate(" R-5300 ", GetParam().firmware), GetParam().needed)
      << GetParam().firmware;
  EXPECT_EQ(state->TargetFirmware, "V2.0(AB.1) | 01/06/2009");
}

// Only a listed version before the target, in any spelling, needs an update. The target itself, an
// unlisted newer version and a version with no date part all give false.
INSTANTIATE_TEST_SUITE_P(
    Table, NeedUpdateCases,
    ::testing::Values(UpdateCase{"V1.0(AA.1) | 01/01/2008", true},
                      UpdateCase{"v1.0 (aa.1)|01/01/2008", true},
                      UpdateCase{"V2.0(AB.1) | 01/06/2009", false},
                      UpdateCase{"  V2.0(AB.1) | 01/06/2009  ", false},
                      // the target in another spelling is the target: no endless re-flash
                      UpdateCase{"v2.0(ab.1) | 01/06/2009", false},
                      UpdateCase{"V3.0(AC.1) | 01/01/2012", false},
                      UpdateCase{"v2.0(ab.1)", false}));

struct ListedUpdate {
  const char* older;
  const char* target;
};

class ListOrder : public DeviceDb, public ::testing::WithParamInterface<ListedUpdate> {};

// Versions that differ only in their build code, or that are no dotted numbers at all, are told
// apart by the list alone: the older line is updated, the target is left as it is.
TEST_P(ListOrder, AnOlderListedVersionIsUpdatedToTheTarget) {
  const ListedUpdate& c = GetParam();
  WritePlain("PROSHIVKA.INI",
             std::string("[R-5300]\r\na=") + c.older + "\r\nb=" + c.target + "\r\n");
  TXMLDevice db(*state);
  // Each pair differs in a way no number comparison settles (build code only, non-dotted text, or
  // descending numbers), so the result follows the list order alone.
  EXPECT_TRUE(db.NeedFirmwareUpdate("R-5300", c.older)) << c.older;
  EXPECT_EQ(state->TargetFirmware, c.target);
  EXPECT_FALSE(db.NeedFirmwareUpdate("R-5300", c.target)) << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ListOrder,
    ::testing::Values(ListedUpdate{"V3.40(AAJ.5) | 01/02/2010", "V3.40(AAJ.7) | 01/09/2010"},
                      ListedUpdate{"V1.0(AA.1)", "V1.0(AA.2)"}, ListedUpdate{"3.7.0_8", "3.7.0_9"},
                      ListedUpdate{"vX(ab.1)", "V2.0(AB.1)"},
                      // the list is oldest first, whatever the numbers say
                      ListedUpdate{"V3.0(AC.1)", "V2.0(AB.1)"}));

// Without PROSHIVKA.INI there is no list, so the answer is false, the target stays as it was and
// the log gets the "[012] " entry.
TEST_F(DeviceDb, AModelWithoutFirmwareListLogsAndKeepsTheTarget) {
  TXMLDevice db(*state);
  state->TargetFirmware = "current";
  EXPECT_FALSE(
      db.NeedFirmwareUpdate("R-5300", "V1.0(AA.1) | 01/01/2008"));  // no PROSHIVKA.INI at all
  EXPECT_EQ(state->TargetFirmware, "current");
  EXPECT_NE(Log().find("[012] "), std::string::npos);
}

struct DamagedCase {
  const char* name;
  std::string content;
  bool encode;
  const char* fault;
};

// Replaces the 11 characters of NUM_LAN="4" in the standard attributes with a value that is no
// number.
std::string BadNumberModel() {
  std::string attributes = ModelAttributes();
  attributes.replace(attributes.find("NUM_LAN=\"4\""), 11, "NUM_LAN=\"four\"");
  return "<devices><m xmlns=\"X\"" + attributes + "><lang xmlns=\"L\"/></m></devices>";
}

// Every damaged file must make the constructor throw XmlFileError, with a message naming
// device.xml and the expected fault text.
class DamagedDeviceFile : public ::testing::TestWithParam<DamagedCase>, public DeviceFixture {};

TEST_P(DamagedDeviceFile, FailsTheLoadNamingTheFileAndTheFault) {
  const auto& c = GetParam();
  // An empty content that is not encoded writes no file at all, which is the Missing case.
  if (c.encode)
    WriteEncoded("device.xml", c.content);
  else if (!c.content.empty())
    WritePlain("device.xml", c.content);
  try {
    TXMLDevice db(*state);
    FAIL() << "loaded";
  } catch (const XmlFileError& e) {
    EXPECT_NE(std::string(e.what()).find("device.xml"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
  }
}

// NotInTheCodec expects the empty fault, so only the file name is checked. MissingFlag gives
// OfficialName but not OfficialName2. The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedDeviceFile,
    ::testing::Values(
        DamagedCase{"Missing", "", false, "device.xml"},
        DamagedCase{"Malformed", "<devices><m>", false, "device.xml"},
        DamagedCase{"NotInTheCodec", "<devices><m xmlns=\"plain\"/></devices>", false, ""},
        DamagedCase{"MissingFlag",
                    "<devices><m xmlns=\"X\" OfficialName=\"x\"><lang xmlns=\"L\"/></m></devices>",
                    true, "OfficialName2"},
        DamagedCase{"BadNumber", BadNumberModel(), true, "NUM_LAN"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
