#include "Ordana/engine/WriteLog.h"

#include "tests/Ordana/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

class WriteLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Russian));
    env.MakeSetup();
  }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
  std::string Log() const { return ReadText(env.program.Path() / "LOG.TXT"); }

  EngineFixture env;
};

TEST_F(WriteLogTest, FramesEntriesAndContinuesRawOutput) {
  WriteLog("first");
  WriteLogLine("second");
  WriteLogRaw("raw");
  WriteLog("third");
  EXPECT_EQ(
      Log(),
      "<11.12.2026 16:30:05>  first\r\n<11.12.2026 16:30:05>  second<11.12.2026 16:30:05>  raw"
      "\r\n<11.12.2026 16:30:05>  third");
}

// Read in a terminal, the log must not run the device's codes (window titles, screen clears,
// BEL, BS): control bytes other than tab and line ends are written escaped, in normal and raw
// entries, even when a code is cut over two raw chunks. Save-cursor pairs still go.
struct ControlCase {
  const char* name;
  std::vector<std::string> chunks;  // raw chunks; one normal entry when there is only one
  std::string written;              // what follows the time stamp
};

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class WriteLogControls : public WriteLogTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(WriteLogControls, AreWrittenEscaped) {
  const ControlCase& c = GetParam();
  if (c.chunks.size() == 1) {
    WriteLog(QString::fromStdString(c.chunks[0]));
  } else {
    for (const auto& chunk : c.chunks) WriteLogRaw(QString::fromStdString(chunk));
    WriteLog("end");
  }
  const std::string log = Log();
  EXPECT_NE(log.find(c.written), std::string::npos) << log;
  EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return (byte < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') || byte == 0x7f;
  })) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WriteLogControls,
    ::testing::Values(
        ControlCase{"WindowTitleAndBell", {"\x1b]0;owned\x07ok"}, "\\x1b]0;owned\\x07ok"},
        ControlCase{"BackspaceDelAndNul", {std::string("a\x08\x7f\0b", 5)}, "a\\x08\\x7f\\x00b"},
        ControlCase{"TabAndLineEndsStay", {"a\tb\r\nc"}, "a\tb\r\nc"},
        ControlCase{"SaveCursorPairGoes",
                    {"a\x1b"
                     "7b\x1b[2J"},
                    "ab\\x1b[2J"},
        ControlCase{"C1ControlInUtf8",
                    {"a\xc2\x9b"
                     "2Jb"},
                    "a\\xc2\\x9b2Jb"},
        ControlCase{"RawCodeSplitOverChunks", {"ab\x1b", "[2Jcd"}, "\\x1b[2Jcd"}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

// A device's reply may carry text from elsewhere (names from the air): logged, no byte of it acts
// on a terminal and none of its line breaks starts a line of the log's own.
TEST(ReplyLogText, EscapesControlBytesAndIndentsEveryLineOfTheReply) {
  const std::pair<std::string, std::string> cases[] = {
      {"Survey\r\n1   Evil\x1b[2J\x07\tNet\r\n<01.01.2027 00:00:00>  Forged\r\n",
       "Survey\r\n  1   Evil\\x1b[2J\\x07\tNet\r\n  <01.01.2027 00:00:00>  Forged\r\n"},
      {"a\nb\rc\n\rd", "a\r\n  b\r\n  c\r\n  d"},
      {"\r\n\r\nx", "\r\n  \r\n  x"},
      {"csi\xc2\x9b del\x7f", "csi\\xc2\\x9b del\\x7f"},
      {"Привет", "Привет"},
      {"", ""},
  };
  for (const auto& [reply, logged] : cases) EXPECT_EQ(ReplyLogText(reply), logged) << reply;
}

TEST_F(WriteLogTest, CreatesTheLogForTheOwnerOnly) {
  WriteLog("x");
  struct stat info {};
  ASSERT_EQ(::stat((env.program.Path() / "LOG.TXT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CleanLogText, CutsEverySecretBeforeOtherReplacements) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  s.ChannelPassword = "abcd";
  s.NewDevicePassword = "x9108y";
  s.SipPassword = "sip-secret";
  s.WanPppoe.Password = "pppoe-pw";
  s.WanVpn.Password = "vpn-pw";
  s.Wan8021xLogin.Password = "dot1x-pw";
  s.WlanKey = "wlan-key";
  s.Nmk = "HomePlugAV-nmk";
  s.DakList.push_back(std::make_unique<TDAK>(TDAK{"DAKKEY-1", true}));
  const struct {
    std::string in, out;
  } cases[] = {
      {"pw abcd and abcd", "pw  and "},
      {"aabcdbcd", ""},        // a secret re-formed by a cut goes too
      {"new x9108y", "new "},  // the model code does not shield a secret
      {"model 9108", "model SLV"},
      {"a\x1b"
       "7bcd",
       ""},                               // a save-cursor pair inside a secret
      {"keep \x1b[0m", "keep \\x1b[0m"},  // other escape sequences are written escaped
      {"sip-secret pppoe-pw vpn-pw dot1x-pw wlan-key HomePlugAV-nmk DAKKEY-1", "      "},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanLogText(c.in), c.out) << c.in;
}

TEST(CleanLogText, LongerSecretIsCutWhole) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  s.ChannelPassword = "abc";
  s.WlanKey = "abcdef";
  EXPECT_EQ(CleanLogText("<abcdef>"), "<>");
}

// A secret of fewer than four characters is cut only where it stands as a word of its own:
// cut everywhere, a one-character password would take that letter out of every line.
TEST(CleanLogText, ShortSecretIsCutOnlyAsAWordOfItsOwn) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  const struct {
    std::string secret, in, out;
  } cases[] = {
      {"a", "sys password a", "sys password "},
      {"a", "Password: a\r\nload data.bin", "Password: \r\nload data.bin"},
      {"a", "a", ""},
      {"a", "wan adsl status", "wan adsl status"},
      {"12", "24\r12\r8\r", "24\r\r8\r"},
      {"12", "pass=12;user=x12", "pass=;user=x12"},
      {"x", "Привет x мир", "Привет  мир"},  // non-ASCII letters make words too
      {"x", "Приветx мир", "Приветx мир"},
      {"!", "Error! ! done", "Error!  done"},
      {"ab", "ab ab", " "},  // every occurrence
      {"abc", "abcabc", "abcabc"},
      {"abcd", "xabcdx", "xx"},  // four characters: cut wherever it stands
  };
  for (const auto& c : cases) {
    s.ChannelPassword = c.secret;
    EXPECT_EQ(CleanLogText(c.in), c.out) << c.secret << " in " << c.in;
  }
}

TEST(CleanLogText, CutsTheCurrentDevicePasswordOnlyWithADevice) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  FakeDevice device;
  s.DeviceFacts = &device;
  s.ChannelPassword = "chan";
  EXPECT_EQ(CleanLogText("chan devpass"), " devpass");
  s.CurrentDevice = device.Dev();
  EXPECT_EQ(CleanLogText("chan devpass"), " ");
}

TEST(CleanLogText, EmptyPasswordsCutNothing) {
  EngineFixture env;
  env.MakeSetup();
  EXPECT_EQ(CleanLogText("nothing to cut"), "nothing to cut");
}

TEST_F(WriteLogTest, SecretSplitAcrossRawChunksIsCut) {
  env.state->ChannelPassword = "topsecret";
  WriteLogRaw("login: user pass top");
  WriteLogRaw("sec");
  WriteLogRaw("ret done t");
  WriteLogRaw("x");
  const std::string log = Log();
  EXPECT_EQ(log.find("top"), std::string::npos) << log;
  EXPECT_EQ(log.find("secret"), std::string::npos) << log;
  EXPECT_NE(log.find("login: user pass "), std::string::npos) << log;
  EXPECT_NE(log.find(" done <11.12.2026 16:30:05>  tx"), std::string::npos) << log;
}

TEST_F(WriteLogTest, HeldRawTailIsWrittenBeforeTheNextEntry) {
  env.state->ChannelPassword = "secret";
  WriteLogRaw("ends with se");
  WriteLog("next");
  EXPECT_EQ(
      Log(),
      "<11.12.2026 16:30:05>  ends with <11.12.2026 16:30:05>  se\r\n<11.12.2026 16:30:05>  next");
}

// The console text of the log: the raw entries joined, without their time stamps.
std::string JoinedConsoleText(std::string log) {
  const std::string stamp = "<11.12.2026 16:30:05>  ";
  for (auto pos = log.find(stamp); pos != std::string::npos; pos = log.find(stamp, pos))
    log.erase(pos, stamp.size());
  return log;
}

struct SplitSecretCase {
  const char* name;
  std::string secret;
  std::vector<std::string> chunks;
  std::string console;
};

void PrintTo(const SplitSecretCase& c, std::ostream* os) { *os << c.name; }

class RawChunksTest : public WriteLogTest, public ::testing::WithParamInterface<SplitSecretCase> {};

TEST_P(RawChunksTest, SecretNeverReachesTheLog) {
  const auto& c = GetParam();
  env.state->ChannelPassword = c.secret;
  for (const auto& chunk : c.chunks) WriteLogRaw(QString::fromStdString(chunk));
  WriteLog("next");
  EXPECT_EQ(JoinedConsoleText(Log()), c.console + "\r\nnext");
}

INSTANTIATE_TEST_SUITE_P(
    SplitPoints, RawChunksTest,
    ::testing::Values(
        SplitSecretCase{"InsideASaveCursorPair", "pass", {"login pa\x1b", "7ss ok"}, "login  ok"},
        SplitSecretCase{"CutReformsASecret", "s3cr3t", {"key s3cs3", "cr3tr3t end"}, "key  end"},
        SplitSecretCase{"AfterTheModelCode", "ab9108cd", {"x ab9108", "cd 9108"}, "x  SLV"},
        SplitSecretCase{"InsideTheModelCode", "secret", {"model 91", "08 ok"}, "model SLV ok"},
        // A short secret at the end of a chunk waits for the next to show whether its word
        // goes on.
        SplitSecretCase{"ShortSecretEndsItsWord",
                        "a",
                        {"Password: ", "a", "\r\nload", " data"},
                        "Password: \r\nload data"},
        SplitSecretCase{
            "ShortSecretStartsALongerWord", "a", {"Password: a", "bc ok"}, "Password: abc ok"},
        SplitSecretCase{"ShortSecretSplit", "12", {"24\r1", "2\r8"}, "24\r\r8"},
        SplitSecretCase{"ShortSecretAtTheEndOfTheOutput", "12", {"pin 12"}, "pin "}),
    [](const auto& info) { return std::string(info.param.name); });

// Random chunkings of console texts built from pieces of the secrets, save-cursor pairs and the
// model code: whatever the split, the joined console text of the log holds none of them.
TEST_F(WriteLogTest, NoChunkingLetsASecretThrough) {
  const std::vector<std::string> secrets = {"pass", "s3cr3t", "ab9108cd", "aaab"};
  env.state->ChannelPassword = secrets[0];
  env.state->NewDevicePassword = secrets[1];
  env.state->WlanKey = secrets[2];
  env.state->Nmk = secrets[3];
  std::mt19937 random(20261211);  // fixed, so a failure repeats
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (std::size_t pieces = 1 + below(12); pieces > 0; --pieces) {
      const std::string& secret = secrets[below(secrets.size())];
      switch (below(5)) {
        case 0:
          text += secret;
          break;
        case 1:
          text += secret.substr(0, below(secret.size()));
          break;
        case 2:
          text += secret.substr(below(secret.size()));
          break;
        case 3:
          text +=
              "\x1b"
              "7";
          break;
        default:
          text += " 9108x\x1b"[below(7)];
      }
    }
    std::vector<std::string> chunks;
    for (std::size_t from = 0; from < text.size();) {
      const std::size_t length = 1 + below(std::min<std::size_t>(text.size() - from, 6));
      chunks.push_back(text.substr(from, length));
      from += length;
    }
    for (const auto& chunk : chunks) WriteLogRaw(QString::fromStdString(chunk));
    WriteLog("end");
    const std::string console = JoinedConsoleText(Log());
    std::string shown;
    for (const auto& chunk : chunks) shown += "[" + chunk + "]";
    for (const auto& hidden : {secrets[0], secrets[1], secrets[2], secrets[3], std::string("9108"),
                               std::string("\x1b"
                                           "7")})
      ASSERT_EQ(console.find(hidden), std::string::npos)
          << "round " << round << ": " << shown << " -> " << console;
    std::filesystem::remove(env.program.Path() / "LOG.TXT");
  }
}

