/*
 * Tests a registry kept as one regedit-style text file per hive, named after the hive, inside a
 * folder. The fixture points both an environment variable and a Registry at a fresh temporary
 * folder for every test. Each Registry rereads the file, so a second Registry over the same folder
 * stands for another process. The cases cover typed values round-tripping through the text,
 * case-insensitive names that keep their first spelling, and read-only handles. They also cover
 * rewriting the file only on change, and no lost updates across threads and forked processes.
 * Damaged hives must be reported and left alone, files must get private modes, export and import
 * must round-trip, and key paths have bounds.
 */
#include "Platform/win/Registry.h"

#include "tests/Platform/win/TempFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform::win;

namespace {

constexpr const char* kParams = "SOFTWARE\\OrvekRoutelynxParams";

// SetUp sets the variable before each test so FolderFromEnvironment and DefaultRegistry resolve to
// the same folder the member registry uses. Members are built in declaration order, so folder
// exists before registry takes its path.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("ROUTELYNX_REGISTRY", folder.Path().c_str(), 1); }

  // A hive's file sits directly in the folder as its full hive name plus .reg, e.g.
  // HKEY_LOCAL_MACHINE.reg.
  std::filesystem::path HiveFile(const std::string& name = "HKEY_LOCAL_MACHINE") const {
    return folder / (name + ".reg");
  }

  TempFolder folder;
  Registry registry{folder.Path()};
};

}  // namespace

// Values written through one Registry must come back identical through a fresh one. So every type
// must survive its text form: quotes, backslashes, line breaks and non-ASCII text in strings,
// negative ints, empty binaries and multi-strings.
TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFile) {
  const std::vector<std::uint8_t> dt{0x00, 0x01, 0x7F, 0x80, 0xFF, 0x10, 0x20, 0x30};
  {
    auto key = registry.Open(Hive::LocalMachine, std::string(kParams) + "\\R5300TMV", true);
    ASSERT_TRUE(key);
    key->WriteString("ip", "192.168.1.1");
    key->WriteString("quoted", "say \"hi\" C:\\dir\\ \r\n line two; ЖЁ");
    key->WriteString("", "default value");
    key->WriteExpandString("path", "%SystemRoot%\\x");
    key->WriteInt("count", 10);
    key->WriteInt("negative", -2);
    key->WriteBinary("dt", dt);
    key->WriteBinary("empty", {});
    key->WriteMultiString("list", {"one", "два", "three"});
  }
  Registry other(folder.Path());  // a second process's view: everything comes from the file
  auto key = other.OpenReadOnly(Hive::LocalMachine, std::string(kParams) + "\\R5300TMV");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("ip"), "192.168.1.1");
  EXPECT_EQ(key->ReadString("quoted"), "say \"hi\" C:\\dir\\ \r\n line two; ЖЁ");
  EXPECT_EQ(key->ReadString(""), "default value");
  EXPECT_EQ(key->ReadString("path"), "%SystemRoot%\\x");
  EXPECT_EQ(key->ValueType("path"), RegistryValueType::ExpandString);
  EXPECT_EQ(key->ReadInt("count"), 10);
  EXPECT_EQ(key->ReadInt("negative"), -2);
  EXPECT_EQ(key->ReadBinary("dt"), dt);
  EXPECT_TRUE(key->ReadBinary("empty").empty());
  EXPECT_EQ(key->ReadMultiString("list"), (std::vector<std::string>{"one", "два", "three"}));
  // Names come back in the order they were first written, the empty default name included.
  EXPECT_EQ(key->ValueNames(), (std::vector<std::string>{"ip", "quoted", "", "path", "count",
                                                         "negative", "dt", "empty", "list"}));
  // The file uses regedit notation: 10 is stored as dword:0000000a and the empty name as @.
  const std::string file = ReadText(HiveFile());
  EXPECT_NE(file.find("\"ip\"=\"192.168.1.1\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"count\"=dword:0000000a"), std::string::npos) << file;
  EXPECT_NE(file.find("@=\"default value\""), std::string::npos) << file;
}

