/*
 * Tests IniFile on a file that the fixture writes before each test. The fixture's object is built
 * before SetUp writes the file, and other tests rewrite the file behind its back, yet its reads
 * see the new content, so reads take the file as it is at each call. Writes are checked byte for
 * byte against the expected file: other lines keep their bytes and their line ends, and text that
 * would add lines is refused. Further tests cover file modes, folders or files the caller cannot
 * write or read, and several threads writing one file.
 */
#include "Platform/win/IniFile.h"

#include "tests/Platform/win/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace platform::win;

namespace {

// Built to test the read rules: the same key twice with different case, several quoting forms, a
// second [xml] section, and a numbers section holding decimal, $-hex, 0x-hex, out-of-range and
// malformed values. Every line ends in CR LF, so writes can be checked to keep those ends.
const char* const kSetupIni =
    "; wizard settings\r\n"
    "[XML]\r\n"
    "DeviceFile = device2.xml \r\n"
    "devicefile=ignored.xml\r\n"
    "ProviderFile=\"  spaced.xml \"\r\n"
    "Single='x'\r\n"
    "Inner=a\"b\"\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "Url=http://x/?a=b\r\n"
    "\r\n"
    "[telnet]\r\n"
    "CI_RAS_CHAR=ras>\r\n"
    "[xml]\r\n"
    "Hidden=second section of the same name\r\n"
    "[Numbers]\r\n"
    "Dec=42\r\n"
    "Neg=-17\r\n"
    "Hex=$1F\r\n"
    "HexLower=$ff\r\n"
    "CHex=0x10\r\n"
    "AllBits=$FFFFFFFF\r\n"
    "NegHex=-$10\r\n"
    "Max=2147483647\r\n"
    "Min=-2147483648\r\n"
    "Over=2147483648\r\n"
    "HexOver=$100000000\r\n"
    "Word=abc\r\n"
    "Mixed=12abc\r\n"
    "Blank=\r\n"
    "Sign=-\r\n"
    "Spaces= 7 \r\n";

// Members are initialised in declaration order: folder first, then path inside it, then ini on
// that path; SetUp writes the file only after all three exist.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteText(path, kSetupIni); }
  TempFolder folder;
  std::filesystem::path path = folder / "SETUP.INI";
  IniFile ini{path};
};

}  // namespace

// Expected rules: spaces around a value are trimmed, one pair of matching quotes at both ends is
// removed, a lone or inner quote stays, names compare without case, and the first key and the
// first section of a name win. A comment line never counts as a key.
TEST_F(IniFileTest, ReadStringFollowsWindowsRules) {
  const struct {
    const char* section;
    const char* key;
    std::string expected;
  } cases[] = {
      {"XML", "DeviceFile", "device2.xml"},      // trimmed; first of two keys wins
      {"xml", "DEVICEFILE", "device2.xml"},      // names ignore case
      {"XML", "ProviderFile", "  spaced.xml "},  // one pair of quotes removed, inside kept
      {"XML", "Single", "x"},
      {"XML", "Inner", "a\"b\""},
      {"XML", "Half", "\"open"},
      {"XML", "Empty", ""},
      {"XML", "Url", "http://x/?a=b"},  // split at the first '='
      {"TELNET", "ci_ras_char", "ras>"},
      {"XML", "Hidden", "default"},  // only the first [XML] section counts
      {"XML", "Missing", "default"},
      {"Nowhere", "DeviceFile", "default"},
      {"XML", "; wizard settings", "default"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
  }
}

// Hex is written with $ or 0x, and a minus sign may come before it. Hex covers 32 bits, so
// $FFFFFFFF gives -1, while $100000000 gives the default -5. A decimal value past the int range,
// text with stray characters, an empty value or a bare sign also give -5. Spaces around a number
// do not stop it parsing. ReadBool reads -17 as true and falls back to its own default for text.
TEST_F(IniFileTest, ReadIntegerIsStrToIntDef) {
  const struct {
    const char* key;
    int expected;
  } cases[] = {
      {"Dec", 42},       {"Neg", -17},        {"Hex", 31},
      {"HexLower", 255}, {"CHex", 16},        {"AllBits", -1},
      {"NegHex", -16},   {"Max", 2147483647}, {"Min", -2147483647 - 1},
      {"Over", -5},      {"HexOver", -5},     {"Word", -5},
      {"Mixed", -5},     {"Blank", -5},       {"Sign", -5},
      {"Spaces", 7},     {"Missing", -5},
  };
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("numbers", c.key, -5), c.expected) << c.key;
  EXPECT_TRUE(ini.ReadBool("Numbers", "Neg", false));
  EXPECT_FALSE(ini.ReadBool("Numbers", "Word", false));
  EXPECT_TRUE(ini.ReadBool("Numbers", "Word", true));
}

