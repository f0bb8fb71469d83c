/*
 * Tests TSetup, the settings object shared by the engine. It covers its constructor defaults and
 * reading an INI file from the program folder, where section and key names match in any case, the
 * first of two duplicate keys wins and quotes are stripped. It also covers device addresses
 * remembered in the registry, and helpers for VPN keys, scan-text parsing, the best channel and
 * the list of secrets for log masking. EngineFixture supplies temporary program and desktop
 * folders and a registry store, and MakeSetup builds TSetup from them, so files and registry
 * values must be written before it is called.
 */
#include "Ordana/engine/TSetup.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/LogSecrets.h"
#include "Ordana/engine/RegistryStore.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Only channel, signal and key are set; every other field keeps the empty record's zero defaults.
TWLAN Network(int32_t channel, int32_t signal, const std::string& key = {}) {
  TWLAN network;
  network.Channel = channel;
  network.Signal = signal;
  network.Key = key;
  return network;
}

// A network record starts empty: one the survey did not fill is an open access point, so the
// pages after it preselect "none" and keep the name and security locked.
TEST(TSetup, ANetworkRecordStartsEmpty) {
  const TWLAN network;
  EXPECT_EQ(network.Band, 0);
  EXPECT_EQ(network.Mode, 0);
  EXPECT_EQ(network.Security, 0);
  EXPECT_EQ(network.Channel, 0);
  EXPECT_TRUE(network.Ssid.empty() && network.Key.empty());
}

// No settings file exists, so every value comes from the built-in defaults. ProgramDir carries a
// trailing "/" and DesktopDir none.
TEST(TSetup, DefaultsWithoutSettingsFile) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  EXPECT_EQ(s.FtpDelaySec, 120);
  EXPECT_EQ(s.ProviderFile, "provider.xml");
  EXPECT_EQ(s.DeviceFile, "device.xml");
  EXPECT_EQ(s.RasPrompt, "ras>");
  EXPECT_EQ(s.SysAtshCommand, "sys atsh");
  EXPECT_EQ(s.WanAdslStatusCommand, "wan hwsar disp");
  EXPECT_EQ(s.DefaultNmk, "HomePlugAV");
  EXPECT_EQ(s.IniFileName, "SETUP.INI");
  EXPECT_EQ(s.ProgramDir, env.program.Path().string() + "/");
  EXPECT_EQ(s.DesktopDir, env.desktop.Path().string());
  EXPECT_FALSE(
      std::filesystem::exists(env.program.Path() / "SETUP.INI"));  // reading creates nothing
}

TEST(TSetup, ConstructorDefaults) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  EXPECT_EQ(s.Modulation, "multimode");
  EXPECT_EQ(s.WlanSecurity, 4);
  EXPECT_EQ(s.WlanMode, 2);
  EXPECT_EQ(s.MenuChoice, 1);
  EXPECT_EQ(s.SipProviderIndex, -1);
  EXPECT_EQ(s.WanVpn.AuthType, 4);
  EXPECT_EQ(s.WanVpn.Encryption, 0);
  // Flags that start true; the atomics in the next list need load() to be read as bool.
  for (bool flag :
       {s.SipStatusOpen, s.DialRulesSet, s.InternetOk, s.WanPppoe.SafeMode, s.WanIpSettings.DnsAuto,
        s.WlanNoScan, s.WlanScanAgain, s.RebuildPortGrid, s.ChannelsLoadPending, s.WlanModeN})
    EXPECT_TRUE(flag);
  for (bool flag :
       {s.CancelRequested.load(), s.EndRequested.load(), s.ServiceMode.load(), s.FinalMenu,
        s.NoStartPage, s.WlanStatusOpen, s.HpavStatusOpen, s.FaxMode, s.AnnexB, s.WlanScanOn,
        s.SkipLineDiag, s.WanPppoe.NoWanIp, s.WanPppoe.UseServiceName, s.WanVpn.Mppe,
        s.Wan8021xLogin.Enabled, s.FactoryPasswordReset, s.WlanOff})
    EXPECT_FALSE(flag);
  EXPECT_FALSE(s.WlanNetworks.has_value());
  EXPECT_FALSE(s.WlanScanResult.has_value());
  EXPECT_EQ(s.CurrentDevice, nullptr);
  EXPECT_TRUE(s.Routes.empty());
  EXPECT_TRUE(s.DakList.empty());
  EXPECT_EQ(s.R5300TmvTime, 0);
}