// A missing value reads as an empty string from ReadString but makes ReadInt and ReadBinary throw,
// and reading a value as another type throws too. DeleteValue matches names ignoring case and
// returns false once nothing is left to delete.
TEST_F(RegistryTest, MissingAndMistypedValues) {
  auto key = registry.Open(Hive::LocalMachine, kParams, true);
  ASSERT_TRUE(key);
  key->WriteString("text", "x");
  EXPECT_EQ(key->ReadString("missing"), "");
  EXPECT_FALSE(key->ValueExists("missing"));
  EXPECT_THROW(key->ReadInt("missing"), RegistryError);
  EXPECT_THROW(key->ReadBinary("missing"), RegistryError);
  EXPECT_THROW(key->ReadInt("text"), RegistryError);
  EXPECT_THROW(key->ReadBinary("text"), RegistryError);
  key->WriteInt("n", 1);
  EXPECT_THROW(key->ReadString("n"), RegistryError);
  EXPECT_TRUE(key->DeleteValue("TEXT"));
  EXPECT_FALSE(key->DeleteValue("text"));
}

// The key is created with one spelling and reopened with another. A later write under a
// differently cased value name replaces the value but keeps the stored name MacAddr. KeyExists
// tolerates leading, trailing and doubled backslashes, and hives stay apart: the key is absent
// under CurrentUser.
TEST_F(RegistryTest, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
  registry.Open(Hive::LocalMachine, "Software\\Orvek\\DeviceList", true)
      ->WriteString("MacAddr", "A");
  auto key = registry.Open(Hive::LocalMachine, "SOFTWARE\\ORVEK\\devicelist", false);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("MACADDR"), "A");
  key->WriteString("macaddr", "B");
  EXPECT_EQ(key->ValueNames(), std::vector<std::string>{"MacAddr"});
  EXPECT_EQ(key->ReadString("MacAddr"), "B");
  EXPECT_EQ(registry.SubKeys(Hive::LocalMachine, "software"), std::vector<std::string>{"Orvek"});
  EXPECT_TRUE(registry.KeyExists(Hive::LocalMachine, "\\software\\\\orvek\\"));
  EXPECT_FALSE(registry.KeyExists(Hive::CurrentUser, "software\\orvek"));
}

// Opens that fail without create must not create the hive file. A key made with create and holding
// no values must still be saved and seen by a fresh Registry.
TEST_F(RegistryTest, OpenWithoutCreateNeedsAnExistingKey) {
  EXPECT_FALSE(registry.Open(Hive::LocalMachine, "Missing", false));
  EXPECT_FALSE(registry.OpenReadOnly(Hive::LocalMachine, "Missing"));
  EXPECT_FALSE(std::filesystem::exists(HiveFile()));
  ASSERT_TRUE(registry.Open(Hive::LocalMachine, "Made\\Empty", true));
  Registry other(folder.Path());
  EXPECT_TRUE(other.KeyExists(Hive::LocalMachine, "made\\empty"));  // an empty key is kept
}

