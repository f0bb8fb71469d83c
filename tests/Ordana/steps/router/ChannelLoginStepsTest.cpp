// The channel login save, the nailed-up switch and the extra-channel decisions.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/Ordana/steps/router/DiagRig.h"

namespace {

// The save step's transitions. DeviceNotResponse is listed so that the failure cases below can
// name it.
const std::vector<std::string> kSaveOutcomes = {"DiagADSLStatus", "DeviceNotResponse"};
// The nailed-up step's transitions; PPPOE is expected for both dial encapsulations in the cases
// below.
const std::vector<std::string> kNailedOutcomes = {"ACheckInternetConnection", "DeviceNotResponse",
                                                  "PPPOE"};
// The four decisions of the extra-channel step, from both kinds of extra channel down to none.
const std::vector<std::string> kNeedOutcomes = {"iptv_voip", "iptv", "voip", "no"};

// ---- Login save ----

class SaveLogin : public KestrumSteps {};

// The dial channel is the second in the list, so the commands select it with "wan node index 2";
// the bridged first channel gets no command. The channel file still exists after the run, in
// contrast with the static-route case below.
TEST_F(SaveLogin, TheDialChannelGetsTheLoginAndTheChannelFileIsKept) {
  DiagRig rig(DiagProfile(AcceptingCommands()));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {"PPPoE", "Routing"}});
  rig.rig.Setup().ChannelLogin = "alice";
  rig.rig.Setup().ChannelPassword = "s3cret";
  const StepRun run = rig.Run("algoritm_save_login_password", kSaveOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DiagADSLStatus"));
  // The whole sequence is compared up to and including "exit", so an extra, missing or reordered
  // line fails the test.
  EXPECT_EQ(rig.CommandsUpToExit(),
            (std::vector<std::string>{"sys atsh", "wan node index 2", "wan node ppp user alice",
                                      "wan node ppp password s3cret", "wan node save", "exit"}));
  EXPECT_TRUE(std::filesystem::exists(rig.channels->FileName()));
}

// The channel file is written first so that its removal by the step can be observed.
TEST_F(SaveLogin, ANeededStaticRouteDeletesTheChannelFile) {
  DiagRig rig(DiagProfile(AcceptingCommands()));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.channels->Save(false);
  ASSERT_TRUE(std::filesystem::exists(rig.channels->FileName()));
  rig.rig.Setup().StaticRouteNeeded = true;
  // The outcome stays DiagADSLStatus, so the static-route branch changes only what happens to the
  // file.
  EXPECT_EQ(rig.Run("algoritm_save_login_password", kSaveOutcomes).outcome,
            std::optional<std::string>("DiagADSLStatus"));
  EXPECT_FALSE(std::filesystem::exists(rig.channels->FileName()));
}

// The step used to go on to the line diagnosis as if the login had been written.
TEST_F(SaveLogin, ADeviceThatDoesNotAnswerIsReportedAndNothingIsWritten) {
  // With the console stopped, the step reports DeviceNotResponse and no channel file exists after
  // the run.
  DiagRig rig(DiagProfile(AcceptingCommands()));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.console->Stop();
  const StepRun run = rig.Run("algoritm_save_login_password", kSaveOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("DeviceNotResponse"));
  EXPECT_FALSE(std::filesystem::exists(rig.channels->FileName()));
}

