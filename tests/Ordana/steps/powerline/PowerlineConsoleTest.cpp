// The powerline part's reply readers, the check of a key before its console line, the key write
// with its second try, and the re-check's outcome, over replies in the shapes the part gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/steps/powerline/PowerlineConsole.h"
#include "Ordana/steps/powerline/PowerlineKeys.h"
#include "Ordana/steps/powerline/RouterPowerlineAction.h"

namespace {

using powerline::Listing;

struct ListCase {
  const char* name;
  std::string reply;
  std::vector<std::string> adapters;
  Listing shape;
};

TEST(AdapterList, ReadsTheFirstWordOfEachRowBelowTheRule) {
  const std::vector<ListCase> cases = {
      {"table",
       "HomePlug AV stations\r\n=========================\r\n00:11:22:33:44:55 AV 1.1 local\r\n"
       "00:11:22:33:44:66 AV 1.1 remote\r\n",
       {"00:11:22:33:44:55", "00:11:22:33:44:66"},
       Listing::Table},
      {"switched off", "plc disp\r\nerrCode=7\r\n", {}, Listing::Off},
      // The off marker wins even below a table.
      {"off below a table", "=========\r\n00:11:22:33:44:55 x\r\nerrCode=7", {}, Listing::Off},
      // Without the rule the reply is read from its second line on.
      {"no rule", "header 1\r\n00:11:22:33:44:55 AV\r\n", {"00:11:22:33:44:55"}, Listing::NoRule},
      {"a row without a blank",
       "=========\r\n00:11:22:33:44:55\r\naa:bb x\r\n",
       {"", "aa:bb"},
       Listing::Table},
      // Reading stops once no ":" is left in the rest, even inside the table.
      {"no colon left",
       "=========\r\n00:11:22:33:44:55 x\r\nfooter row\r\nlast row\r\n",
       {"00:11:22:33:44:55"},
       Listing::Table},
      // A row without ":" still counts while a later row holds one.
      {"colon further on",
       "=========\r\nempty slot\r\n00:11:22:33:44:55 x\r\n",
       {"empty", "00:11:22:33:44:55"},
       Listing::Table},
      {"line feeds only",
       "=========\n00:11:22:33:44:55 x\n00:11:22:33:44:66 y",
       {"00:11:22:33:44:55", "00:11:22:33:44:66"},
       Listing::Table},
      {"rule only", "=========", {}, Listing::Table},
      {"empty lines",
       "=========\r\n\r\n\n\n00:11:22:33:44:55 x\r\n\r\n",
       {"00:11:22:33:44:55"},
       Listing::Table},
      {"empty", "", {}, Listing::NoRule},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> list{"left from before"};
    EXPECT_EQ(powerline::ParseAdapterList(c.reply, list), c.shape);
    EXPECT_EQ(list, c.adapters);
  }
}

// A megabyte of rows is read in one pass, every row kept.
TEST(AdapterList, ReadsAMegabyteOfRows) {
  std::string reply = "hdr\r\n=========\r\n";
  const std::string row = "00:11:22:33:44:55 adapter\r\n";
  std::size_t rows = 0;
  for (; reply.size() + row.size() <= 1 << 20; ++rows) reply += row;
  std::vector<std::string> list;
  EXPECT_EQ(powerline::ParseAdapterList(reply, list), Listing::Table);
  ASSERT_EQ(list.size(), rows);
  EXPECT_EQ(list.back(), "00:11:22:33:44:55");
}

TEST(NmkReply, IsReadAfterItsMarker) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"NPW stored in flash=Kvartira-7731\r\nras> ", "Kvartira-7731"},
      {"plc nmk get\r\nNPW stored in flash=HomePlugAV", "HomePlugAV"},
      // An echoed result code before the marker is not the password.
      {"ErrCode=0\r\nNPW stored in flash=Dom-4521\r\n", "Dom-4521"},
      {"ErrCode=0\r\nstatus=ok\r\n", std::nullopt},
      {"npw stored in flash=lower\r\n", std::nullopt},
      {"NPW stored in flash=\r\n", ""},
      {"NPW stored in flash=a=b\nnext", "a=b"},
  };
  for (const auto& [reply, nmk] : cases) {
    SCOPED_TRACE(reply);
    EXPECT_EQ(powerline::ParseNmkReply(reply), nmk);
  }
}

