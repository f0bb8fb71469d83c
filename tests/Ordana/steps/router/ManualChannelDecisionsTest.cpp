// The manual channel editor's decisions: which page comes next for a channel, adding and
// deleting channels, and the check of the ATM address.

#include <gtest/gtest.h>

#include "Ordana/device/store/TXMLProvider.h"
#include "tests/Ordana/steps/SampleStoresRig.h"

namespace manual_channel_decisions_test {

// Rig for a router whose name is passed to the sample stores. Outcome runs a decision step and
// returns the outcome it chose. Ids lists the channel IDs in list order, so tests can see which
// channel a delete removed.
struct EditorRig : SampleStoresRig {
  EditorRig() : SampleStoresRig("R-5300") {}
  std::string Outcome(std::string_view type, const std::vector<std::string>& outcomes) {
    const StepRun run = Run(type, outcomes);
    // Any step error fails the test, but the outcome is still returned so the outcome check can
    // report as well.
    EXPECT_EQ(run.error, "");
    // "(none)" gives a readable mismatch when the step chose no outcome, where an empty optional
    // would not.
    return run.outcome.value_or("(none)");
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& c : providers->ChannelList) ids.push_back(c->ID);
    return ids;
  }
};

// Outcome lists passed to the steps. In the NextPage table, a routed channel picks the first name
// of kNat and kIp and a bridged one picks the second.
const std::vector<std::string> kNat{"ManualNAT", "AlgoritmIsNeedConnection"};
const std::vector<std::string> kConnection{"ManualConnection", "ManualIPaddresses"};
const std::vector<std::string> kLogin{"ManualLoginPassword", "AlgoritmManualIsNeedNAT"};
const std::vector<std::string> kIp{"ManualIPaddresses", "Skip"};
const std::vector<std::string> kCheck{"ManualRegim", "AlgoritmManualIsNeedLoginPass"};

// Each row holds a channel's mode and encapsulation, then the outcomes expected from the NAT,
// connection, login and IP decisions, in that order.
struct ChoiceCase {
  const char* mode;
  const char* encapsulation;
  const char* nat;
  const char* connection;
  const char* login;
  const char* ip;
};

class NextPage : public ::testing::TestWithParam<ChoiceCase> {};

// The editor writes "Routing" and "Bridge"; provider data and saved files may say "ROUTING".
TEST_P(NextPage, FollowsModeAndEncapsulationInAnySpelling) {
  const ChoiceCase& c = GetParam();
  EditorRig rig;
  rig.AddChannel(c.mode, c.encapsulation);
  // Each decision looks at the same single channel, the one AddChannel just created.
  EXPECT_EQ(rig.Outcome("algoritm_manual_is_need_nat", kNat), c.nat);
  EXPECT_EQ(rig.Outcome("algoritm_manual_is_need_connection", kConnection), c.connection);
  EXPECT_EQ(rig.Outcome("algoritm_manual_is_need_login_pass", kLogin), c.login);
  EXPECT_EQ(rig.Outcome("algoritm_manual_is_need_ip", kIp), c.ip);
  // This step is given a single outcome, and every row expects it whatever the mode.
  EXPECT_EQ(rig.Outcome("algoritm_manual_ceck_login_pass", {"AlgoritmManualIsNeedNAT"}),
            "AlgoritmManualIsNeedNAT");
}

// Per the table, the connection page follows for PPPoE and PPPoA except bridged PPPoE. The login
// page follows for PPPoE and PPPoA only. ENET_ENCAP and RFC 1483 go straight on to the NAT
// decision, and the IP page is skipped for bridged channels.
INSTANTIATE_TEST_SUITE_P(
    Table, NextPage,
    ::testing::Values(ChoiceCase{"Routing", "PPPoE", "ManualNAT", "ManualConnection",
                                 "ManualLoginPassword", "ManualIPaddresses"},
                      ChoiceCase{"ROUTING", "PPPoA", "ManualNAT", "ManualConnection",
                                 "ManualLoginPassword", "ManualIPaddresses"},
                      ChoiceCase{"routing", "ENET_ENCAP", "ManualNAT", "ManualIPaddresses",
                                 "AlgoritmManualIsNeedNAT", "ManualIPaddresses"},
                      ChoiceCase{"Routing", "RFC 1483", "ManualNAT", "ManualIPaddresses",
                                 "AlgoritmManualIsNeedNAT", "ManualIPaddresses"},
                      ChoiceCase{"Bridge", "PPPoA", "AlgoritmIsNeedConnection", "ManualConnection",
                                 "ManualLoginPassword", "Skip"},
                      ChoiceCase{"BRIDGE", "PPPoE", "AlgoritmIsNeedConnection", "ManualIPaddresses",
                                 "ManualLoginPassword", "Skip"},
                      ChoiceCase{"Bridge", "RFC 1483", "AlgoritmIsNeedConnection",
                                 "ManualIPaddresses", "AlgoritmManualIsNeedNAT", "Skip"}));