TEST(TSetup, ReadsSettingsFileWithProfileSemantics) {
  EngineFixture env;
  // Section names, key names and line ends differ in case or form on purpose. devicefile appears
  // twice and only the first, quoted value counts. The quoted RAS prompt keeps its spaces.
  // SysAtshCommand and ProviderFile are absent, so they keep their defaults.
  WriteText(env.program.Path() / "SETUP.INI",
            "[default_settings]\r\nftp_delay_cec = "
            "45\r\ndefault_nmk=Site-Key-1\r\n[xml]\r\ndevicefile=\"devices-2.xml\"\r\n"
            "DeviceFile=ignored.xml\r\n[TELNET]\r\nCI_RAS_CHAR=\"  ras# "
            "\"\r\nF_CI_WAN_ADSL_ST=adsl info\r\n");
  TSetup& s = env.MakeSetup();
  EXPECT_EQ(s.FtpDelaySec, 45);
  EXPECT_EQ(s.DefaultNmk, "Site-Key-1");
  EXPECT_EQ(s.DeviceFile, "devices-2.xml");
  EXPECT_EQ(s.ProviderFile, "provider.xml");
  EXPECT_EQ(s.RasPrompt, "  ras# ");
  EXPECT_EQ(s.SysAtshCommand, "sys atsh");
  EXPECT_EQ(s.WanAdslStatusCommand, "adsl info");
}

TEST(TSetup, OtherSettingsFileName) {
  EngineFixture env;
  // The settings file name is a MakeSetup argument; here the section and key are upper case and
  // the lines end in LF only.
  WriteText(env.program.Path() / "OTHER.INI", "[DEFAULT_SETTINGS]\nFTP_DELAY_CEC=7\n");
  EXPECT_EQ(env.MakeSetup("OTHER.INI").FtpDelaySec, 7);
}

TEST(TSetup, RemembersDeviceAddressesFromTheRegistry) {
  EngineFixture env;
  // The time 46000.5 must read back exactly, not rounded.
  RegWriteR5300TMVAddress("192.168.1.20", "00:aa", 46000.5, env.reg);
  RegWriteR5301VLAddress("192.168.1.30", "00:bb", env.reg);
  TSetup& s = env.MakeSetup();
  EXPECT_EQ(s.R5300TmvIp, "192.168.1.20");
  EXPECT_EQ(s.R5300TmvMac, "00:aa");
  EXPECT_EQ(s.R5300TmvTime, 46000.5);
  EXPECT_EQ(s.R5301VlIp, "192.168.1.30");
  EXPECT_EQ(s.R5301VlMac, "00:bb");
}