// Names come back once each, in first-seen order and with the spelling in the file; keys of the
// second [xml] section are not listed, and a key with an empty value still exists.
TEST_F(IniFileTest, ListsSectionsAndKeysOnce) {
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"XML", "telnet", "Numbers"}));
  EXPECT_EQ(ini.ReadSection("xml"),
            (std::vector<std::string>{"DeviceFile", "ProviderFile", "Single", "Inner", "Half",
                                      "Empty", "Url"}));
  const auto values = ini.ReadSectionValues("TELNET");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"CI_RAS_CHAR", "ras>"}));
  EXPECT_TRUE(ini.SectionExists("Telnet"));
  EXPECT_FALSE(ini.SectionExists("Nowhere"));
  EXPECT_TRUE(ini.ValueExists("XML", "empty"));
  EXPECT_FALSE(ini.ValueExists("XML", "Hidden"));
}

// The first section holds only a comment and no keys, so SectionExists reports false for it.
TEST_F(IniFileTest, EmptySectionDoesNotExist) {
  WriteText(path, "[Empty]\n; only a comment\n[Full]\nk=v\n");
  EXPECT_FALSE(ini.SectionExists("Empty"));
  EXPECT_TRUE(ini.SectionExists("full"));
}

// The changed line keeps the text before '=' together with its space, but loses the old value's
// spacing. A new key in an existing section goes after that section's last key, with the file's CR
// LF. A new section is added at the end of the file.
TEST_F(IniFileTest, WritesKeepEverythingElse) {
  ini.WriteString("xml", "devicefile", "new.xml");
  ini.WriteInteger("Telnet", "Timeout", 30);
  ini.WriteBool("New Section", "Flag", true);
  ini.WriteBool("New Section", "Other", false);
  std::string expected = kSetupIni;
  // 27 is the length of "DeviceFile = device2.xml \r\n" and 18 the length of
  // "CI_RAS_CHAR=ras>\r\n".
  expected.replace(expected.find("DeviceFile = device2.xml \r\n"), 27, "DeviceFile =new.xml\r\n");
  expected.replace(expected.find("CI_RAS_CHAR=ras>\r\n"), 18, "CI_RAS_CHAR=ras>\r\nTimeout=30\r\n");
  expected += "[New Section]\r\nFlag=1\r\nOther=0\r\n";
  EXPECT_EQ(ReadText(path), expected);
  EXPECT_EQ(ini.ReadString("XML", "DeviceFile", ""), "new.xml");
}

// The new key in A goes right after k=1, before the blank line and the comment that lead into [B].
// The file ends with no line end, so y=3 comes after an added break and has no end of its own.
TEST_F(IniFileTest, NewKeyGoesAfterTheSectionsLastKey) {
  WriteText(path, "[A]\nk=1\n\n; about B\n[B]\nz=2");
  ini.WriteString("a", "n", "2");
  ini.WriteString("B", "y", "3");
  EXPECT_EQ(ReadText(path), "[A]\nk=1\nn=2\n\n; about B\n[B]\nz=2\ny=3");
}

// Reading trims spaces and strips one pair of quotes, so values such as " padded " and "'single'"
// come back unchanged only if the write protects them.
TEST_F(IniFileTest, WrittenValuesReadBackUnchanged) {
  for (std::string value : {" padded ", "\"quoted\"", "'single'", "a=b", "", "пароль \"x\""}) {
    ini.WriteString("Secrets", "Value", value);
    EXPECT_EQ(ini.ReadString("Secrets", "Value", "?"), value);
  }
}

// A line break in a value, '=' in a key, a bracket and newline in a section name, and an empty key
// each throw IniFileError; the last check shows that none of them changed a byte of the file.
TEST_F(IniFileTest, RejectsTextThatWouldAddLines) {
  const std::string before = ReadText(path);
  EXPECT_THROW(ini.WriteString("XML", "DeviceFile", "x\r\n[Injected]"), IniFileError);
  EXPECT_THROW(ini.WriteString("XML", "Key=1", "x"), IniFileError);
  EXPECT_THROW(ini.WriteString("XML]\n[Y", "k", "x"), IniFileError);
  EXPECT_THROW(ini.WriteString("XML", "", "x"), IniFileError);
  EXPECT_EQ(ReadText(path), before);
}

