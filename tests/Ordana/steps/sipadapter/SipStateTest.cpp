// The outcome the SIP adapter's SIP state names: the first of the model's texts the reply shows,
// the Internet text split by the ping of the SIP server, which is asked for that text alone.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Ordana/steps/sipadapter/SipState.h"

namespace {

struct StateCase {
  const char* name;
  std::set<std::string> shown;  // the model's texts the reply holds
  bool serverAnswers;
  const char* outcome;
  bool pinged;
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

class SipStateOutcome : public ::testing::TestWithParam<StateCase> {};

TEST_P(SipStateOutcome, IsTheFirstTextTheReplyShows) {
  const StateCase& c = GetParam();
  bool pinged = false;
  const std::string outcome =
      sipstate::Outcome([&](const std::string& key) { return c.shown.count(key) > 0; },
                        [&] {
                          pinged = true;
                          return c.serverAnswers;
                        });
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(pinged, c.pinged);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SipStateOutcome,
    ::testing::Values(
        StateCase{"Registered", {"DIAG_SIP_REPLY_YES"}, false, "Yes", false},
        StateCase{"RegisteredBeforeAnyError",
                  {"DIAG_SIP_REPLY_YES", "DIAG_SIP_PASSWORD_ERROR", "DIAG_SIP_INTERNET_ERROR"},
                  false,
                  "Yes",
                  false},
        StateCase{"Password",
                  {"DIAG_SIP_PASSWORD_ERROR", "DIAG_SIP_LOGIN_ERROR"},
                  true,
                  "PasswordError",
                  false},
        StateCase{
            "Login", {"DIAG_SIP_LOGIN_ERROR", "DIAG_SIP_WAIT_SERVER"}, true, "LoginError", false},
        StateCase{"InternetServerAnswers", {"DIAG_SIP_INTERNET_ERROR"}, true, "TrafficError", true},
        StateCase{"InternetServerSilent",
                  {"DIAG_SIP_INTERNET_ERROR", "DIAG_SIP_WAIT_SERVER"},
                  false,
                  "InternetError",
                  true},
        StateCase{"Waiting", {"DIAG_SIP_WAIT_SERVER"}, true, "WaitServer", false},
        StateCase{"Nothing", {}, true, "No", false}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
