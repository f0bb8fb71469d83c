#include "WriteLog.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <sys/stat.h>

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
  EXPECT_EQ(Log(),
            "<11.12.2026 16:30:05>  first\r\n<11.12.2026 16:30:05>  second<11.12.2026 16:30:05>  raw"
            "\r\n<11.12.2026 16:30:05>  third");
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
  s.ChannelPassword = "ab";
  s.NewDevicePassword = "x9108y";
  s.SipPassword = "sip-secret";
  s.WanPppoe.Password = "pppoe-pw";
  s.WanVpn.Password = "vpn-pw";
  s.Wan8021xLogin.Password = "dot1x-pw";
  s.WlanKey = "wlan-key";
  s.Nmk = "HomePlugAV-nmk";
  s.DakList.push_back(std::make_unique<TDAK>(TDAK{"DAKKEY-1", true}));
  const struct { std::string in, out; } cases[] = {
      {"pw ab and ab", "pw  and "},
      {"aabb", ""},                         // a secret re-formed by a cut goes too
      {"new x9108y", "new "},               // the model code does not shield a secret
      {"model 9108", "model SLV"},
      {"a\x1b" "7b", ""},                   // a save-cursor pair inside a secret
      {"keep \x1b[0m", "keep \x1b[0m"},     // other escape sequences stay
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
  EXPECT_EQ(Log(), "<11.12.2026 16:30:05>  ends with <11.12.2026 16:30:05>  se\r\n<11.12.2026 16:30:05>  next");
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