TEST(WriteLog, NeverThrows) {
  EngineFixture env;
  WriteLog("no state yet");  // no wizard state: dropped
  TSetup& s = env.MakeSetup();
  s.ProgramDir = "/nonexistent-folder/";
  EXPECT_NO_THROW(WriteLog("lost"));
  EXPECT_NO_THROW(WriteLogRaw("lost"));
}

}  // namespace

namespace reference {

// The cut as it was first written: every occurrence of each secret erased again and again,
// longest secret first, then the save-cursor pairs, all repeated until nothing changes. Clear
// but quadratic; the log's one-pass cut must give the same text.
bool IsWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || byte >= 0x80;
}

void EraseAll(std::string& text, const std::string& pattern) {
  if (pattern.empty()) return;
  for (auto pos = text.find(pattern); pos != std::string::npos; pos = text.find(pattern))
    text.erase(pos, pattern.size());
}

void EraseWords(std::string& text, const std::string& pattern) {
  if (pattern.empty()) return;
  for (bool erased = true; erased;) {
    erased = false;
    for (auto pos = text.find(pattern); pos != std::string::npos;
         pos = text.find(pattern, pos + 1)) {
      const std::size_t end = pos + pattern.size();
      const bool before = pos == 0 || !IsWordByte(text[pos - 1]);
      const bool after = end >= text.size() || !IsWordByte(text[end]);
      if (before && after) {
        text.erase(pos, pattern.size());
        erased = true;
        break;
      }
    }
  }
}

