// The router powerline steps through the factory against the sample VRX718S EE's simulated
// console over the real Kestrum.so: the lines of each step's own session, its waits, its outcome
// and what it leaves in the wizard state and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/engine/RegistryStore.h"
#include "Ordana/steps/powerline/RouterPowerlineAction.h"
#include "tests/Ordana/steps/KestrumRegistry.h"
#include "tests/Ordana/steps/powerline/PowerlineRig.h"

namespace router_powerline_rig_test {

const auto* const kRegistry = ::testing::AddGlobalTestEnvironment(new KestrumRegistry);

constexpr const char* kModel = kPowerlineModel;
const std::vector<std::string> kMac55 = {"00:11:22:33:44:55"};
const std::vector<std::string> kTwo = {"00:11:22:33:44:55", "00:11:22:33:44:66"};

devsim::DeviceProfile WithPlc(const std::string& value) { return WithVariable("plc", value); }

// The first reading switches an off part on, lists the adapters and reads the stored password
// and the registration kept from before.
TEST(RouterPowerline, TheFirstReadingFillsTheState) {
  PowerlineRig device(WithPlc("off"));
  RegWritePowerlineMacs(kMac55, device.Registry());
  RegWritePowerlineDaks({"ABCD-EFGH-IJKL-MNOP"}, device.Registry());
  device.State().PowerlineCheck = 2;
  const StepRun run = device.Run("hql_pw_a_check", {"Next"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc status", "plc switch on",
                                                      "plc switch off", "plc switch on", "plc disp",
                                                      "plc nmk get", "plc encrypt get", "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {6000, 5000}));
  const TSetup& state = device.State();
  EXPECT_EQ(state.PowerlineCheck, 0);
  EXPECT_EQ(state.PowerlineFound, kTwo);
  EXPECT_EQ(state.Nmk, "HomePlugAV");
  EXPECT_EQ(state.PrevNmk, "HomePlugAV");
  EXPECT_EQ(state.HpavSecureChoice, 0);
  EXPECT_EQ(state.PowerlineRegistered, kMac55);
  EXPECT_EQ(state.PowerlineDaks, std::vector<std::string>{"ABCD-EFGH-IJKL-MNOP"});
}

// The password read back is never in the log, and an answer without the marker leaves it empty.
TEST(RouterPowerline, TheStoredPasswordStaysOutOfTheLog) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& variable : profile.variables)
    if (variable.name == "nmk") variable.value = "Kvartira-7731";
  PowerlineRig device(std::move(profile));
  EXPECT_EQ(device.Run("hql_pw_a_check", {"Next"}).outcome, std::optional<std::string>("Next"));
  device.Lines();
  EXPECT_EQ(device.State().Nmk, "Kvartira-7731");
  EXPECT_FALSE(device.Logged("Kvartira-7731"));
}

// The password and keys go out in order, each key after its wait; a refused key is listed as
// stored, and neither password nor key shows in the log, also in the upper case it was sent in.
TEST(RouterPowerline, TheSetupWritesPasswordAndKeys) {
  PowerlineRig device;
  TSetup& state = device.State();
  state.Nmk = "Kvartira-7731";
  state.PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP", "zzzz-zzzz-zzzz-zzzz"};
  const StepRun run = device.Run("hql_pw_a_setup", {"OK"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc nmk set Kvartira-7731", "plc nmk save",
                                                      "plc dak add ABCD-EFGH-IJKL-MNOP",
                                                      "plc dak add ZZZZ-ZZZZ-ZZZZ-ZZZZ", "exit"}));
  EXPECT_TRUE(WaitedInOrder(run.waits, {100, 2000, 15000, 15000}));
  EXPECT_EQ(state.DakErrors, std::vector<std::string>{"zzzz-zzzz-zzzz-zzzz"});
  EXPECT_EQ(device.console->Variable("nmk"), "Kvartira-7731");
  EXPECT_FALSE(device.Logged("Kvartira-7731"));
  EXPECT_FALSE(device.Logged("ZZZZ-ZZZZ-ZZZZ-ZZZZ"));
  EXPECT_FALSE(device.Logged("ABCD-EFGH-IJKL-MNOP"));