TEST(KeyLine, TakesOnlyOnePrintableWord) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"ABCD-EFGH-IJKL-MNOP", true},
      {"Kvartira-7731", true},
      {"a~!@#$%^&*()_-+=\\|/.,`", true},
      {std::string(64, 'A'), true},
      {std::string(65, 'A'), false},
      {"", false},
      {"Dom 4521", false},
      {"Dom\r\nsys reboot", false},
      {"tab\there", false},
      {"del\x7f", false},
      {"ключ", false},
  };
  for (const auto& [key, fits] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(powerline::KeyLineProblem(key).empty(), fits);
  }
}

// The part as a table of replies: a key maps to the replies of its tries in order; a missing
// reply stands for a line that went unanswered.
struct KeyTable {
  std::map<std::string, std::vector<std::optional<std::string>>> replies;
  std::vector<std::string> sent, log;
  std::vector<int> waits;
  int stopAtWait = 0;  // the wait (1-based) a stop cuts; 0: none

  powerline::KeyWriteCalls Calls() {
    return {.send = [this](const std::string& line, int) -> std::optional<std::string> {
              sent.push_back(line);
              auto& tries = replies[line];
              if (tries.empty()) return std::string("OK");
              auto reply = tries.front();
              tries.erase(tries.begin());
              return reply;
            },
            .pause =
                [this](int ms) {
                  waits.push_back(ms);
                  return static_cast<int>(waits.size()) != stopAtWait;
                },
            .log = [this](const std::string& text) { log.push_back(text); }};
  }
};

TEST(KeyWrite, WaitsBeforeEachKeyAndListsTheRefusedAsGiven) {
  KeyTable part;
  part.replies["plc dak add QRST-UVWX-YZAB-CDEF"] = {"ErrCode=7"};
  const auto result = powerline::WriteKeys(
      "plc dak add", {"ABCD-EFGH-IJKL-MNOP", "qrst-uvwx-yzab-cdef", "ZZZZ-ZZZZ-ZZZZ-ZZZZ"}, {},
      part.Calls());
  EXPECT_EQ(part.sent, (std::vector<std::string>{"plc dak add ABCD-EFGH-IJKL-MNOP",
                                                 "plc dak add QRST-UVWX-YZAB-CDEF",
                                                 "plc dak add ZZZZ-ZZZZ-ZZZZ-ZZZZ"}));
  EXPECT_EQ(part.waits, (std::vector<int>{15000, 15000, 15000}));
  EXPECT_EQ(result.refused, std::vector<std::string>{"qrst-uvwx-yzab-cdef"});
  EXPECT_TRUE(result.allSent);
}

TEST(KeyWrite, ASecondTryTakesAKeyRefusedOnce) {
  KeyTable part;
  part.replies["plc dak add QRST-UVWX-YZAB-CDEF"] = {"ErrCode=7", "OK"};
  part.replies["plc dak add ZZZZ-ZZZZ-ZZZZ-ZZZZ"] = {"ErrCode=7", "ErrCode=7"};
  const auto result = powerline::WriteKeys(
      "plc dak add", {"QRST-UVWX-YZAB-CDEF", "ZZZZ-ZZZZ-ZZZZ-ZZZZ"},
      {.waitBeforeMs = 15000, .secondTry = true, .secondTryWaitMs = 20000}, part.Calls());
  EXPECT_EQ(part.waits, (std::vector<int>{15000, 20000, 15000, 20000}));
  EXPECT_EQ(part.sent.size(), 4u);
  EXPECT_EQ(result.refused, std::vector<std::string>{"ZZZZ-ZZZZ-ZZZZ-ZZZZ"});
}

