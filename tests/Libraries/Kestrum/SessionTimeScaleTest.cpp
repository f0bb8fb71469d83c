// The session object's own pauses on the server's time scale: Kestrum.ini beside Kestrum.so
// shortens them; without it they are as long as written. Sessions are created by programmatic
// identifier from a copy of the server registered in a folder of its own, against the simulated
// device on loopback.

#include "tests/Libraries/Kestrum/KestrumTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

using namespace kestrum;
using platform::com::Bstr;
using platform::com::ComPtr;
using Clock = std::chrono::steady_clock;

namespace {

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// When the first journal entry holding `text` came, in milliseconds of the journal.
long long ArrivalOf(const devsim::Journal& journal, const std::string& text) {
  for (const devsim::JournalEntry& entry : journal.Entries())
    if (entry.bytes.find(text) != std::string::npos) return entry.at.count();
  ADD_FAILURE() << "the device never received \"" << text << "\"";
  return 0;
}

// A session of a server copy registered in a folder of its own, so that its settings file
// (`Case::settings`, Kestrum.ini; nullptr: none) touches no other test, aimed at a simulated device
// that greets as the case's device section says.
template <typename Case>
class KestrumSessionOnDevice : public ::testing::TestWithParam<Case> {
 protected:
  virtual std::string DeviceSection() const = 0;

  void SetUp() override {
    const std::filesystem::path server = scope.folder / "Kestrum.so";
    std::filesystem::copy_file(build_paths::kKestrum, server);
    if (const char* settings = this->GetParam().settings)
      WriteText(scope.folder / "Kestrum.ini", settings);
    ASSERT_EQ(kestrum_test::RunRegsvr32("/s " + server.string()), 0);
    session = kestrum_test::CreateByProgId(kProgIdOvTelnetE);
    ASSERT_TRUE(session);
    device = std::make_unique<devsim::ConsoleServer>(
        kestrum_test::DeviceProfile(kestrum_test::StandardProfile(DeviceSection())));
    device->Start();
    kestrum_test::AimAt(session.get(), *device);
  }
  void TearDown() override {
    session.reset();
    device.reset();
  }

  kestrum_test::RegistryScope scope;
  std::unique_ptr<devsim::ConsoleServer> device;
  ComPtr<IOvTelnetE> session;
};

struct ScaleCase {
  const char* name;
  const char* settings;  // Kestrum.ini; nullptr: none
  bool shortened;
};

class KestrumTimeScale : public KestrumSessionOnDevice<ScaleCase> {
 protected:
  // A console menu after the password: the login waits out the silence, then sends its menu
  // choices with a pause between them.
  std::string DeviceSection() const override { return "login-style = menu"; }
};

}  // namespace