  // The adapter whose key was taken joins the network: the re-check finds it new.
  state.PowerlineFound = kTwo;
  EXPECT_EQ(device.Run("hql_pw_a_check_new", {"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"}).outcome,
            std::optional<std::string>("NEW"));
  EXPECT_EQ(state.PowerlineNew, std::vector<std::string>{"00:11:22:33:44:77"});
}

// A session dropped in the middle of the keys: the key lost and those after it count as
// refused, the set-up as failed, and the step ends.
TEST(RouterPowerline, ASessionDroppedAmidTheKeysLosesNoKey) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc dak add QRST-UVWX-YZAB-CDEF") rule.dropOnCall = 1;
  PowerlineRig device(std::move(profile));
  TSetup& state = device.State();
  state.Nmk = "Kvartira-7731";
  state.PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP", "QRST-UVWX-YZAB-CDEF", "ZZZZ-ZZZZ-ZZZZ-ZZZZ"};
  const StepRun run = device.Run("hql_pw_a_setup", {"OK"});
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(state.DakErrors,
            (std::vector<std::string>{"QRST-UVWX-YZAB-CDEF", "ZZZZ-ZZZZ-ZZZZ-ZZZZ"}));
  EXPECT_EQ(state.PowerlineDaks.size(), 3u);
  EXPECT_TRUE(device.Logged("went unanswered"));
  EXPECT_TRUE(device.Logged("reported as failed"));
}

// A listing without its rule line is read from its second line on, and the log says so.
TEST(RouterPowerline, AListingWithoutItsRuleIsReadFromItsSecondLine) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc disp") rule.reply = "stations\r\n00:11:22:33:44:55 AV";
  PowerlineRig device(std::move(profile));
  EXPECT_EQ(device.Run("hql_pw_a_check", {"Next"}).outcome, std::optional<std::string>("Next"));
  device.Lines();
  EXPECT_EQ(device.State().PowerlineFound, kMac55);
  EXPECT_TRUE(device.Logged("has no \"=========\" line"));
}