TEST(TSetup, DamagedRememberedTimeDoesNotStopTheStart) {
  EngineFixture env;
  RegWriteR5300TMVAddress("192.168.1.20", "00:aa", 1, env.reg);
  // Overwrites the stored time "dt" with an int while the helper stores a fractional time; reading
  // it fails, yet construction goes on with the address kept and the time left at 0.
  env.reg
      .Open(platform::win::Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\R5300TMV", false)
      ->WriteInt("dt", 5);
  TSetup* s = nullptr;
  ASSERT_NO_THROW(s = &env.MakeSetup());
  EXPECT_EQ(s->R5300TmvIp, "192.168.1.20");
  EXPECT_EQ(s->R5300TmvTime, 0);
}

TEST(TSetup, ProgramFilesFolderFromTheRegistry) {
  EngineFixture env;
  // ProgramFilesDir is taken from this registry value, not from the environment.
  env.reg
      .Open(platform::win::Hive::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", true)
      ->WriteString("ProgramFilesDir", "/opt");
  EXPECT_EQ(env.MakeSetup().ProgramFilesDir, "/opt");
}

TEST(TSetup, VpnKeys) {
  const struct {
    bool mppe;
    uint8_t auth;
    const char *mppeKey, *authKey;
  } cases[] = {
      {true, 2, "4", "2"},  {true, 3, "4", "3"}, {true, 1, "0", "1"},
      {false, 3, "0", "3"}, {true, 5, "0", "0"}, {false, 4, "0", "4"},
  };
  for (const auto& c : cases) {
    TWLAN_PPTP vpn;
    vpn.Mppe = c.mppe;
    vpn.AuthType = c.auth;
    EXPECT_EQ(vpn.MppeKey(), c.mppeKey) << int(c.auth);
    EXPECT_EQ(vpn.AuthTypeKey(), c.authKey) << int(c.auth);
  }
}

TEST(TSetup, ScanColumns) {
  const struct {
    const char* text;
    uint8_t security;
  } security[] = {{"NO", 0},       {"WEP", 1},  {"WPA", 2},     {"WPA/WPA2", 2},
                  {"WPA2/WPA", 2}, {"WPA2", 3}, {"WPA-PSK", 4}, {"WPA-PSK WPA2-PSK TKIP", 4},
                  {"WPA2-PSK", 5}, {"wpa2", 6}, {"", 6}};
  for (const auto& c : security) EXPECT_EQ(TWLAN::SecurityFromText(c.text), c.security) << c.text;
  EXPECT_EQ(TWLAN::BandFromText("(B)"), 0);
  EXPECT_EQ(TWLAN::BandFromText("(G)"), 1);
  EXPECT_EQ(TWLAN::BandFromText("(B+G)"), 2);
  EXPECT_EQ(TWLAN::BandFromText("(N)"), 3);
  EXPECT_EQ(TWLAN::ModeFromText("AP"), 0);
  EXPECT_EQ(TWLAN::ModeFromText("Ad hoc"), 1);
  EXPECT_EQ(TWLAN::ModeFromText("Mesh"), 2);
}

TEST(TSetup, BestWlanChannelReportsZeroOnAnyFailure) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  std::vector<std::pair<int32_t, int32_t>> seen;
  // The chooser receives (channel, signal) pairs from the scan result and throws for channels
  // outside 1 to 14.
  s.ChannelChooser = [&](const std::vector<std::pair<int32_t, int32_t>>& networks) {
    seen = networks;
    for (const auto& [channel, signal] : networks)
      if (channel < 1 || channel > 14) throw std::out_of_range("channel");
    return 1;
  };
  // With no scan result the chooser is not asked; a chooser that throws and a null chooser also
  // give 0.
  EXPECT_EQ(s.BestWlanChannel(), 0);  // no scan yet
  s.WlanScanResult.emplace();
  EXPECT_EQ(s.BestWlanChannel(), 1);  // the chooser's answer for no networks
  s.WlanScanResult->push_back(Network(6, 80));
  EXPECT_EQ(s.BestWlanChannel(), 1);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{6, 80}}));
  // Channel 0 makes the chooser throw out_of_range, so the result falls back to 0.
  s.WlanScanResult->push_back(Network(0, 10));
  EXPECT_EQ(s.BestWlanChannel(), 0);
  s.ChannelChooser = nullptr;
  EXPECT_EQ(s.BestWlanChannel(), 0);
}

TEST(TSetup, WlanSettingsFileNameNeedsACurrentDevice) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  FakeDevice device;
  s.DeviceFacts = &device;
  // DeviceFacts alone is not enough; with CurrentDevice null the name cannot be built and
  // logic_error is thrown.
  EXPECT_THROW(s.WlanSettingsFileName(), std::logic_error);
  s.CurrentDevice = device.Dev();
  EXPECT_EQ(s.WlanSettingsFileName(), "Orvek R-5300 TMV - Настройка сети Wi-Fi.txt");
}

TEST(TSetup, SecretsCoverEveryPasswordAndKey) {
  EngineFixture env;
  TSetup& s = env.MakeSetup();
  FakeDevice device;
  s.DeviceFacts = &device;
  s.CurrentDevice = device.Dev();
  s.ChannelPassword = "p1";
  s.NewDevicePassword = "p2";
  s.NewDevicePasswordRepeat = "p3";
  s.SipPassword = "p4";
  s.WanPppoe.Password = "p5";
  s.WanVpn.Password = "p6";
  s.Wan8021xLogin.Password = "p7";
  s.WlanKey = "p8";
  s.Nmk = "p9";
  s.PrevNmk = "p10";
  s.DakEntry = "p11";
  s.ResultPassword = "p12";
  s.DakList.push_back(std::make_unique<TDAK>(TDAK{"p13", false}));
  s.CurrentWlan = Network(0, 0, "p14");
  s.WlanNetworks.emplace().push_back(Network(0, 0, "p15"));
  s.WlanScanResult.emplace().push_back(Network(0, 0, "p16"));
  LogSecrets::Entry otherLayer;
  // p17 is set only on a separate LogSecrets::Entry, yet it must appear in Secrets(), which
  // therefore also gathers secrets set through LogSecrets.
  otherLayer.Set({"p17"});
  s.DakErrors.push_back("p18");
  s.FactoryPassword = "p19";
  const auto secrets = s.Secrets();
  // Order is checked only at the front: ChannelPassword first, then the device's password
  // "devpass"; the rest just have to be present.
  EXPECT_EQ(secrets.front(), "p1");
  EXPECT_EQ(secrets[1], "devpass");
  for (int i = 2; i <= 19; ++i)
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "p" + std::to_string(i)), secrets.end())
        << i;
}

}  // namespace
