// The final menu's status reading of the HQL line over a table of replies: which flags the SIP,
// powerline, Wi-Fi and secured-mark replies set, and that the network password's reply stays out
// of the log.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/hql/StatusReading.h"

namespace {

// A router as a table: a line's (or a command key's) reply; a line missing from it goes
// unanswered.
struct TableRouter {
  std::map<std::string, std::string> replies;
  std::vector<std::string> asked, unlogged;
  bool stop = false;

  hqlstatus::Asking Asking() {
    const auto reply = [this](const std::string& key, bool log) -> std::optional<std::string> {
      asked.push_back(key);
      if (!log) unlogged.push_back(key);
      const auto it = replies.find(key);
      if (it == replies.end()) return std::nullopt;
      return it->second;
    };
    return {.line = [reply](const std::string& line, int, bool log) { return reply(line, log); },
            .model = [reply](const char* section, const char* key, int,
                             bool log) { return reply(std::string(section) + "/" + key, log); },
            .pause = [this](int) { return !stop; },
            .log = [](const std::string&) {}};
  }
};

TEST(StatusReading, ASipAccountIsOpenOnlyWhenItsRegistrationShows) {
  TableRouter router;
  TSetup state;
  router.replies["voice sip regstatus 1"] = "Register status: Register OK";
  hqlstatus::ReadSip(router.Asking(), state);
  EXPECT_TRUE(state.SipStatusOpen);
  router.replies["voice sip regstatus 1"] = "Register status: Register Fail";
  hqlstatus::ReadSip(router.Asking(), state);
  EXPECT_FALSE(state.SipStatusOpen);
  // A stop during the pause after the sign-on asks nothing more and leaves the flag.
  router.stop = true;
  router.asked.clear();
  hqlstatus::ReadSip(router.Asking(), state);
  EXPECT_EQ(router.asked, std::vector<std::string>{"voice sip sigreg 1"});
}

struct PowerlineCase {
  const char* status;
  const char* encrypt;
  const char* nmk;
  int mode;
  bool open;
};

class PowerlineReading : public ::testing::TestWithParam<PowerlineCase> {};

TEST_P(PowerlineReading, SetsTheModeAndWhetherTheDefaultPasswordIsOpen) {
  TableRouter router;
  router.replies["PW_STATUS/STATUS"] = GetParam().status;
  router.replies["PW_ENCRYPT/GET"] = GetParam().encrypt;
  router.replies["PW_SETNMK/PW_GET_NMK"] = GetParam().nmk;
  TSetup state;
  state.DefaultNmk = "HomePlugAV";
  hqlstatus::ReadPowerline(router.Asking(), state);
  EXPECT_EQ(state.HpavMode, GetParam().mode);
  EXPECT_EQ(state.HpavStatusOpen, GetParam().open);
  EXPECT_EQ(router.unlogged, std::string(GetParam().status) == "ErrCode=7"
                                 ? std::vector<std::string>{}
                                 : std::vector<std::string>{"PW_SETNMK/PW_GET_NMK"});
}

INSTANTIATE_TEST_SUITE_P(
    Replies, PowerlineReading,
    ::testing::Values(PowerlineCase{"ErrCode=7", "", "", 2, false},
                      PowerlineCase{"ErrCode=0", "ok", "NPW stored in flash=HomePlugAV\r\n", 1,
                                    true},
                      PowerlineCase{"ErrCode=0", "ok", "NPW stored in flash=Own\r\n", 0, false},
                      // Not synchronised: the user's choice, not the default left open.
                      PowerlineCase{"ErrCode=0", "key is not sync",
                                    "NPW stored in flash=HomePlugAV\r\n", 0, false}));

TEST(StatusReading, WifiIsReadOnlyOnceTheScanShowsIt) {
  TableRouter router;
  TSetup state;
  hqlstatus::ReadWlan(router.Asking(), state);
  EXPECT_EQ(router.asked, std::vector<std::string>{"wlan scan"});
  EXPECT_FALSE(state.WlanStatusOpen);
}

TEST(StatusReading, TheSalvantoAccountIsCheckedWithoutItsReplyInTheLog) {
  TableRouter router;
  router.replies["flash get SUPER_NAME"] = "SUPER_NAME=admin";
  EXPECT_TRUE(hqlstatus::ShowsSecured(router.Asking(), true, "admin"));
  EXPECT_EQ(router.unlogged, std::vector<std::string>{"flash get SUPER_NAME"});
  EXPECT_FALSE(hqlstatus::ShowsSecured(router.Asking(), true, "other"));
  router.replies["sys stdio"] = "stdio timeout 6 minutes";
  EXPECT_TRUE(hqlstatus::ShowsSecured(router.Asking(), false, "admin"));
}

}  // namespace
