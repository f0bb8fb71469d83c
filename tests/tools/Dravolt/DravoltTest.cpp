// Dravolt asks a device's web side for its start page once, without credentials; anything but a
// dotted address with an optional port is refused before anything is sent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/process/ChildProcess.h"
#include "tests/BuildPaths.h"
#include "tools/devsim/ConsoleServer.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* kWebPort = "WEB_PORT";

struct Case {
  const char* name;
  std::vector<std::string> arguments;  // kWebPort stands for ":" and the device's web port
  std::string delay;                   // DRAVOLT_DELAY_MS
  // As the cases below use them: 0 means the page was fetched, 1 means nothing answered, 2 means
  // the input was refused.
  int exitCode;
  bool asked;  // the device's web side got the request for "/"
};

// Makes googletest print the case name rather than a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Dravolt : public ::testing::TestWithParam<Case> {};

TEST_P(Dravolt, AsksForTheStartPageOnce) {
  const Case& c = GetParam();
  devsim::ConsoleServer device(devsim::DeviceProfile::Load(
      std::string(build_paths::kDevsimModelProfileDir) + "/VRX718S_EE.profile"));
  device.Start();
  std::vector<std::string> argv = {build_paths::kDravolt};
  // Each argument is a copy, so replacing the marker leaves the shared case untouched; only its
  // first occurrence is replaced.
  for (std::string argument : c.arguments) {
    const std::size_t at = argument.find(kWebPort);
    if (at != std::string::npos)
      argument.replace(at, std::string(kWebPort).size(), std::to_string(device.WebPort()));
    argv.push_back(argument);
  }
  // DRAVOLT_DELAY_MS is always set, "0" included. The DelayTooLong case shows 60000 being refused
  // with exit code 2.
  const auto run = platform::process::RunProcess({argv, {"DRAVOLT_DELAY_MS=" + c.delay}}, 30s);
  ASSERT_TRUE(run.IsOk()) << run.Status().Message();
  EXPECT_EQ(run.value().exitCode, c.exitCode) << run.value().output;
  const auto requests = device.WebRequests();
  if (c.asked) {
    ASSERT_EQ(requests.size(), 1u) << "one request";
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/");
    EXPECT_EQ(requests[0].status, 200);
    EXPECT_EQ(requests[0].headers.count("Authorization"), 0u) << "no credentials go";
  } else {
    // The streamed message is only built when the expectation fails, so front() is read only when
    // at least one request exists.
    EXPECT_TRUE(requests.empty()) << requests.front().path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Dravolt,
    ::testing::Values(Case{"AddressAndPort", {"127.0.0.1:WEB_PORT"}, "0", 0, true},
                      Case{"AfterItsDelay", {"127.0.0.1:WEB_PORT"}, "300", 0, true},
                      Case{"NothingListening", {"127.0.0.1:1"}, "0", 1, false},
                      Case{"HostName", {"localhost:WEB_PORT"}, "0", 2, false},
                      Case{"OptionForAddress", {"--help"}, "0", 2, false},
                      Case{"PortZero", {"127.0.0.1:0"}, "0", 2, false},
                      Case{"PortTooLarge", {"127.0.0.1:65536"}, "0", 2, false},
                      Case{"PathAfterThePort", {"127.0.0.1:WEB_PORT/admin"}, "0", 2, false},
                      Case{"TwoArguments", {"127.0.0.1:WEB_PORT", "x"}, "0", 2, false},
                      Case{"DelayTooLong", {"127.0.0.1:WEB_PORT"}, "60000", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
