// The DMZ for the PC as a table: when it is left, when it cannot be written and why, the address
// it opens, whether the PC was asked for its address, and the result page's text of each (the
// host in it only where the DMZ is on).

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