TEST_F(SaveLogin, ALoginLineTheDeviceDoesNotTakeIsReported) {
  // The profile section in front of AcceptingCommands drops any "wan node ppp password" line. The
  // device answers the other commands, yet the step still reports DeviceNotResponse.
  DiagRig rig(DiagProfile(std::string("[command wan node ppp password *]\naction = drop\n") +
                          AcceptingCommands()));
  rig.SetChannels({{"PPPoE", "Routing"}});
  rig.rig.Setup().ChannelPassword = "s3cret";
  EXPECT_EQ(rig.Run("algoritm_save_login_password", kSaveOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// ---- Nailed-up switch ----

struct NailedCase {
  // Also used as the instance name by the name generator of INSTANTIATE_TEST_SUITE_P.
  const char* name;
  // The encapsulation given to the second, routed channel, which is the channel the step works on.
  const char* encapsulation;
  // Copied into the device's FLAG_SYS_REBOOT.
  bool reboot;
  // Copied into the setup's NailedUp.
  bool nailedUp;
  // The expected outcome.
  const char* outcome;
  // The expected command sequence up to and including "exit".
  std::vector<std::string> commands;
};

class SetNailedUp : public ::testing::TestWithParam<NailedCase> {};

// Every case expects PvcName "PVC_2", including the rebooting model, which sends no "wan node"
// line.
TEST_P(SetNailedUp, SendsTheLinesOfTheDialChannel) {
  const NailedCase& c = GetParam();
  DiagRig rig(DiagProfile(AcceptingCommands()));
  rig.SetChannels({{"ENET ENCAP", "Bridge"}, {c.encapsulation, "Routing"}});
  rig.device.Device.FLAG_SYS_REBOOT = c.reboot;
  rig.rig.Setup().NailedUp = c.nailedUp;
  const StepRun run = rig.Run("algoritm_set_nailed_up", kNailedOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.CommandsUpToExit(), c.commands);
  EXPECT_EQ(rig.rig.Setup().PvcName, "PVC_2");
}

// PPPoE nailed up sends "wan pppoe drop" and "nailedup yes". PPPoA on demand sends "wan pppoa
// drop", "nailedup no" and "idletime 300". Both end in PPPOE. The rebooting model sends only "sys
// syslog off" and "exit", and ends in ACheckInternetConnection.
INSTANTIATE_TEST_SUITE_P(
    Channels, SetNailedUp,
    ::testing::Values(NailedCase{"PppoeNailedUp",
                                 "PPPoE",
                                 false,
                                 true,
                                 "PPPOE",
                                 {"sys syslog off", "wan pppoe drop", "wan node index 2",
                                  "wan node nailedup yes", "wan node save", "exit"}},
                      NailedCase{"PppoaOnDemand",
                                 "PPPoA",
                                 false,
                                 false,
                                 "PPPOE",
                                 {"sys syslog off", "wan pppoa drop", "wan node index 2",
                                  "wan node nailedup no", "wan node ppp idletime 300",
                                  "wan node save", "exit"}},
                      NailedCase{"PppoaRebootingModel",
                                 "PPPoA",
                                 true,
                                 true,
                                 "ACheckInternetConnection",
                                 {"sys syslog off", "exit"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no dial channel (a single ENET ENCAP routing channel), the step goes on to
// ACheckInternetConnection and records exactly one wait, of 5000.
TEST(SetNailedUpSteps, WithoutADialChannelOrAnAnswerTheLinesAreNotSent) {
  DiagRig none(DiagProfile(AcceptingCommands()));
  none.SetChannels({{"ENET ENCAP", "Routing"}});
  const StepRun run = none.Run("algoritm_set_nailed_up", kNailedOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("ACheckInternetConnection"));
  EXPECT_EQ(run.waits, std::vector<int>{5000});

  // A PPPoE channel on a silent console gives DeviceNotResponse instead.
  DiagRig silent(DiagProfile(AcceptingCommands()));
  silent.SetChannels({{"PPPoE", "Routing"}});
  silent.console->Stop();
  EXPECT_EQ(silent.Run("algoritm_set_nailed_up", kNailedOutcomes).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// ---- Extra channels ----

struct NeedCase {
  // The instance name.
  const char* name;
  // The channel list given to the rig.
  std::vector<ChannelSpec> channels;
  // The device's LAN, USB and powerline port counts.
  int lan, usb, powerline;
  // The expected outcome.
  const char* outcome;
};

class IsNeedPvc : public ::testing::TestWithParam<NeedCase> {};

// PortMappingUsed must be true exactly when the outcome is not "no". The console journal must stay
// empty, so the decision is made from channel data and port counts alone, without sending a
// command.
TEST_P(IsNeedPvc, DecidesByTheExtraChannelsAndThePorts) {
  const NeedCase& c = GetParam();
  DiagRig rig(DiagProfile(""));
  rig.SetChannels(c.channels);
  rig.device.Device.NUM_LAN = c.lan;
  rig.device.Device.NUM_USB = c.usb;
  rig.device.Device.NUM_PW = c.powerline;
  const StepRun run = rig.Run("algoritm_is_need_pvc", kNeedOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_EQ(rig.rig.Setup().PortMappingUsed, std::string(c.outcome) != "no");
  EXPECT_TRUE(rig.console->Journal().Received().empty());
}

// Shared channel specs. kRoutedIptv differs from kIptv in its "ROUTING" mode and its third field.
const ChannelSpec kInternet{"PPPoE", "Routing", 0, "1"};
const ChannelSpec kIptv{"ENET ENCAP", "Bridge", 1, "2"};
const ChannelSpec kVoip{"ENET ENCAP", "Bridge", 3, "3"};
const ChannelSpec kRoutedIptv{"ENET ENCAP", "ROUTING", 2, "2"};

// With IPTV and VoIP channels, two LAN ports or one LAN port plus one powerline port give
// iptv_voip, while one LAN port plus USB gives only iptv. VoIP alone gives voip with one LAN port
// and no with none. One extra bridge channel sharing the Internet's last field, or a routed IPTV
// channel, gives no even with four LAN ports.
INSTANTIATE_TEST_SUITE_P(
    Tariffs, IsNeedPvc,
    ::testing::Values(
        NeedCase{"IptvAndVoip", {kInternet, kIptv, kVoip}, 2, 0, 0, "iptv_voip"},
        NeedCase{"IptvAndVoipOverPowerline", {kInternet, kIptv, kVoip}, 1, 0, 1, "iptv_voip"},
        NeedCase{"IptvOnOneLanPortAndUsb", {kInternet, kIptv, kVoip}, 1, 1, 0, "iptv"},
        NeedCase{"VoipOnOneLanPort", {kInternet, kVoip}, 1, 0, 0, "voip"},
        NeedCase{"VoipWithoutPorts", {kInternet, kVoip}, 0, 0, 0, "no"},
        NeedCase{"OneGroup", {kInternet, {"ENET ENCAP", "Bridge", 3, "1"}}, 4, 1, 1, "no"},
        NeedCase{"RoutedIptvIsNoExtraChannel", {kInternet, kRoutedIptv}, 4, 0, 0, "no"}),
    [](const auto& info) { return std::string(info.param.name); });

// The channel's static-route data is set on both passes and only the model flag changes, so both
// are needed. The route name "Channel 2" comes from ChannelList[1], the second channel.
TEST(IsNeedPvcSteps, AStaticRouteNeedsTheChannelAndTheModel) {
  for (const bool model : {false, true}) {
    DiagRig rig(DiagProfile(""));
    rig.SetChannels({kInternet, kIptv});
    rig.providers->ChannelList[1]->FLAG_STATIC_ROUTE_P = true;
    rig.providers->ChannelList[1]->STATIC_ROUTE_SUBNET_IP = "10.10.0.0";
    rig.providers->ChannelList[1]->STATIC_ROUTE_SUBNET_BITS = "16";
    rig.device.Device.FLAG_STATIC_ROUTE_D = model;
    rig.Run("algoritm_is_need_pvc", kNeedOutcomes);
    EXPECT_EQ(rig.rig.Setup().StaticRouteNeeded, model);
    EXPECT_EQ(rig.rig.Setup().RouteSubnetIp, model ? "10.10.0.0" : "");
    EXPECT_EQ(rig.rig.Setup().RouteName, model ? "Channel 2" : "");
  }
}

// One rig is reused for three runs, so the ports and ManualMode carry over. Groups.at(1) throws if
// BuildGroups made fewer than two groups.
TEST(CheckPvcSteps, AGroupOfAnExtraChannelWithSeveralPortsIsChosenByHand) {
  DiagRig rig(DiagProfile(""));
  rig.SetChannels({kInternet, kIptv});
  rig.providers->BuildGroups(false);
  auto& iptv = *rig.providers->Groups.at(1);
  iptv.Ports.push_back(std::make_unique<TPort>());
  // After one added port, the step goes on with Next.
  EXPECT_EQ(rig.Run("algoritm_check_pvc", {"CheckPVC2", "Next"}).outcome,
            std::optional<std::string>("Next"));
  iptv.Ports.push_back(std::make_unique<TPort>());
  // A second added port makes the group a choice, so the step leads to CheckPVC2.
  EXPECT_EQ(rig.Run("algoritm_check_pvc", {"CheckPVC2", "Next"}).outcome,
            std::optional<std::string>("CheckPVC2"));
  // With ManualMode set, the same two-port group gives Next instead.
  rig.rig.Setup().ManualMode = true;
  EXPECT_EQ(rig.Run("algoritm_check_pvc", {"CheckPVC2", "Next"}).outcome,
            std::optional<std::string>("Next"));
}

}  // namespace