// DeleteKey compares names without case and ignores a key that is not there. Erasing XML drops
// both sections of that name, while the comment line before the first one stays.
TEST_F(IniFileTest, EraseSectionAndDeleteKey) {
  ini.EraseSection("XML");  // both sections of that name
  ini.DeleteKey("numbers", "dec");
  ini.DeleteKey("numbers", "missing");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"telnet", "Numbers"}));
  EXPECT_FALSE(ini.ValueExists("Numbers", "Dec"));
  EXPECT_EQ(ini.ReadInteger("Numbers", "Neg", 0), -17);
  EXPECT_TRUE(ReadText(path).starts_with("; wizard settings\r\n[telnet]\r\n"));
}

// Both sections of the name go and the new one comes at the end, whole, in one write; the
// other sections stay byte for byte. A value with a line break refuses the whole write.
TEST_F(IniFileTest, ReplaceSectionWritesTheWholeSectionOnce) {
  ini.ReplaceSection("xml", {{"NAME1", "web"}, {"PMIN1", "8080"}, {"COUNT", "1"}});
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"telnet", "Numbers", "xml"}));
  EXPECT_EQ(ini.ReadSectionValues("XML"),
            (std::vector<std::pair<std::string, std::string>>{
                {"NAME1", "web"}, {"PMIN1", "8080"}, {"COUNT", "1"}}));
  EXPECT_TRUE(ReadText(path).starts_with("; wizard settings\r\n[telnet]\r\nCI_RAS_CHAR=ras>\r\n"));
  EXPECT_TRUE(ReadText(path).ends_with("[xml]\r\nNAME1=web\r\nPMIN1=8080\r\nCOUNT=1\r\n"));
  const std::string before = ReadText(path);
  // The rejected value would have added its own COUNT line to the section; the file must stay
  // exactly as it was.
  EXPECT_THROW(ini.ReplaceSection("xml", {{"NAME1", "a\r\nCOUNT=9"}}), IniFileError);
  EXPECT_EQ(ReadText(path), before);
}

TEST_F(IniFileTest, DeleteKeyRemovesDuplicatesToo) {
  WriteText(path, "[A]\nk=1\nK=2\n");
  ini.DeleteKey("A", "k");
  EXPECT_EQ(ini.ReadString("A", "k", "none"), "none");
}

// Reads of a missing file return their defaults and empty results, and never create the file.
TEST_F(IniFileTest, ReadingNeverCreatesTheFile) {
  IniFile missing(folder / "absent.ini");
  EXPECT_EQ(missing.ReadString("A", "b", "d"), "d");
  EXPECT_EQ(missing.ReadInteger("A", "b", 3), 3);
  EXPECT_TRUE(missing.ReadSections().empty());
  EXPECT_FALSE(missing.SectionExists("A"));
  EXPECT_FALSE(std::filesystem::exists(folder / "absent.ini"));
}

// A UTF-8 byte order mark before the first section does not hide that section, and the added line
// copies the file's CR LF; a file that a write creates uses LF.
TEST_F(IniFileTest, BomAndLineEndsAreKept) {
  WriteText(path, "\xEF\xBB\xBF[A]\r\nk=1\r\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  ini.WriteString("A", "n", "2");
  EXPECT_EQ(ReadText(path), "\xEF\xBB\xBF[A]\r\nk=1\r\nn=2\r\n");
  IniFile fresh(folder / "new.ini");
  fresh.WriteString("S", "k", "v");
  EXPECT_EQ(ReadText(folder / "new.ini"), "[S]\nk=v\n");
}

// A write changes its own line only: every other line keeps the bytes it was read with, whatever
// the first line's end.
TEST_F(IniFileTest, MixedLineEndsAreKeptLineByLine) {
  // In every case the new key's line takes the end of the file's first line: LF in the first three
  // cases, CR LF in the last two. Where the section's last line has no end, the break put before
  // the new key is that same end.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"[A]\nk=1\r\r\n[B]\r\r\nx=1\n", "[A]\nk=1\r\r\n[B]\r\r\nx=1\nn=2\n"},
      {"[A]\nk=1\r\n[B]\r\nx=1", "[A]\nk=1\r\n[B]\r\nx=1\nn=2"},
      {"[B]\nx=1\n[C\r\r\ny=1\n", "[B]\nx=1\nn=2\n[C\r\r\ny=1\n"},
      {"[A]\r\nk=1\n[B]\r\r\nx=1\r\n", "[A]\r\nk=1\n[B]\r\r\nx=1\r\nn=2\r\n"},
      {"[B]\r\nx=1\r\r\n\r\r\n;end\n", "[B]\r\nx=1\r\r\nn=2\r\n\r\r\n;end\n"},
  };
  for (const auto& c : cases) {
    WriteText(path, c.before);
    ini.WriteString("B", "n", "2");
    EXPECT_EQ(ReadText(path), c.after) << testing::PrintToString(std::string(c.before));
  }
}