// A password that cannot be one word of its line sends nothing at all.
TEST(RouterPowerline, ASetupWithABadPasswordSendsNothing) {
  for (const std::string nmk : {"Dom 4521", "Dom\r\nsys reboot", ""}) {
    SCOPED_TRACE(nmk);
    PowerlineRig device;
    device.State().Nmk = nmk;
    device.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
    const StepRun run = device.Run("hql_pw_a_setup", {"OK"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("OK"));
    EXPECT_EQ(device.console->SessionCount(), 0u);
    EXPECT_TRUE(device.Logged("cannot be sent"));
  }
}

// A set-up the router did not take is not shown or stored as its network: with the scenario's
// outcomes a refused value goes back to the key page (the typed values kept there), a router that
// took nothing to the page that says it did not answer; either way the state holds what the
// router has, so the re-check stores no password or key it never got. A key the router refused is
// not stored as registered.
TEST(RouterPowerline, WhatTheRouterDidNotTakeIsNeitherShownNorStored) {
  const std::vector<std::string> scenario = {"OK", "Error", "DeviceNotResponse"};
  const std::vector<std::string> recheck = {"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"};
  const std::vector<std::string> storedKeys = {"QRST-UVWX-YZAB-CDEF"};
  const struct {
    const char* name;
    std::string nmk;
    bool dropAtPassword;
    std::vector<std::string> outcomes;
    const char* outcome;
    std::string nmkAfter;                 // in the state, and stored by the re-check
    std::vector<std::string> keysStored;  // by the re-check
  } cases[] = {
      {"GoneAtThePassword", "Kvartira-7731", true, scenario, "DeviceNotResponse", "Old-Password-1",
       storedKeys},
      {"GoneWithoutTheScenariosOutcome",
       "Kvartira-7731",
       true,
       {"OK"},
       "OK",
       "Old-Password-1",
       storedKeys},
      {"RefusedValueWithoutTheScenariosOutcome",
       "Dom 4521",
       false,
       {"OK"},
       "OK",
       "Old-Password-1",
       storedKeys},
      {"ARefusedKey",
       "Kvartira-7731",
       false,
       scenario,
       "OK",
       "Kvartira-7731",
       {"ABCD-EFGH-IJKL-MNOP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    devsim::DeviceProfile profile = ModelProfile(kModel);
    if (c.dropAtPassword)
      for (auto& rule : profile.commands)
        if (rule.command.rfind("plc nmk set", 0) == 0) rule.dropOnCall = 1;
    PowerlineRig device(std::move(profile));
    TSetup& state = device.State();
    RegWritePowerlineDaks(storedKeys, device.Registry());
    state.PrevNmk = "Old-Password-1";
    state.Nmk = c.nmk;
    state.PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP", "zzzz-zzzz-zzzz-zzzz"};
    EXPECT_EQ(device.Run("hql_pw_a_setup", c.outcomes).outcome,
              std::optional<std::string>(c.outcome));
    EXPECT_EQ(state.Nmk, c.nmkAfter);
    device.Run("hql_pw_a_check_new", recheck);
    std::string nmk;
    std::vector<std::string> keys;
    RegReadPowerlineNmk(nmk, state.DefaultNmk, device.Registry());
    RegReadPowerlineDaks(keys, device.Registry());
    EXPECT_EQ(nmk, c.nmkAfter);
    EXPECT_EQ(keys, c.keysStored);
  }

  // The key page gets back the values it can correct, with its message.
  PowerlineRig refused;
  refused.State().Nmk = "Dom 4521";
  refused.State().PowerlineCheck = 0;
  EXPECT_EQ(refused.Run("hql_pw_a_setup", scenario).outcome, std::optional<std::string>("Error"));
  EXPECT_EQ(refused.State().Nmk, "Dom 4521");
  EXPECT_EQ(refused.State().PowerlineCheck, 2);
}

// The re-check after a set-up: the new listing against the first, the registration stored.
// The registry keeps what reads back as it was written: a listed name that is no MAC address
// and a password of bytes that are no text are left out (the stored password stays).
TEST(RouterPowerline, TheRecheckStoresTheRegistration) {
  struct Case {
    const char* name;
    const char* extraRow;  // a row of the listing after the sample's, or nullptr
    std::string nmk;
    const char* storedNmk;
  };
  for (const Case& c : {Case{"the sample", nullptr, "Kvartira-7731", "Kvartira-7731"},
                        Case{"bytes that are no text", "\xff\xfe\xc3 AV 1.1 remote",
                             "Kv\xe0rtira-7731", "Old-Key-4410"}}) {
    SCOPED_TRACE(c.name);
    devsim::DeviceProfile profile = ModelProfile(kModel);
    if (c.extraRow) {
      for (auto& rule : profile.commands)
        if (rule.command == "plc disp" && rule.guards.empty())
          rule.reply += "\r\n" + std::string(c.extraRow);
    }
    PowerlineRig device(std::move(profile));
    TSetup& state = device.State();
    RegWritePowerlineNmk("Old-Key-4410", device.Registry());
    state.PowerlineFound = kMac55;
    state.PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
    state.Nmk = c.nmk;
    state.HpavSecureChoice = 1;
    const StepRun run = device.Run("hql_pw_a_check_new", {"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"});
    EXPECT_EQ(run.outcome, std::optional<std::string>("NEW"));
    EXPECT_EQ(device.Lines(),
              (std::vector<std::string>{"plc switch off", "plc switch on", "plc disp", "exit"}));
    EXPECT_TRUE(WaitedInOrder(run.waits, {15000, 5000, 5000}));
    EXPECT_EQ(state.PowerlineNew.front(), "00:11:22:33:44:66");
    std::vector<std::string> macs, keys;
    RegReadPowerlineMacs(macs, device.Registry());
    RegReadPowerlineDaks(keys, device.Registry());
    std::string nmk;
    RegReadPowerlineNmk(nmk, state.DefaultNmk, device.Registry());
    EXPECT_EQ(macs, kTwo);
    EXPECT_EQ(keys, state.PowerlineDaks);
    EXPECT_EQ(nmk, c.storedNmk);
    EXPECT_TRUE(RegReadPowerlineEncrypt(device.Registry()));
  }
}

// At most kMaxStoredAdapters adapters are kept, MAC-shaped ones only; what is left is logged.
TEST(RouterPowerline, OnlyMacShapedAdaptersAreKeptUpToTheCap) {
  std::vector<std::string> listed = {"adapter-1", "00:11:22:33:44:55"};
  for (std::size_t i = 0; i < powerline::kMaxStoredAdapters + 5; ++i) {
    char mac[18];
    std::snprintf(mac, sizeof mac, "02:00:00:00:%02x:%02x", static_cast<unsigned>(i / 256),
                  static_cast<unsigned>(i % 256));
    listed.push_back(mac);
  }
  std::vector<std::string> log;
  const auto kept =
      powerline::StorableAdapters(listed, [&log](const std::string& line) { log.push_back(line); });
  ASSERT_EQ(kept.size(), powerline::kMaxStoredAdapters);
  EXPECT_EQ(kept.front(), "00:11:22:33:44:55");
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find("no MAC address"), std::string::npos);
  EXPECT_NE(log[1].find("the rest are not kept"), std::string::npos);
}

// A part switched off lists nothing; a device that is gone is not found.
TEST(RouterPowerline, TheRecheckFindsNothingOnAnOffPartOrAGoneDevice) {
  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc switch on") rule.sets = {};
  PowerlineRig stays(std::move(profile));
  stays.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
  EXPECT_EQ(stays.Run("hql_pw_a_check_new", {"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"}).outcome,
            std::optional<std::string>("NOT_FOUND"));
  EXPECT_TRUE(stays.State().PowerlineDevices.empty());

  PowerlineRig gone;
  gone.console->Stop();
  EXPECT_EQ(gone.Run("hql_pw_a_check_new", {"NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"}).outcome,
            std::optional<std::string>("NOT_FOUND"));
}

TEST(RouterPowerline, SwitchOffAndTheEncryptQuestion) {
  PowerlineRig device;
  device.State().PowerlineCheck = 1;
  EXPECT_EQ(device.Run("hql_pw_a_set_off", {"Next"}).outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(device.Lines(), (std::vector<std::string>{"plc switch off", "exit"}));
  EXPECT_EQ(device.console->Variable("plc"), "off");
  EXPECT_EQ(device.State().PowerlineCheck, 0);

  devsim::DeviceProfile profile = ModelProfile(kModel);
  for (auto& rule : profile.commands)
    if (rule.command == "plc encrypt get") rule.reply = "HomePlug AV key is not sync";
  PowerlineRig buttons(std::move(profile));
  EXPECT_EQ(buttons.Run("hql_pw_a_check_encryp_manual", {"Encrypt", "Manual"}).outcome,
            std::optional<std::string>("Encrypt"));
  PowerlineRig manual;
  EXPECT_EQ(manual.Run("hql_pw_a_check_encryp_manual", {"Encrypt", "Manual"}).outcome,
            std::optional<std::string>("Manual"));
}

TEST(RouterPowerline, RegistrationDecisions) {
  struct Case {
    std::optional<std::string> storedNmk;
    std::string nmk;
    std::vector<std::string> registered;
    uint8_t secure;
    const char* outcome;
  };
  for (const Case& c : std::vector<Case>{
           {"Kvartira-7731", "HomePlugAV", kMac55, 0, "SEC_REG_YES"},
           {"Kvartira-7731", "HomePlugAV", {}, 1, "ADD_ENCR_YES"},
           {"Kvartira-7731", "Kvartira-7731", kMac55, 0, "SEC_REG_NO"},
           {std::nullopt, "HomePlugAV", kMac55, 0, "SEC_REG_NO"},
       }) {
    SCOPED_TRACE(c.outcome);
    PowerlineRig device;
    if (c.storedNmk) RegWritePowerlineNmk(*c.storedNmk, device.Registry());
    device.State().Nmk = c.nmk;
    device.State().PowerlineRegistered = c.registered;
    device.State().HpavSecureChoice = c.secure;
    EXPECT_EQ(device.Run("hql_pw_a_mac_list_check", {"SEC_REG_YES", "ADD_ENCR_YES", "SEC_REG_NO"})
                  .outcome,
              std::optional<std::string>(c.outcome));
  }

  PowerlineRig stored;
  RegWritePowerlineNmk("Kvartira-7731", stored.Registry());
  EXPECT_EQ(stored.Run("hql_pw_a_check_reg_encrypt", {"Yes", "No"}).outcome,
            std::optional<std::string>("No"));
  EXPECT_EQ(stored.State().Nmk, "Kvartira-7731");
  RegWritePowerlineEncrypt(true, stored.Registry());
  EXPECT_EQ(stored.Run("hql_pw_a_check_reg_encrypt", {"Yes", "No"}).outcome,
            std::optional<std::string>("Yes"));
}

TEST(RouterPowerline, IptvOverPowerline) {
  struct Case {
    uint8_t mode, connector;
    const char* outcome;
  };
  for (const Case& c : std::vector<Case>{
           {2, 5, "Off"}, {2, 6, "Off"}, {2, 4, "Menu"}, {0, 5, "Menu"}, {1, 6, "Menu"}}) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.connector));
    PowerlineRig device;
    device.State().HpavMode = c.mode;
    device.State().IptvConnector = c.connector;
    EXPECT_EQ(device.Run("hql_sa_check_iptv_hpav", {"DeviceNotResponse", "Menu", "Off"}).outcome,
              std::optional<std::string>(c.outcome));
  }
  PowerlineRig gone;
  gone.console->Stop();
  EXPECT_EQ(gone.Run("hql_sa_check_iptv_hpav", {"DeviceNotResponse", "Menu", "Off"}).outcome,
            std::optional<std::string>("DeviceNotResponse"));
}