TEST(ManualAdd, FirstChannelIsRoutedPppoeAndLaterOnesBridged) {
  EditorRig rig;
  // Cleared first, so that the check further down proves the add itself set the flag.
  rig.Setup().RebuildPortGrid = false;
  EXPECT_EQ(rig.Outcome("algoritm_manual_add_channel", {"ManualRegim"}), "ManualRegim");
  ASSERT_EQ(rig.providers->ChannelList.size(), 1u);
  const TPVC& first = *rig.providers->ChannelList[0];
  EXPECT_EQ(first.MODE, "Routing");
  EXPECT_EQ(first.ENCAPSULATION, "PPPoE");
  EXPECT_EQ(first.GROUP_ISP, "1");
  EXPECT_EQ(first.VCI, "32");
  EXPECT_EQ(first.NAT, "SUA Only");
  // The streamed text is shown only if the check fails.
  EXPECT_EQ(first.LAN_IP, "127.0.0.1") << "the current device's address";
  EXPECT_TRUE(rig.Setup().RebuildPortGrid);
  EXPECT_TRUE(rig.Setup().ReloadChannels);
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 0);

  // The second add is bridged RFC 1483 in ISP group 2, and it becomes the current channel.
  rig.Outcome("algoritm_manual_add_channel", {"ManualRegim"});
  ASSERT_EQ(rig.providers->ChannelList.size(), 2u);
  const TPVC& second = *rig.providers->ChannelList[1];
  EXPECT_EQ(second.MODE, "Bridge");
  EXPECT_EQ(second.ENCAPSULATION, "RFC 1483");
  EXPECT_EQ(second.GROUP_ISP, "2");
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 1);
}

// The command builders find a channel by its ID: channels sharing "1" would all be the first.
TEST(ManualAdd, EveryChannelGetsItsOwnId) {
  EditorRig rig;
  // After three adds the IDs are 1 to 3. Deleting index 1 removes ID "2", and the next add gets
  // "4" rather than reusing "2".
  for (int i = 0; i < 3; ++i) rig.Outcome("algoritm_manual_add_channel", {"ManualRegim"});
  EXPECT_EQ(rig.Ids(), (std::vector<std::string>{"1", "2", "3"}));
  rig.Setup().CurrentChannelIndex = 1;
  rig.Outcome("algoritm_manual_del_channel", {"ManualChannelList"});
  rig.Outcome("algoritm_manual_add_channel", {"ManualRegim"});
  EXPECT_EQ(rig.Ids(), (std::vector<std::string>{"1", "3", "4"}));
}

TEST(ManualAdd, EightChannelsAreTheMost) {
  EditorRig rig;
  // Each channel gets its own VCI (40 to 47) so that no two share an ATM pair.
  for (int i = 0; i < 8; ++i) rig.AddChannel("Bridge", "RFC 1483", "0", std::to_string(40 + i));
  rig.Setup().CurrentChannelIndex = 3;
  // A ninth add still leads to ManualRegim, but it adds nothing and leaves the current index
  // alone.
  EXPECT_EQ(rig.Outcome("algoritm_manual_add_channel", {"ManualRegim"}), "ManualRegim");
  EXPECT_EQ(rig.providers->ChannelList.size(), 8u);
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 3);
}