// The silence after the password (a first wait of 700 ms, a pause of 1000 ms, a second wait of
// 500 ms; scaled, two windows of 200 ms once the menu showed), the pause of 300 ms between the menu
// choices and the pause after each character of a slow command: as written without a setting,
// shortened with one. The waits that listen for the device keep their length, and the device gets
// every byte, in order, either way.
TEST_P(KestrumTimeScale, ShortensTheSessionsOwnPausesOnly) {
  const bool shortened = GetParam().shortened;

  const Clock::time_point login = Clock::now();
  std::uint32_t result = 99;
  ASSERT_EQ(session->ConnectX(&result), platform::com::S_OK);
  ASSERT_EQ(result, kTelnetOk);
  const long long loginMs = MsSince(login);
  EXPECT_EQ(device->Journal().Received(1), "6381\r24\r\n8\r\n");
  const long long menuPauseMs =
      ArrivalOf(device->Journal(), "8\r\n") - ArrivalOf(device->Journal(), "24\r\n");
  // The menu's selection line settles the shortened silence as a prompt does; without a setting
  // the full silence runs out.
  EXPECT_GE(loginMs, shortened ? 400 : 2200 + 300);
  if (shortened) {
    EXPECT_LT(loginMs, 1200) << "the silence after the menu is shortened";
    EXPECT_LT(menuPauseMs, 150) << "the pause between the menu choices is shortened";
  } else {
    // Arrival times at the device carry the jitter of its reads: the pause itself is 300 ms.
    EXPECT_GE(menuPauseMs, 250);
  }

  device->Journal().Clear();
  const Clock::time_point slow = Clock::now();
  Bstr reply;
  ASSERT_EQ(session->SendCommand4(Bstr(u"show version").get(), 5000, 100, reply.Out(), &result),
            platform::com::S_OK);
  const long long slowMs = MsSince(slow);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_NE(reply.Utf8().find("Firmware version"), std::string::npos) << reply.Utf8();
  EXPECT_EQ(device->Journal().Received(), "show version\r");
  const auto entries = device->Journal().Entries();
  ASSERT_FALSE(entries.empty());
  const long long spreadMs = (entries.back().at - entries.front().at).count();
  // 13 characters, 12 pauses of 100 ms between the first and the last.
  if (shortened)
    EXPECT_LT(slowMs, 600) << "each character's pause is shortened";
  else
    EXPECT_GE(spreadMs, 12 * 100 - 100);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KestrumTimeScale,
    ::testing::Values(ScaleCase{"NoSettingsFile", nullptr, false},
                      ScaleCase{"OtherSettingsOnly", "[Other]\nTimeScale=0.01\n", false},
                      ScaleCase{"Scaled", "[Timing]\r\nTimeScale=0.01\r\n", true}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

namespace {

struct LoginEndCase {
  const char* name;
  const char* settings;       // Kestrum.ini; nullptr: none
  const char* deviceSection;  // how the device greets after the password
  long long atLeastMs;        // the login's shortest length
  long long belowMs;          // and its longest
};

class KestrumLoginEnd : public KestrumSessionOnDevice<LoginEndCase> {
 protected:
  std::string DeviceSection() const override { return GetParam().deviceSection; }
};

}  // namespace

// The silence that ends a login (a first wait of 700 ms, a pause of 1000 ms and a second wait of
// 500 ms once the device stopped talking) is as written without a setting. With one, a login
// whose reply already shows the prompt ends after two shortened windows of 200 ms each; a device
// that answers the password late or cuts its prompt in two writes further apart than those
// windows is listened to with the full silence, and logs in without a menu choice sent to it.
TEST_P(KestrumLoginEnd, EndsOnTheScaledSilenceOnlyOnceThePromptShowed) {
  const Clock::time_point login = Clock::now();
  std::uint32_t result = 99;
  ASSERT_EQ(session->ConnectX(&result), platform::com::S_OK);
  const long long loginMs = MsSince(login);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_EQ(device->Journal().Received(1), "admin\r6381\r");
  EXPECT_GE(loginMs, GetParam().atLeastMs);
  EXPECT_LT(loginMs, GetParam().belowMs);

  // The prompt line was read whole: a command's reading ends at it.
  Bstr reply;
  ASSERT_EQ(session->SendCommand2(Bstr(u"show version").get(), 5000, reply.Out(), &result),
            platform::com::S_OK);
  EXPECT_EQ(result, kTelnetOk);
  EXPECT_NE(reply.Utf8().find("Firmware version"), std::string::npos) << reply.Utf8();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, KestrumLoginEnd,
    ::testing::Values(
        LoginEndCase{"PromptAtOnceNoSettings", nullptr, "login-style = login-password", 2200, 4000},
        LoginEndCase{"PromptAtOnceScaled", "[Timing]\nTimeScale=0.01\n",
                     "login-style = login-password", 400, 1200},
        // 600 ms between the halves: longer than a shortened window, shorter than the full one.
        LoginEndCase{"PromptInPiecesScaled", "[Timing]\nTimeScale=0.01\n",
                     "login-style = login-password\nprompt-mode = split\nsplit-delay = 600",
                     600 + 400, 15000},
        LoginEndCase{"LateAnswerScaled", "[Timing]\nTimeScale=0.01\n",
                     "login-style = login-password\nanswer-delay = 600", 600 + 400, 15000}),
    [](const ::testing::TestParamInfo<LoginEndCase>& info) {
      return std::string(info.param.name);
    });