std::string Cut(std::string text, std::vector<std::string> secrets) {
  std::stable_sort(secrets.begin(), secrets.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (std::string before; before != text;) {
    before = text;
    for (const auto& secret : secrets) {
      if (secret.size() < 4)
        EraseWords(text, secret);
      else
        EraseAll(text, secret);
    }
    EraseAll(text,
             "\x1b"
             "7");
  }
  return text;
}

}  // namespace reference

struct CutCase {
  const char* name;
  std::vector<std::string> secrets;
  std::string in, out;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class SecretCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(SecretCutTest, CutsAsTheRepeatedEraseDid) {
  const CutCase& c = GetParam();
  EXPECT_EQ(reference::Cut(c.in, c.secrets), c.out);
  EXPECT_EQ(CleanLogText(c.in, c.secrets), c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecretCutTest,
    ::testing::Values(
        CutCase{"OverlappingSecrets", {"abcdef", "defghi"}, "<abcdefghi>", "<ghi>"},
        CutCase{"LongerStartsInsideShorter", {"xabc", "abcdefg"}, "1xabcdefg2", "1x2"},
        CutCase{"ChainOfLongerOnes", {"wxyz", "xyzab", "yzabcd"}, "-wxyzabcd-", "-wx-"},
        CutCase{"SecretInsideALongerOne", {"pass", "mypassword"}, "a mypassword b pass", "a  b "},
        CutCase{"ReformedByACut", {"s3cr3t"}, "key s3cs3cr3tr3t end", "key  end"},
        CutCase{"ReformedTwiceNested", {"abcd"}, "aaabcdbcdbcd!", "!"},
        CutCase{"JoinedBySaveCursorPair",
                {"pass"},
                "login pa\x1b"
                "7ss ok",
                "login  ok"},
        CutCase{"PairJoinedByACut",
                {"hidden"},
                "x\x1bhidden"
                "7y",
                "xy"},
        CutCase{"PairsNested",
                {"word"},
                "<\x1b\x1b"
                "77>",
                "<>"},
        CutCase{"ShortSecretAsWords", {"12"}, "pass=12;user=x12 12", "pass=;user=x12 "},
        CutCase{"ShortSecretMadeAWordByACut", {"ab", "SECRET1"}, "abSECRET1 x", " x"},
        CutCase{"ShortSecretStaysInsideAWord", {"ab", "SECRET1"}, "abSECRET1x", "abx"},
        CutCase{"ShortInsideLongSecret", {"cd", "abcdef"}, "abcdef cd", " "},
        CutCase{"EmptySecretIgnored", {"", "key1"}, "a key1 b", "a  b"},
        CutCase{"NothingToCut", {"secret"}, "plain text", "plain text"}),
    [](const auto& info) { return std::string(info.param.name); });

// Random texts over a few letters, dense with partial and joined secrets: the one-pass cut and
// the repeated erase agree, and what is left holds no long secret and no save-cursor pair.
TEST(SecretCut, AgreesWithTheRepeatedEraseOnDenseText) {
  std::mt19937 random(20261214);
  const std::string letters =
      "abc \x1b"
      "7";
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> secrets;
    const int count = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i) {
      std::string secret;
      const std::size_t length = 1 + random() % 6;
      while (secret.size() < length) secret += "abc"[random() % 3];
      // Equal lengths would make the order of the state's fields matter.
      if (std::none_of(secrets.begin(), secrets.end(),
                       [&](const auto& s) { return s.size() == secret.size(); }))
        secrets.push_back(secret);
    }
    std::string text;
    const std::size_t length = random() % 40;
    while (text.size() < length) text += letters[random() % letters.size()];
    const std::string expected = reference::Cut(text, secrets);
    bool escaped = false;
    for (char c : expected) escaped = escaped || c == '\x1b';
    if (escaped) continue;  // a lone ESC is written escaped, which the reference does not do
    ASSERT_EQ(CleanLogText(text, secrets), expected) << "text \"" << text << "\" round " << round;
  }
}