// A handle from OpenReadOnly throws on every write with a message naming the value, and the stored
// value stays 1.
TEST_F(RegistryTest, ReadOnlyHandlesRefuseWrites) {
  registry.Open(Hive::LocalMachine, "K", true)->WriteInt("v", 1);
  auto key = registry.OpenReadOnly(Hive::LocalMachine, "K");
  try {
    key->WriteInt("v", 2);
    FAIL() << "no error";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find("Failed to set data for 'v'"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(key->ReadInt("v"), 1);
}

// stale is opened before the deletion, and once the subtree is gone, writing through it throws
// rather than bringing the key back. Deleting a second time returns false, and deleting the empty
// path, the hive root, throws.
TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree) {
  registry.Open(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32", true)->WriteString("", "/x.so");
  registry.Open(Hive::ClassesRoot, "CLSID\\{X}\\ProgID", true);
  registry.Open(Hive::ClassesRoot, "CLSID\\{Y}", true);
  auto stale = registry.Open(Hive::ClassesRoot, "CLSID\\{X}\\ProgID", false);
  EXPECT_TRUE(registry.DeleteKey(Hive::ClassesRoot, "clsid\\{x}"));
  EXPECT_FALSE(registry.DeleteKey(Hive::ClassesRoot, "clsid\\{x}"));
  EXPECT_FALSE(registry.KeyExists(Hive::ClassesRoot, "CLSID\\{X}\\InprocServer32"));
  EXPECT_EQ(registry.SubKeys(Hive::ClassesRoot, "CLSID"), std::vector<std::string>{"{Y}"});
  EXPECT_THROW(stale->WriteString("", "x"), RegistryError);  // writes into a deleted key fail
  EXPECT_THROW(registry.DeleteKey(Hive::ClassesRoot, ""), RegistryError);
}

// An unchanged write and a create-open of an existing key must leave the hive file untouched, so
// its inode stays. A real change shows up as a new inode, meaning the file is replaced rather than
// edited in place.
TEST_F(RegistryTest, WritingAValueAsItStandsLeavesTheFileAlone) {
  registry.Open(Hive::LocalMachine, "Software\\Orvek", true)->WriteString("Path", "/opt");
  struct stat before {
  }, after{};
  ASSERT_EQ(::stat(HiveFile().c_str(), &before), 0);
  registry.Open(Hive::LocalMachine, "software\\orvek", true)->WriteString("Path", "/opt");
  registry.Open(Hive::LocalMachine, "Software\\Orvek", true);
  ASSERT_EQ(::stat(HiveFile().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  registry.Open(Hive::LocalMachine, "Software\\Orvek", true)->WriteString("Path", "/usr");
  ASSERT_EQ(::stat(HiveFile().c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(registry.OpenReadOnly(Hive::LocalMachine, "Software\\Orvek")->ReadString("Path"),
            "/usr");
}

// Both Registry objects hold handles on the same key, so each access must go back to the file. key
// sees the b written by other. Its own write of c must merge into the current file instead of an
// older copy.
TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeenAtOnce) {
  auto key = registry.Open(Hive::LocalMachine, "Shared", true);
  key->WriteString("a", "1");
  Registry other(folder.Path());
  other.Open(Hive::LocalMachine, "Shared", false)->WriteString("b", "2");
  EXPECT_EQ(key->ReadString("b"), "2");
  key->WriteString("c", "3");  // must not drop "b"
  EXPECT_EQ(other.OpenReadOnly(Hive::LocalMachine, "Shared")->ValueNames(),
            (std::vector<std::string>{"a", "b", "c"}));
}

// Two forked children each write 60 distinct names into one key. Ending with 120 names proves that
// no read-modify-write of one process discarded names written by the other.
TEST_F(RegistryTest, ConcurrentWritersInTwoProcessesLoseNothing) {
  registry.Open(Hive::LocalMachine, "Race", true);
  constexpr int kWrites = 60;
  std::vector<pid_t> children;
  for (const char* prefix : {"first", "second"}) {
    // Each child builds its own Registry and leaves through _exit, so the parent's test framework
    // state and destructors never run in the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
      Registry own(folder.Path());
      auto key = own.Open(Hive::LocalMachine, "Race", false);
      for (int i = 0; i < kWrites; ++i) key->WriteInt(std::string(prefix) + std::to_string(i), i);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(registry.OpenReadOnly(Hive::LocalMachine, "Race")->ValueNames().size(), 2u * kWrites);
}

// Four threads share the fixture's Registry and each writes 20 names. Ending with 80 means no
// update was lost between threads.
TEST_F(RegistryTest, ThreadsShareOneRegistry) {
  registry.Open(Hive::CurrentUser, "T", true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      auto key = registry.Open(Hive::CurrentUser, "T", false);
      for (int i = 0; i < 20; ++i)
        key->WriteInt("t" + std::to_string(t) + "_" + std::to_string(i), i);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(registry.OpenReadOnly(Hive::CurrentUser, "T")->ValueNames().size(), 80u);
}

// The hive file must be created readable and writable by its owner only.
TEST_F(RegistryTest, HiveFilesAreWrittenWithMode0600) {
  registry.Open(Hive::LocalMachine, "Secrets", true)->WriteString("NMK", "x");
  struct stat st {};
  ASSERT_EQ(::stat(HiveFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Neither a nor b exists yet, so the first create-open must make both levels, the last with mode
// 0700.
TEST_F(RegistryTest, FolderIsCreatedOnFirstWrite) {
  Registry nested(folder / "a/b");
  ASSERT_TRUE(nested.Open(Hive::Users, "x", true));
  struct stat st {};
  ASSERT_EQ(::stat((folder / "a/b").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The hive has a malformed dword on its fifth line. Any access to that hive must throw, naming the
// file and the line. Writes, deletes and imports must all fail without replacing the damaged text.
TEST_F(RegistryTest, DamagedHiveIsReportedAndNeverOverwritten) {
  const std::string damaged =
      "Windows Registry Editor Version "
      "5.00\n\n[HKEY_LOCAL_MACHINE\\K]\n\"ok\"=\"1\"\n\"bad\"=dword:zz\n";
  WriteText(HiveFile(), damaged);
  try {
    registry.KeyExists(Hive::LocalMachine, "K");
    FAIL() << "no error";
  } catch (const RegistryError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(HiveFile().string()), std::string::npos) << message;
    EXPECT_NE(message.find("line 5"), std::string::npos) << message;
  }
  EXPECT_THROW(registry.Open(Hive::LocalMachine, "New", true), RegistryError);
  EXPECT_THROW(registry.DeleteKey(Hive::LocalMachine, "K"), RegistryError);
  EXPECT_THROW(registry.ImportText("REGEDIT4\n[HKEY_LOCAL_MACHINE\\X]\n", "import"), RegistryError);
  EXPECT_EQ(ReadText(HiveFile()), damaged);
  // Other hives keep working.
  registry.Open(Hive::CurrentUser, "K", true)->WriteInt("v", 1);
  EXPECT_EQ(registry.OpenReadOnly(Hive::CurrentUser, "K")->ReadInt("v"), 1);
}

// A section for HKEY_LOCAL_MACHINE inside the HKEY_USERS file counts as damage.
TEST_F(RegistryTest, HiveFileWithAnotherHivesKeyIsDamaged) {
  WriteText(HiveFile("HKEY_USERS"), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n");
  EXPECT_THROW(registry.KeyExists(Hive::Users, "K"), RegistryError);
}

// A half-written temporary file named like the hive's must be ignored by reads and must not block
// the next write.
TEST_F(RegistryTest, StrayTemporaryFileFromACrashIsHarmless) {
  registry.Open(Hive::LocalMachine, "K", true)->WriteString("v", "old");
  WriteText(folder / ".HKEY_LOCAL_MACHINE.reg.tmp.Ab12Cd",
            "Windows Registry Editor Version 5.00\n[HKEY_LOC");
  EXPECT_EQ(registry.OpenReadOnly(Hive::LocalMachine, "K")->ReadString("v"), "old");
  registry.Open(Hive::LocalMachine, "K", false)->WriteString("v", "new");
  EXPECT_EQ(Registry(folder.Path()).OpenReadOnly(Hive::LocalMachine, "K")->ReadString("v"), "new");
}

// Each round kills a child that rewrites the hive nonstop, at a later moment each time: 20 ms,
// then 27, 34, 41 and 48 ms. A fresh reader must still parse the hive and find a non-negative
// counter, so no killed write may leave a partial hive in place.
TEST_F(RegistryTest, ProcessKilledWhileWritingLeavesAReadableHive) {
  registry.Open(Hive::LocalMachine, "K", true)->WriteInt("n", 0);
  for (int round = 0; round < 5; ++round) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      Registry own(folder.Path());
      auto key = own.Open(Hive::LocalMachine, "K", false);
      // The loop never ends, so the child only stops when killed. The 50 padding values of 200
      // bytes make each rewrite big enough to be caught midway.
      for (int i = 1;; ++i) {
        key->WriteInt("n", i);
        key->WriteString("padding" + std::to_string(i % 50), std::string(200, 'x'));
      }
    }
    ::usleep(20000 + round * 7000);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    Registry reader(folder.Path());
    auto key = reader.OpenReadOnly(Hive::LocalMachine, "K");
    ASSERT_TRUE(key);
    EXPECT_GE(key->ReadInt("n"), 0);
  }
  // A copy of the hive the killed writers left behind goes at the next write.
  registry.Open(Hive::LocalMachine, "K", false)->WriteInt("n", -1);
  // The write above must have removed every temporary file the killed children left, so no name
  // containing .tmp. may remain.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
  }
}

// With the hive at 0644 and the folder at 0555, an unprivileged reader can read but cannot create
// files beside the hive. Every open for writing, even of an existing key, must return null and
// DeleteKey must throw, while reads still work. Distinct return codes show which check failed.
TEST_F(RegistryTest, UnwritableFolderMakesOpenForWritingFail) {
  registry.Open(Hive::LocalMachine, "K", true)->WriteString("v", "kept");
  ::chmod(HiveFile().c_str(), 0644);
  ::chmod(folder.Path().c_str(), 0555);
  // The helper drops root to an ordinary user, since root writes into read-only folders and would
  // let the opens succeed.
  const int status = InUnprivilegedChild([&] {
    Registry other(folder.Path());
    if (other.Open(Hive::LocalMachine, "K", false)) return 3;
    if (other.Open(Hive::LocalMachine, "New", true)) return 4;
    auto key = other.OpenReadOnly(Hive::LocalMachine, "K");
    if (!key || key->ReadString("v") != "kept") return 5;
    try {
      other.DeleteKey(Hive::LocalMachine, "K");
      return 6;
    } catch (const RegistryError&) {
    }
    return 0;
  });
  ::chmod(folder.Path().c_str(), 0700);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(registry.KeyExists(Hive::LocalMachine, "K"));
}

// Export writes the key and its subkeys in regedit 5.00 form with CRLF lines, escaping quotes and
// backslashes in strings. After the key is deleted, importing the exported file must rebuild it so
// exactly that exporting again yields identical text.
TEST_F(RegistryTest, ExportAndImportRoundTrip) {
  const std::string base =
      "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\{G}";
  {
    auto key = registry.Open(Hive::LocalMachine, base, true);
    key->WriteInt("EnableDHCP", 0);
    key->WriteMultiString("IPAddress", {"192.168.1.5"});
    key->WriteString("NameServer", "8.8.8.8 \"q\" \\ end\\");
    EXPECT_THROW(key->WriteString("Multi\nLine", "x"), RegistryError);  // no line for it
    key->WriteString("", "default");
    key->WriteBinary("Blob", std::vector<std::uint8_t>(100, 0xAB));
    registry.Open(Hive::LocalMachine, base + "\\Sub", true)->WriteExpandString("E", "%TEMP%");
  }
  const auto file = folder / "{G}";
  registry.ExportKey(Hive::LocalMachine, base, file);
  const std::string exported = ReadText(file);
  EXPECT_TRUE(exported.starts_with(
      "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SYSTEM\\"));
  EXPECT_NE(exported.find("\"NameServer\"=\"8.8.8.8 \\\"q\\\" \\\\ end\\\\\"\r\n"),
            std::string::npos)
      << exported;

  ASSERT_TRUE(registry.DeleteKey(Hive::LocalMachine, base));
  registry.ImportFile(file);
  EXPECT_EQ(registry.ExportText(Hive::LocalMachine, base), exported);
  EXPECT_EQ(registry.OpenReadOnly(Hive::LocalMachine, base + "\\sub")->ReadString("E"), "%TEMP%");
  // Exporting a key that does not exist throws.
  EXPECT_THROW(registry.ExportKey(Hive::LocalMachine, "No\\Such", folder / "x.reg"), RegistryError);
}

// The import must accept several regedit features: the REGEDIT4 header behind a UTF-8 byte order
// mark, comments, spaces around "=", and hex data continued onto the next line by a trailing
// backslash. It must also take hex(2) data read back as text, the short hive name HKCU, "=-"
// deleting a value and a [-...] section deleting a key. dword:FFFFFFFF reads back through ReadInt
// as -1.
TEST_F(RegistryTest, ImportsRegeditFilesWrittenElsewhere) {
  const std::string text =
      "\xEF\xBB\xBFREGEDIT4\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Control Panel\\International\\Geo]\r\n"
      "\"Nation\"=\"29\"\r\n"
      "\"Bytes\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "\"Wide\"=hex(2):25,00,41,00,25,00,00,00\r\n"
      "\"Dw\" = dword:FFFFFFFF\r\n"
      "\"Gone\"=-\r\n"
      "[HKCU\\Other]\r\n"
      "[-HKEY_CURRENT_USER\\Other]\r\n";
  // Gone exists before the import so that its "=-" line has something to delete.
  registry.Open(Hive::CurrentUser, "Control Panel\\International\\Geo", true)
      ->WriteString("Gone", "x");
  registry.ImportText(text, "geo.reg");
  auto key = registry.OpenReadOnly(Hive::CurrentUser, "control panel\\international\\geo");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString("Nation"), "29");
  EXPECT_EQ(key->ReadBinary("Bytes"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(key->ReadString("Wide"), "%A%");
  EXPECT_EQ(key->ReadInt("Dw"), -1);
  EXPECT_FALSE(key->ValueExists("Gone"));
  EXPECT_FALSE(registry.KeyExists(Hive::CurrentUser, "Other"));
}

TEST_F(RegistryTest, BadImportChangesNothing) {
  const struct {
    std::string text;
    std::string where;
  } cases[] = {
      {"hello\n", "line 1"},
      {"REGEDIT4\n\"v\"=\"outside\"\n", "line 2"},
      {"REGEDIT4\n[HKEY_NOWHERE\\x]\n", "line 2"},
      {"REGEDIT4\n[HKLM\\A]\n\"v\"=\"1\"\n\"w\"=\"unterminated\n", "line 4"},
      {"REGEDIT4\n[HKLM\\A]\n\"v\"=hex:1,2\n", "line 3"},
      {"REGEDIT4\n[HKLM\\A]\n\"v\"=dword:123456789\n", "line 3"},
      {"REGEDIT4\n[HKLM\\A\n", "line 2"},
  };
  for (const auto& c : cases) {
    try {
      registry.ImportText(c.text, "bad.reg");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const RegistryError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.reg, " + c.where), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(registry.KeyExists(Hive::LocalMachine, "A"));
}

namespace {

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// DeepPath(3) gives k\k\k: levels copies of name joined by single backslashes.
std::string DeepPath(size_t levels, const std::string& name = "k") {
  std::string path = name;
  for (size_t i = 1; i < levels; ++i) path += "\\" + name;
  return path;
}

struct KeyBoundCase {
  const char* label;
  std::string path;
  const char* error;  // nullptr: accepted
};

// Lets the framework print a case by its label instead of a path that may be hundreds of thousands
// of characters long.
void PrintTo(const KeyBoundCase& c, std::ostream* out) { *out << c.label; }

class RegistryKeyBounds : public RegistryTest, public testing::WithParamInterface<KeyBoundCase> {};

}  // namespace

// Every level of a key repeats the full path in the hive file, and the tree is walked by depth,
// so deep or long paths are refused where they come in.
TEST_P(RegistryKeyBounds, ImportAndOpenRefuseKeysBeyondTheBounds) {
  const KeyBoundCase& c = GetParam();
  const std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\" + c.path + "]\n\"v\"=\"1\"\n";
  if (!c.error) {
    registry.ImportText(text, "deep.reg");
    EXPECT_EQ(Registry(folder.Path()).OpenReadOnly(Hive::LocalMachine, c.path)->ReadString("v"),
              "1");
    // Even a 512-level key must keep the hive under a million bytes.
    EXPECT_LT(std::filesystem::file_size(HiveFile()), 1'000'000u);
    return;
  }
  try {
    registry.ImportText(text, "deep.reg");
    ADD_FAILURE() << "accepted";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find("deep.reg, line 3: " + std::string(c.error)),
              std::string::npos)
        << e.what();
  }
  // Open with create must enforce the same bounds, and since the import failed too, no hive file
  // may exist.
  EXPECT_THROW(registry.Open(Hive::LocalMachine, c.path, true), RegistryError);
  EXPECT_FALSE(std::filesystem::exists(HiveFile()));
}

// Depth 512 passes and 513 fails. Names are bounded in characters, not bytes: 255 "Ж" (510 bytes)
// pass and 256 fail. DeepPath(5, 204 n) is 5*204 + 4 backslashes = 1024 characters and passes, and
// one more n makes 1025 and fails.
INSTANTIATE_TEST_SUITE_P(
    RegistryTest, RegistryKeyBounds,
    testing::Values(
        KeyBoundCase{"depth512", DeepPath(512), nullptr},
        KeyBoundCase{"depth513", DeepPath(513), "Key path deeper than 512 levels"},
        KeyBoundCase{"depth50000", DeepPath(50'000), "Key path deeper than 512 levels"},
        KeyBoundCase{"depth300000", DeepPath(300'000), "Key path deeper than 512 levels"},
        KeyBoundCase{"name255", DeepPath(4, std::string(255, 'n')), nullptr},
        KeyBoundCase{"name256", "a\\" + std::string(256, 'n'),
                     "Key name longer than 255 characters"},
        KeyBoundCase{"cyrillicName255", DeepPath(4, Repeat("Ж", 255)), nullptr},
        KeyBoundCase{"cyrillicName256", Repeat("Ж", 256), "Key name longer than 255 characters"},
        KeyBoundCase{"path1024", DeepPath(5, std::string(204, 'n')), nullptr},
        KeyBoundCase{"path1025", DeepPath(5, std::string(204, 'n')) + "n",
                     "Key path longer than 1024 characters"}),
    [](const auto& info) { return std::string(info.param.label); });

// ParseHiveName ignores case, accepts short forms such as HKU and yields nothing for
// HKEY_CURRENT_CONFIG. FolderFromEnvironment and DefaultRegistry both follow the variable set in
// SetUp.
TEST_F(RegistryTest, HiveNames) {
  EXPECT_EQ(HiveName(Hive::ClassesRoot), "HKEY_CLASSES_ROOT");
  EXPECT_EQ(ParseHiveName("hkey_local_machine"), Hive::LocalMachine);
  EXPECT_EQ(ParseHiveName("HKU"), Hive::Users);
  EXPECT_FALSE(ParseHiveName("HKEY_CURRENT_CONFIG"));
  EXPECT_EQ(Registry::FolderFromEnvironment(), folder.Path());
  EXPECT_EQ(DefaultRegistry().Folder(), folder.Path());
}

namespace {

// A hive another user may not read (as after a run as root) holds no value for this user; a
// damaged hive this user can read is still reported.
struct UnreadableCase {
  const char* name;
  // Modes put on the temporary folder and the hive before the unprivileged reader runs.
  mode_t folderMode, hiveMode;
  const char* hiveText;  // nullptr: a valid hive with a value
  int expected;          // exit status of the unprivileged reader
};

class UnreadableHive : public RegistryTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Reader exit codes: 0 when the hive behaved as holding nothing and 7 when a RegistryError
// surfaced. Codes 1 to 4 show which check still found the key.
constexpr int kNoValue = 0, kDamaged = 7;

TEST_P(UnreadableHive, ReadsAsNoStoredValue) {
  // Only root can make a hive that belongs to a user other than the reader.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a hive of another user";
  const UnreadableCase& c = GetParam();
  registry.Open(Hive::LocalMachine, kParams + std::string("\\R5301VL"), true)
      ->WriteString("ip", "192.168.1.5");
  // When given, damaged text replaces the valid hive just written.
  if (c.hiveText) WriteText(HiveFile(), c.hiveText);
  const std::string before = ReadText(HiveFile());
  ::chmod(HiveFile().c_str(), c.hiveMode);
  ::chmod(folder.Path().c_str(), c.folderMode);
  const int status = InUnprivilegedChild([&] {
    Registry other(folder.Path());
    try {
      if (other.KeyExists(Hive::LocalMachine, kParams)) return 1;
      if (other.OpenReadOnly(Hive::LocalMachine, kParams)) return 2;
      if (!other.SubKeys(Hive::LocalMachine, kParams).empty()) return 3;
      if (other.Open(Hive::LocalMachine, kParams, false)) return 4;
    } catch (const RegistryError&) {
      return kDamaged;
    }
    // Writing never puts an empty hive over one that could not be read.
    try {
      // This write may throw or return no key. Either way the hive must stay byte for byte as it
      // was, which the comparison below checks.
      if (auto key = other.Open(Hive::LocalMachine, "New", true)) key->WriteString("v", "x");
    } catch (const RegistryError&) {
    }
    return kNoValue;
  });
  ::chmod(folder.Path().c_str(), 0700);
  ::chmod(HiveFile().c_str(), 0600);
  EXPECT_EQ(status, c.expected);
  EXPECT_EQ(ReadText(HiveFile()), before);
}

// In the first three cases the hive cannot be read at all: the folder is root's at 0700, or the
// hive is 0000 or write-only. These must read as an empty hive. A readable but damaged hive must
// still be reported.
INSTANTIATE_TEST_SUITE_P(
    Registry, UnreadableHive,
    ::testing::Values(UnreadableCase{"FolderOfRoot", 0700, 0600, nullptr, kNoValue},
                      UnreadableCase{"HiveMode000", 0755, 0000, nullptr, kNoValue},
                      UnreadableCase{"HiveWritableButNotReadable", 0777, 0222, nullptr, kNoValue},
                      UnreadableCase{"DamagedReadableHive", 0755, 0644, "not a registry file [[[\n",
                                     kDamaged}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