TEST(ManualDelete, TheFirstChannelStaysAndTheIndexStaysInTheList) {
  EditorRig rig;
  for (const char* vci : {"35", "36", "37"}) rig.AddChannel("Bridge", "RFC 1483", "0", vci);
  rig.Setup().CurrentChannelIndex = 0;
  // Index 0 cannot be deleted, so the count stays at 3.
  EXPECT_EQ(rig.Outcome("algoritm_manual_del_channel", {"ManualChannelList"}), "ManualChannelList");
  EXPECT_EQ(rig.providers->ChannelList.size(), 3u);

  rig.Setup().CurrentChannelIndex = 1;
  rig.Outcome("algoritm_manual_del_channel", {"ManualChannelList"});
  EXPECT_EQ(rig.Ids(), (std::vector<std::string>{"1", "3"}));
  // After deleting ID "2", index 1 now points at the former third channel, ID "3".
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 1);

  // The last row: the index would otherwise point past the end.
  rig.Outcome("algoritm_manual_del_channel", {"ManualChannelList"});
  EXPECT_EQ(rig.Ids(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(rig.Setup().CurrentChannelIndex, 0);
}

// code is the ManualChannelMode the check should leave behind: 0 for a valid pair, 1 for a bad
// VPI, 2 for a bad VCI, 3 for a pair another channel already uses.
struct AtmCase {
  const char* vpi;
  const char* vci;
  int code;
};

class AtmCheck : public ::testing::TestWithParam<AtmCase> {};

// The edited channel is the second; the first has 0/35.
TEST_P(AtmCheck, GivesTheErrorCodeAndLeadsBackToTheChannelPage) {
  const AtmCase& c = GetParam();
  EditorRig rig;
  rig.AddChannel("Routing", "PPPoE", "0", "35");
  rig.AddChannel("Bridge", "RFC 1483", c.vpi, c.vci);
  rig.Setup().CurrentChannelIndex = 1;
  // Preset to a value no case expects, so that a result of 0 is shown to have been written by the
  // check.
  rig.Setup().ManualChannelMode = 7;
  EXPECT_EQ(rig.Outcome("algoritm_check_vpi_vci", kCheck),
            c.code == 0 ? "AlgoritmManualIsNeedLoginPass" : "ManualRegim");
  EXPECT_EQ(rig.Setup().ManualChannelMode, c.code);
  // Every case, passing or failing, expects gaugeMax to be 1 afterwards.
  EXPECT_EQ(rig.View().gaugeMax, 1);
}

// The table puts VPI in 0..255 and VCI in 32..65535. Empty, non-numeric and negative text is
// rejected. The VPI is judged first, so 256/31 gives 1 even though both are bad. Pairs are
// compared as numbers, so 00/035 clashes with the first channel's 0/35.
INSTANTIATE_TEST_SUITE_P(
    Table, AtmCheck,
    ::testing::Values(AtmCase{"0", "36", 0}, AtmCase{"255", "65535", 0}, AtmCase{"8", "32", 0},
                      AtmCase{"256", "31", 1}, AtmCase{"300", "35", 1}, AtmCase{"8", "70000", 2},
                      AtmCase{"", "36", 1}, AtmCase{"x", "36", 1}, AtmCase{"-1", "36", 1},
                      AtmCase{"0", "31", 2}, AtmCase{"0", "65536", 2}, AtmCase{"0", "", 2},
                      AtmCase{"0", "3a", 2}, AtmCase{"0", "35", 3}, AtmCase{"00", "035", 3}));

// Only other channels count as duplicates, so the edited channel's own 0/35 passes.
TEST(AtmCheck, APairOnTheEditedChannelAloneIsNoDuplicate) {
  EditorRig rig;
  rig.AddChannel("Routing", "PPPoE", "0", "35");
  rig.Setup().CurrentChannelIndex = 0;
  EXPECT_EQ(rig.Outcome("algoritm_check_vpi_vci", kCheck), "AlgoritmManualIsNeedLoginPass");
}

TEST(ManualDecisions, DoNothingInServiceMode) {
  EditorRig rig;
  rig.Setup().ServiceMode = true;
  // Run is used directly because no outcome is expected here.
  const StepRun run = rig.Run("algoritm_manual_add_channel", {"ManualRegim"});
  EXPECT_FALSE(run.outcome.has_value());
  EXPECT_TRUE(rig.providers->ChannelList.empty());
  // The test expects gaugeMax to stay 15 when the step does nothing.
  EXPECT_EQ(rig.View().gaugeMax, 15);
}

// The decisions read the stores the step context wires: a provider database the program's global
// points at is not the one the rig gave the steps.
TEST(ManualDecisions, ReadTheProviderDatabaseOfTheStepContext) {
  EditorRig rig;
  rig.AddChannel("Bridge", "RFC 1483");
  // A second provider store whose only channel is routed. If the step read it, the outcome would
  // be ManualNAT.
  TXMLProvider elsewhere(rig.Setup(), *rig.devices);
  auto routed = std::make_unique<TPVC>();
  routed->MODE = "Routing";
  elsewhere.ChannelList.push_back(std::move(routed));
  XMLProvider = &elsewhere;
  const std::string outcome = rig.Outcome("algoritm_manual_is_need_nat", kNat);
  // Cleared before any assertion, so the global does not keep pointing at the local store once the
  // test ends.
  XMLProvider = nullptr;
  EXPECT_EQ(outcome, "AlgoritmIsNeedConnection") << "the bridged channel of the context";
}

// A store the context lacks is an error that names it, not a silent default outcome.
TEST(Decisions, AStoreNotWiredIsAnErrorNamingIt) {
  // A bare StepRig wires no stores. The outcome names offered cover those these steps choose from,
  // so an outcome could only come from a silent default.
  for (const char* type : {"algoritm_manual_is_need_nat", "algoritm_is_need_login_pass",
                           "algoritm_is_need_ip", "algoritm_check_pvc"}) {
    StepRig rig;
    const StepRun run = rig.Run(type, {"ManualNAT", "LoginPassword", "Next"});
    EXPECT_EQ(run.outcome, std::nullopt) << type;
    EXPECT_NE(run.error.find("the provider database is not set up"), std::string::npos)
        << type << ": " << run.error;
  }
}

}  // namespace manual_channel_decisions_test