// A cancel in the long wait before a login ends the step there: no session, no outcome.
TEST(RouterPowerline, ACancelInTheFirstWaitEndsTheStep) {
  for (const auto& [type, wait] : std::vector<std::pair<std::string, int>>{
           {"hql_pw_a_check", 6000}, {"hql_pw_a_check_new", 15000}}) {
    SCOPED_TRACE(type);
    PowerlineRig device;
    device.State().PowerlineDaks = {"ABCD-EFGH-IJKL-MNOP"};
    CancelAtWaitOf cancel(device.rig.Waits(), device.State(), wait);
    device.rig.Services().waits = &cancel;
    const StepRun run = device.Run(type, {"Next", "NOT_FOUND", "NEW", "NO_NEW", "NEW_NMK"});
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(device.console->SessionCount(), 0u);
    EXPECT_TRUE(device.Logged("Stopped"));
  }
}

// In service mode no step touches the console or names an outcome.
TEST(RouterPowerline, ServiceModeSendsNothing) {
  for (const char* type :
       {"hql_pw_a_check", "hql_pw_a_setup", "hql_pw_a_check_new", "hql_pw_a_set_off",
        "hql_pw_a_check_encryp_manual", "hql_sa_check_iptv_hpav", "hql_pw_a_mac_list_check",
        "hql_pw_a_check_reg_encrypt"}) {
    SCOPED_TRACE(type);
    PowerlineRig device;
    device.State().ServiceMode = true;
    device.State().Nmk = "Kvartira-7731";
    const StepRun run = device.Run(type, {"Next", "OK"});
    EXPECT_EQ(run.outcome, std::nullopt);
    EXPECT_EQ(device.console->SessionCount(), 0u);
  }
}

}  // namespace router_powerline_rig_test