// A last line read without an end keeps a CR that ends its value: the end a write puts after it
// must not take that CR into a CR LF.
TEST_F(IniFileTest, ValueEndingInCrOnTheLastLineKeepsItWhenLinesFollow) {
  // Tracing the first case: the value is "1\r". A bare LF after it would make "x=1\r\n", which
  // reads back as a CR LF end and drops the CR from the value, so the expected files put CR LF
  // there.
  const struct {
    const char* before;
    const char* section;
    const char* after;
  } cases[] = {
      {"[B]\nx=1\r", "B", "[B]\nx=1\r\r\nn=2"},
      {"[B]\r\nx=1\r", "B", "[B]\r\nx=1\r\r\nn=2"},
      {"[B]\nx=1\r", "C", "[B]\nx=1\r\r\n[C]\nn=2"},
  };
  for (const auto& c : cases) {
    WriteText(path, c.before);
    ASSERT_EQ(ini.ReadString("B", "x", ""), "1\r");
    ini.WriteString(c.section, "n", "2");
    EXPECT_EQ(ReadText(path), c.after) << testing::PrintToString(std::string(c.before));
    EXPECT_EQ(ini.ReadString("B", "x", ""), "1\r");
    EXPECT_EQ(ini.ReadString(c.section, "n", ""), "2");
  }
}

// The file created with 0600 stays 0600 when a second object with the default 0644 writes it, so a
// write never widens an existing file's mode.
TEST_F(IniFileTest, FileModeIsAppliedAndNeverLoosened) {
  IniFile secret(folder / "provider.ini", 0600);
  secret.WriteString("PPP", "Password", "x");
  struct stat st {};
  ASSERT_EQ(::stat((folder / "provider.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  IniFile sameFile(folder / "provider.ini");  // default 0644
  sameFile.WriteString("PPP", "Login", "y");
  ASSERT_EQ(::stat((folder / "provider.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// With the folder and the file read-only, the write must throw IniFileError while reading still
// works. It runs in an unprivileged child because root would ignore the permission bits. The
// child's exit code names the failed step: 2 for a wrong read, 3 for a write that was accepted.
TEST_F(IniFileTest, WriteIntoUnwritableFolderThrowsAndReadsStillWork) {
  std::filesystem::permissions(
      folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                         std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  const int status = InUnprivilegedChild([&] {
    IniFile own(path);
    if (own.ReadString("TELNET", "CI_RAS_CHAR", "") != "ras>") return 2;
    try {
      own.WriteString("A", "b", "c");
      return 3;
    } catch (const IniFileError&) {
    }
    return 0;
  });
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(path), kSetupIni);
}

// Here the child can write the file but not read it, so the read returns the default. The write
// must still throw instead of replacing the file with one that holds only the new key, which the
// last check confirms.
TEST_F(IniFileTest, WriteToAFileItCannotReadThrowsAndKeepsTheFile) {
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::others_write);
  const int status = InUnprivilegedChild([&] {
    IniFile own(path);
    if (own.ReadString("TELNET", "CI_RAS_CHAR", "default") != "default") return 2;
    try {
      own.WriteString("A", "b", "c");
      return 3;
    } catch (const IniFileError&) {
    }
    return 0;
  });
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadText(path), kSetupIni);
}

// Four threads each write 25 distinct keys through their own IniFile on one file. All 100 keys
// must be there afterwards, with the old content intact, so no thread's read-modify-write may
// overwrite another's.
TEST_F(IniFileTest, ThreadsWithTheirOwnObjectsLoseNoWrite) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      IniFile own(path);
      for (int i = 0; i < 25; ++i)
        own.WriteInteger("Race", "k" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(ini.ReadSection("Race").size(), 100u);
  EXPECT_EQ(ini.ReadString("XML", "DeviceFile", ""), "device2.xml");
}
