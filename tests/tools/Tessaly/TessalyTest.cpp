// Tessaly reads the device password on its standard input and switches PPPoE pass-through on
// through the device's web form; bad input is refused before anything is sent.

#include <gtest/gtest.h>

#include <string>

#include "Platform/process/ChildProcess.h"
#include "tools/devsim/ConsoleServer.h"
#include "tests/BuildPaths.h"

using namespace std::chrono_literals;

namespace {

struct Case {
  const char* name;
  std::string address;
  std::string input;  // standard input
  bool portGiven;     // TESSALY_WEB_PORT names the device's web port
  int exitCode;
  bool switchedOn;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Tessaly : public ::testing::TestWithParam<Case> {};

TEST_P(Tessaly, SwitchesPassThroughOnOnlyWithTheRightPassword) {
  const Case& c = GetParam();
  devsim::DeviceProfile profile = devsim::DeviceProfile::Load(
      std::string(build_paths::kDevsimModelProfileDir) + "/R-720W.profile");
  // A password with a space and a fixed "Pa55" prefix lets the output check below search for that
  // prefix.
  profile.password = "Pa55 word";
  devsim::ConsoleServer device(profile);
  device.Start();
  // Without the port, port 1 is named, where nothing listens, which gives the NothingListening
  // case exit code 1.
  const std::string port = c.portGiven ? std::to_string(device.WebPort()) : "1";
  // The password reaches the program through a pipe, as the wizard gives it.
  const auto run = platform::process::RunProcess({{"sh", "-c", "printf '%s' \"$1\" | \"$0\" \"$2\"",
                                                   build_paths::kTessaly, c.input, c.address},
                                                  {"TESSALY_WEB_PORT=" + port}},
                                                 30s);
  ASSERT_TRUE(run.IsOk()) << run.Status().Message();
  EXPECT_EQ(run.value().exitCode, c.exitCode) << run.value().output;
  EXPECT_EQ(device.Variable("pppoe-pass-through") == "on", c.switchedOn);
  // Whatever the outcome, the password must not appear in the program's combined output.
  EXPECT_EQ(run.value().output.find("Pa55"), std::string::npos) << run.value().output;
  // Exit code 2 means the input was refused, so the device must have received no web request at
  // all.
  if (c.exitCode == 2) {
    EXPECT_TRUE(device.WebRequests().empty()) << "bad input sends nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Tessaly,
    ::testing::Values(Case{"RightPassword", "127.0.0.1", "Pa55 word\n", true, 0, true},
                      Case{"WithoutLineEnd", "127.0.0.1", "Pa55 word", true, 0, true},
                      Case{"CrLf", "127.0.0.1", "Pa55 word\r\n", true, 0, true},
                      Case{"WrongPassword", "127.0.0.1", "6381\n", true, 1, false},
                      Case{"NothingListening", "127.0.0.1", "Pa55 word\n", false, 1, false},
                      Case{"OptionForAddress", "--help", "Pa55 word\n", true, 2, false},
                      Case{"HostName", "localhost", "Pa55 word\n", true, 2, false},
                      Case{"ControlCharacter", "127.0.0.1", "Pa55\x1bword\n", true, 2, false},
                      Case{"TooLong", "127.0.0.1", std::string(300, 'p') + "\n", true, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
