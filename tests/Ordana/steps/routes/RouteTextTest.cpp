// The texts of static routes over tables: a value read after a reply label, the gateway column of
// a route listing's last line and the routes' gateway it names, the network address of a typed
// route, the provider gateway of a provider-network address, and a route compared with the list.

#include <gtest/gtest.h>

#include <optional>

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/routes/RouteText.h"

namespace route_text_test {

// other is a function's second argument where it takes one, and stays empty otherwise.
struct Case {
  std::string input, other, expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << '"' << c.input << "\" \"" << c.other << '"';
}

class LabelledValue : public ::testing::TestWithParam<Case> {};

// The label is looked for in the text, and its value is the trimmed text after it up to the next
// comma.
TEST_P(LabelledValue, IsTheTextAfterTheLabelUpToTheNextComma) {
  EXPECT_EQ(routes::ExtractLabelledValue(GetParam().input, GetParam().other), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, LabelledValue,
    ::testing::Values(Case{"wan0: flags=UP inet 10.254.17.9, mask 255.255.0.0\r\n", "inet",
                           "10.254.17.9"},
                      Case{"inet   10.253.0.4   ,x", "inet", "10.253.0.4"},
                      // The first occurrence of the label counts.
                      Case{"inet 1.2.3.4, inet 5.6.7.8,", "inet", "1.2.3.4"},
                      Case{"wan1: not available\r\n", "inet", ""},
                      // A label with no "," after it has no value to give.
                      Case{"wan0: inet 10.254.17.9\r\n", "inet", ""},
                      // A model without the label text never matches.
                      Case{"inet 10.254.17.9,", "", ""}));

class LastRouteLine : public ::testing::TestWithParam<Case> {};

// The second whitespace-separated field of the last line ending in "\r"; any text after the last
// "\r" is ignored.
TEST_P(LastRouteLine, IsTheGatewayColumnOfTheLastLineEndedByACarriageReturn) {
  EXPECT_EQ(routes::ParseLastRouteLine(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, LastRouteLine,
    ::testing::Values(
        Case{"Destination Gateway Genmask\r\n0.0.0.0         10.20.30.1      0.0.0.0   UG eth1\r\n"
             "10.0.0.0  10.20.30.9  255.0.0.0  UG eth1\r\nER-100> ",
             "", "10.20.30.9"},
        // The device's prompt after the last line end is no route.
        Case{"0.0.0.0 10.20.30.1 0.0.0.0 UG\r\n", "", "10.20.30.1"},
        Case{"  172.16.0.0\t10.1.1.1 255.240.0.0\r", "", "10.1.1.1"},
        Case{"0.0.0.0 10.20.30.1\n", "", ""},            // no carriage return
        Case{"header\r\n10.0.0.0\r\nER-100> ", "", ""},  // one field
        Case{"header\r\n   \r\nER-100> ", "", ""},       // no field
        Case{"", "", ""}));

// A listing, the gateway expected from it, and part of the log reason expected when there is none.
struct ListedCase {
  const char* name;
  std::string listing;
  std::optional<std::string> gate;
  const char* why;  // in the reason for the log; nullptr: a gateway, no reason
};

void PrintTo(const ListedCase& c, std::ostream* out) { *out << c.name; }

class ListedGate : public ::testing::TestWithParam<ListedCase> {};

TEST_P(ListedGate, IsTheLastLinesGatewayWhenItIsAnAddress) {
  const ListedCase& c = GetParam();
  // A gateway is only given when the parsed field is an address; otherwise gate is empty and why
  // says the gateway stays.
  const routes::ListedGate listed = routes::GateOfListing(c.listing);
  EXPECT_EQ(listed.gate, c.gate);
  if (c.why)
    EXPECT_NE(listed.why.find(c.why), std::string::npos) << listed.why;
  else
    EXPECT_EQ(listed.why, "");
}

INSTANTIATE_TEST_SUITE_P(
    Listings, ListedGate,
    ::testing::Values(
        ListedCase{"AGateway",
                   "Destination Gateway Genmask\r\n10.0.0.0  10.20.30.9  255.0.0.0  UG\r\n> ",
                   "10.20.30.9", nullptr},
        ListedCase{"NoListing", "", std::nullopt, "No route listing: the gateway stays as it was"},
        ListedCase{"AStarForTheGateway", "10.20.30.0      *               255.255.255.0\r\n",
                   std::nullopt, "names no gateway address (\"*\")"},
        ListedCase{"NoCarriageReturn", "0.0.0.0 10.20.30.1\n", std::nullopt,
                   "names no gateway address (\"\")"},
        ListedCase{"MoreThanAnAddress", "0.0.0.0 10.20.30.1;reboot 0.0.0.0\r\n", std::nullopt,
                   "names no gateway address"}),
    [](const auto& info) { return std::string(info.param.name); });

class Network : public ::testing::TestWithParam<Case> {};

TEST_P(Network, IsTheOctetWiseAndOfAddressAndMask) {
  EXPECT_EQ(routes::NetworkAddress(GetParam().input, GetParam().other), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Addresses, Network,
                         ::testing::Values(Case{"10.1.2.3", "255.255.255.0", "10.1.2.0"},
                                           Case{"172.16.5.1", "255.240.0.0", "172.16.0.0"},
                                           Case{"10.1.2.3", "255.0.255.0", "10.0.2.0"},
                                           Case{"10.1.2.3", "255.255.255.255", "10.1.2.3"},
                                           Case{"10.1.2", "255.255.255.0", ""},
                                           Case{"10.1.2.3", "", ""},
                                           Case{"10.1.2.300", "255.0.0.0", ""}));

class Gate : public ::testing::TestWithParam<Case> {};

TEST_P(Gate, IsTheOneAddressOfTheProviderNetwork) {
  EXPECT_EQ(routes::DeriveGate(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, Gate,
                         ::testing::Values(Case{"10.254.17.9", "", "10.254.17.1"},
                                           Case{"  10.253.0.200", "", "10.253.0.1"},
                                           Case{"10.254.0.0", "", "10.254.0.1"},
                                           Case{" 0.0.0.0", "", ""}, Case{"10254", "", ""},
                                           Case{"", "", ""}));

struct RepeatCase {
  const char* name;
  TSRoute route;
  bool repeats;
};

void PrintTo(const RepeatCase& c, std::ostream* out) { *out << c.name; }

class Repeats : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(Repeats, ComparesWithEveryEntryButTheOneEdited) {
  std::vector<std::unique_ptr<TSRoute>> list;
  for (const auto& [net, mask] :
       {std::pair{"10.0.0.0", "255.0.0.0"}, std::pair{"172.16.0.0", "255.240.0.0"}})
    list.push_back(std::make_unique<TSRoute>(TSRoute{net, mask}));
  EXPECT_EQ(routes::RepeatsAnEntry(list, GetParam().route), GetParam().repeats);
}

// A route marked Edited skips only the entry at its Index, so the first entry edited unchanged
// does not repeat, but the second edited into the first does.
INSTANTIATE_TEST_SUITE_P(
    Routes, Repeats,
    ::testing::Values(RepeatCase{"NewEqualToTheFirst", {"10.0.0.0", "255.0.0.0", false, 0}, true},
                      RepeatCase{"NewEqualToTheSecond", {"172.16.0.0", "255.240.0.0"}, true},
                      RepeatCase{"NewOtherMask", {"10.0.0.0", "255.255.0.0"}, false},
                      RepeatCase{"FirstEditedUnchanged", {"10.0.0.0", "255.0.0.0", true, 0}, false},
                      RepeatCase{
                          "SecondEditedIntoTheFirst", {"10.0.0.0", "255.0.0.0", true, 1}, true}),
    [](const auto& info) { return info.param.name; });

}  // namespace route_text_test
