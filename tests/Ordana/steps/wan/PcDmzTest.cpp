// The DMZ for the PC as a table: when it is left, when it cannot be written and why, the address
// it opens, whether the PC was asked for its address, and the result page's text of each (the
// host in it only where the DMZ is on); then as the set-up writes it: its log line, page text and
// the model's console lines with the host in them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/steps/wan/PcDmz.h"

namespace {

using DmzPage = pcdmz::Choice::Page;

struct PcDmzCase {
  const char* name;
  bool asked;
  bool modelHasCommand;
  std::string pcAddress;
  DmzPage page;
  std::string host;
  std::string why;
  bool addressAsked;
  const AddedText* text;
  // The page's text of the word "DMZ: %1".
  std::string pageText = "DMZ: %1";
};

void PrintTo(const PcDmzCase& c, std::ostream* out) { *out << c.name; }

class PcDmzChoice : public ::testing::TestWithParam<PcDmzCase> {};

TEST_P(PcDmzChoice, OpensOnlyThePcsGatewayAddressWhenAskedAndWritable) {
  const PcDmzCase& c = GetParam();
  bool addressAsked = false;
  const pcdmz::Choice choice = pcdmz::Choose(c.asked, c.modelHasCommand, [&] {
    addressAsked = true;
    return c.pcAddress;
  });
  EXPECT_EQ(choice.page, c.page);
  EXPECT_EQ(choice.host, c.host);
  EXPECT_EQ(choice.why, c.why);
  EXPECT_EQ(addressAsked, c.addressAsked);
  EXPECT_EQ(&choice.Text(), c.text);
  EXPECT_EQ(choice.PageText("DMZ: %1"), c.pageText);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PcDmzChoice,
    ::testing::Values(
        PcDmzCase{"On", true, true, "192.168.1.33", DmzPage::On, "192.168.1.33", "", true,
                  &addedtexts::kWanDmzOn, "DMZ: 192.168.1.33"},
        PcDmzCase{"NotAsked", false, true, "192.168.1.33", DmzPage::Left, "", "", false,
                  &addedtexts::kWanDmzLeft},
        PcDmzCase{"NotAskedOnAModelWithoutTheCommand", false, false, "192.168.1.33", DmzPage::Left,
                  "", "", false, &addedtexts::kWanDmzLeft},
        PcDmzCase{"NoCommand", true, false, "192.168.1.33", DmzPage::NotWritten, "",
                  "The model has no command DMZ/ON", false, &addedtexts::kWanDmzNotWritten},
        PcDmzCase{"NoAddress", true, true, "", DmzPage::NotWritten, "",
                  "The PC has no address toward the router", true, &addedtexts::kWanDmzNotWritten},
        PcDmzCase{"AnAddressWithMoreWords", true, true, "192.168.1.33 ; sys reset",
                  DmzPage::NotWritten, "", "The PC has no address toward the router", true,
                  &addedtexts::kWanDmzNotWritten},
        PcDmzCase{"TheZeroAddress", true, true, "0.0.0.0", DmzPage::NotWritten, "",
                  "The PC has no address toward the router", true, &addedtexts::kWanDmzNotWritten},
        PcDmzCase{"AHostName", true, true, "pc.example.invalid", DmzPage::NotWritten, "",
                  "The PC has no address toward the router", true, &addedtexts::kWanDmzNotWritten}),
    [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
  const char* name;
  bool asked;
  std::optional<std::string> command;  // the model's DMZ/ON; none: it lacks it
  std::string pcAddress;
  std::string logLine;
  std::string pageText;
  std::vector<std::string> lines;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class PcDmzWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PcDmzWrite, LogsWhyNotSaysWhatAndWritesTheModelsLinesForThePc) {
  const WriteCase& c = GetParam();
  // The wizard's words for a text: its key, then the host where the text takes one.
  const auto words = [](const AddedText& text) { return QString(text.key) + " %1"; };
  const pcdmz::Written written =
      pcdmz::Write(c.asked, c.command, words, [&c] { return c.pcAddress; });
  EXPECT_EQ(written.logLine, c.logLine);
  EXPECT_EQ(written.pageText, c.pageText);
  EXPECT_EQ(written.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PcDmzWrite,
    ::testing::Values(
        WriteCase{"On",
                  true,
                  "dmz on <DMZ_HOST>",
                  "192.168.1.33",
                  "",
                  "WAN_DMZ_ON 192.168.1.33",
                  {"dmz on 192.168.1.33"}},
        WriteCase{"OnInTwoLines",
                  true,
                  "dmz host <DMZ_HOST>$dmz enable",
                  "192.168.1.33",
                  "",
                  "WAN_DMZ_ON 192.168.1.33",
                  {"dmz host 192.168.1.33", "dmz enable"}},
        WriteCase{
            "NotAsked", false, "dmz on <DMZ_HOST>", "192.168.1.33", "", "WAN_DMZ_LEFT %1", {}},
        WriteCase{"NoCommand",
                  true,
                  std::nullopt,
                  "192.168.1.33",
                  "The model has no command DMZ/ON: the DMZ is not switched on",
                  "WAN_DMZ_NOT_WRITTEN %1",
                  {}},
        // A command the model lists empty writes no line: the page must not say the DMZ is on.
        WriteCase{"EmptyCommand",
                  true,
                  "",
                  "192.168.1.33",
                  "The model has no command DMZ/ON: the DMZ is not switched on",
                  "WAN_DMZ_NOT_WRITTEN %1",
                  {}},
        WriteCase{"NoAddress",
                  true,
                  "dmz on <DMZ_HOST>",
                  "192.168.1.33 ; sys reset",
                  "The PC has no address toward the router: the DMZ is not switched on",
                  "WAN_DMZ_NOT_WRITTEN %1",
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