// A key whose line went unanswered (a dropped session, a time-out) lacks the refusal marker but
// did not reach the part: it counts as refused and the write as incomplete.
TEST(KeyWrite, AnUnansweredKeyCountsAsRefused) {
  KeyTable part;
  part.replies["plc dak add ABCD-EFGH-IJKL-MNOP"] = {std::nullopt};
  const auto result =
      powerline::WriteKeys("plc dak add", {"ABCD-EFGH-IJKL-MNOP"}, {}, part.Calls());
  EXPECT_EQ(result.refused, std::vector<std::string>{"ABCD-EFGH-IJKL-MNOP"});
  EXPECT_FALSE(result.allSent);
}

// A key that cannot be one word of its line is never sent; the others are.
TEST(KeyWrite, AKeyThatCannotGoOutIsNotSent) {
  KeyTable part;
  const auto result =
      powerline::WriteKeys("plc dak add", {"AB CD\r\nsys reboot", "ABCD-EFGH"}, {}, part.Calls());
  EXPECT_EQ(part.sent, std::vector<std::string>{"plc dak add ABCD-EFGH"});
  EXPECT_EQ(result.refused, std::vector<std::string>{"AB CD\r\nsys reboot"});
  EXPECT_FALSE(result.allSent);
  for (const std::string& line : part.log) EXPECT_EQ(line.find("sys reboot"), std::string::npos);
}

// A stop during a wait ends the write: what was not sent counts as refused.
TEST(KeyWrite, AStopEndsTheWrite) {
  KeyTable part;
  part.stopAtWait = 2;
  const auto result =
      powerline::WriteKeys("plc dak add", {"AAAA", "BBBB", "CCCC"}, {}, part.Calls());
  EXPECT_EQ(part.sent, std::vector<std::string>{"plc dak add AAAA"});
  EXPECT_EQ(result.refused, (std::vector<std::string>{"BBBB", "CCCC"}));
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.allSent);
}

// A set-up refused before any line shows the bridge rule's finding first; a password or key the
// rule lets through but no console line can take shows as itself.
TEST(RefusedValueCheck, NamesTheValueThatCannotBeSent) {
  namespace pk = powerlinekeys;
  const std::string tooLong(powerline::kMaxKeyLength + 1, 'A');
  struct Case {
    const char* name;
    std::string nmk;
    std::vector<std::string> daks;
    int16_t check;
  };
  for (const Case& c : std::vector<Case>{
           {"bridge rule refuses the password", "Dom 4521", {"ABCD-EFGH-IJKL-MNOP"}, pk::kBadNmk},
           {"bridge rule refuses a key", "Kvartira-7731", {"ABCD EFGH"}, pk::kBadDak},
           {"password too long for its line", tooLong, {"ABCD-EFGH-IJKL-MNOP"}, pk::kBadNmk},
           {"key too long for its line", "Kvartira-7731", {tooLong}, pk::kBadDak},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(powerline::RefusedValueCheck(c.nmk, c.daks), c.check);
  }
}

TEST(CheckNew, OutcomeTable) {
  struct Case {
    bool keysEmpty, newAdapters, seen;
    const char* outcome;
  };
  for (const Case& c : std::vector<Case>{{true, true, true, "NEW_NMK"},
                                         {true, false, false, "NEW_NMK"},
                                         {false, true, true, "NEW"},
                                         {false, false, true, "NO_NEW"},
                                         {false, false, false, "NOT_FOUND"}}) {
    SCOPED_TRACE(c.outcome);
    EXPECT_EQ(powerline::CheckNewOutcome(c.keysEmpty, c.newAdapters, c.seen), c.outcome);
  }
}

}  // namespace
