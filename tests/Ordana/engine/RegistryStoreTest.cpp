/*
 * Tests the registry store functions on a registry kept in a temporary folder by EngineFixture.
 * Values go in through the writers and come back through the readers, or are damaged by hand
 * through the raw keys, to check round trips, defaults, what a failed read leaves, and stale
 * values. One test drops write rights in a child process. The last test uses the wizard state made
 * by the fixture.
 */
#include "Ordana/engine/RegistryStore.h"

#include "tests/Ordana/engine/EngineTestSupport.h"
#include "Ordana/engine/TXML.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

using platform::win::Hive;

namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  // Opens the powerline key directly, so tests can damage raw values or check what the writers
  // stored.
  std::unique_ptr<platform::win::RegistryKey> Powerline() {
    return env.reg.Open(Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\VRX718S\\HPAV", true);
  }
  EngineFixture env;
  platform::win::Registry& reg = env.reg;
};

TEST_F(RegistryStoreTest, RemembersAddressesWithTheirTime) {
  // The time comes back as the exact double written.
  RegWriteR5300TMVAddress("192.168.1.7", "00:11:22:33:44:55", 46367.6875, reg);
  std::string ip, mac;
  double time = 0;
  ASSERT_TRUE(RegReadR5300TMVAddress(ip, mac, time, reg));
  EXPECT_EQ(ip, "192.168.1.7");
  EXPECT_EQ(mac, "00:11:22:33:44:55");
  EXPECT_EQ(time, 46367.6875);

  RegWriteR5301VLAddress("10.0.0.2", "aa:bb", reg);
  ASSERT_TRUE(RegReadR5301VLAddress(ip, mac, reg));
  EXPECT_EQ(ip, "10.0.0.2");
  // After the delete the read fails and leaves ip as the earlier read set it.
  RegDeleteR5301VLAddress(reg);
  EXPECT_FALSE(RegReadR5301VLAddress(ip, mac, reg));
  EXPECT_EQ(ip, "10.0.0.2");  // unchanged
}

TEST_F(RegistryStoreTest, DamagedTimeReadsAsZero) {
  RegWriteR5300TMVAddress("192.168.1.7", "mac", 1.5, reg);
  auto key = reg.Open(Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\R5300TMV", false);
  // Pass 0 stores text that is not a time, pass 1 removes the value; both read as time 0 while the
  // address still reads.
  for (int damage = 0; damage < 2; ++damage) {
    if (damage == 0)
      key->WriteString("dt", "not a time");
    else
      key->DeleteValue("dt");
    std::string ip, mac;
    double time = 7;
    EXPECT_TRUE(RegReadR5300TMVAddress(ip, mac, time, reg));
    EXPECT_EQ(ip, "192.168.1.7");
    EXPECT_EQ(time, 0);
  }
}

TEST_F(RegistryStoreTest, FailedAddressReadLeavesTheArgumentsUnchanged) {
  RegWriteR5300TMVAddress("192.168.1.7", "mac", 1.5, reg);
  // Storing the mac as an integer makes the whole read fail: ip and time stay unchanged too,
  // though they were stored well.
  reg.Open(Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\R5300TMV", false)
      ->WriteInt("mac", 1);
  std::string ip = "kept", mac = "kept";
  double time = 3;
  EXPECT_FALSE(RegReadR5300TMVAddress(ip, mac, time, reg));
  EXPECT_EQ(ip + mac, "keptkept");
  EXPECT_EQ(time, 3);
}

TEST_F(RegistryStoreTest, DeviceListIsKeyedByLowerCaseMac) {
  RegWriteDeviceListEntry("00:AA:BB:CC:DD:EE", "R-5300", reg);
  std::string model = "old";
  // Written with an upper-case mac and found with a lower-case one. A mac not in a list that
  // exists sets the model to empty, while with no list at all (next test) the model is kept.
  RegReadDeviceListEntry("00:aa:bb:cc:dd:ee", model, reg);
  EXPECT_EQ(model, "R-5300");
  RegReadDeviceListEntry("00:AA:BB:CC:DD:EF", model, reg);
  EXPECT_EQ(model, "");
}

TEST_F(RegistryStoreTest, MissingKeysLeaveValuesAndGiveDefaults) {
  std::string model = "kept", ip = "kept", mac, p8 = "8", p = "p", nmk;
  double time = 3;
  std::vector<std::string> list{"stale"};
  RegReadDeviceListEntry("aa", model, reg);
  EXPECT_EQ(model, "kept");
  EXPECT_FALSE(RegReadR5300TMVAddress(ip, mac, time, reg));
  EXPECT_EQ(ip, "kept");
  EXPECT_EQ(time, 3);
  // The list is cleared, not kept, when nothing is stored.
  RegReadPowerlineMacs(list, reg);
  EXPECT_TRUE(list.empty());
  // With nothing stored the nmk is the default passed in.
  RegReadPowerlineNmk(nmk, kHomePlugAvDefaultNmk, reg);
  EXPECT_EQ(nmk, "HomePlugAV");
  EXPECT_FALSE(RegReadPowerlineEncrypt(reg));
  RegReadSipProviderCodes(p8, p, reg);
  EXPECT_EQ(p8 + p, "8p");
  EXPECT_EQ(RegReadPortMapping("R-5300", reg), 0);
  EXPECT_EQ(GetProgramFilesDir(reg), "");
}

TEST_F(RegistryStoreTest, ShorterMacListLeavesNoStaleValues) {
  RegWritePowerlineMacs({"AA:01", "AA:02", "AA:03"}, reg);
  // The second write removes MAC1 and MAC2 left by the first; reads give macs in lower case.
  RegWritePowerlineMacs({"BB:01"}, reg);
  std::vector<std::string> macs;
  RegReadPowerlineMacs(macs, reg);
  EXPECT_EQ(macs, std::vector<std::string>{"bb:01"});
  EXPECT_FALSE(Powerline()->ValueExists("MAC1"));
  EXPECT_FALSE(Powerline()->ValueExists("MAC2"));
}

TEST_F(RegistryStoreTest, DamagedCountStopsAtTheLastStoredValue) {
  RegWritePowerlineMacs({"AA:01", "AA:02"}, reg);
  RegWritePowerlineDaks({"KEY-1"}, reg);
  // A count far past the stored values: reading stops at the last stored value and does not fail.
  Powerline()->WriteInt("COUNT", INT32_MAX);
  Powerline()->WriteInt("COUNT_DAK", INT32_MAX);
  std::vector<std::string> macs, keys;
  RegReadPowerlineMacs(macs, reg);
  RegReadPowerlineDaks(keys, reg);
  EXPECT_EQ(macs, (std::vector<std::string>{"aa:01", "aa:02"}));
  EXPECT_EQ(keys, std::vector<std::string>{"KEY-1"});
  // A write after the damaged count still removes MAC1.
  RegWritePowerlineMacs({"BB:01"}, reg);
  RegReadPowerlineMacs(macs, reg);
  EXPECT_EQ(macs, std::vector<std::string>{"bb:01"});
  EXPECT_FALSE(Powerline()->ValueExists("MAC1"));
}

TEST_F(RegistryStoreTest, DeviceKeysAreStoredEncodedInUpperCaseAndDamagedOnesSkipped) {
  // Keys are upper-cased before encoding, as DAK0 shows; DAK1 is then overwritten with text that
  // does not decode, and the read skips it and keeps KEY-3.
  RegWritePowerlineDaks({"abcd-efgh", "Key-2", "KEY-3"}, reg);
  EXPECT_EQ(Powerline()->ReadString("DAK0"), EncodeText("ABCD-EFGH").toStdString());
  Powerline()->WriteString("DAK1", "A00G1");
  std::vector<std::string> keys;
  RegReadPowerlineDaks(keys, reg);
  EXPECT_EQ(keys, (std::vector<std::string>{"ABCD-EFGH", "KEY-3"}));

  std::vector<std::unique_ptr<TDAK>> records;
  records.push_back(std::make_unique<TDAK>(TDAK{"dak-x", true}));
  // Writing one record replaces the list of three, so DAK2 is removed.
  RegWritePowerlineDakRecords(records, reg);
  RegReadPowerlineDaks(keys, reg);
  EXPECT_EQ(keys, std::vector<std::string>{"DAK-X"});
  EXPECT_FALSE(Powerline()->ValueExists("DAK2"));
}

TEST_F(RegistryStoreTest, NetworkKeyProtectionPortMappingAndSipCodesRoundTrip) {
  RegWritePowerlineNmk("MyNetwork-Key", reg);
  RegWritePowerlineEncrypt(true, reg);
  RegWritePortMapping("R-5300", 5, reg);
  RegWriteSipProviderCodes("810", "8", reg);
  std::string nmk, p8, p;
  RegReadPowerlineNmk(nmk, kHomePlugAvDefaultNmk, reg);
  EXPECT_EQ(nmk, "MyNetwork-Key");
  // The stored NMK value differs from the key written, so only the reader gives back the plain
  // key.
  EXPECT_NE(Powerline()->ReadString("NMK"), "MyNetwork-Key");  // stored in the codec
  EXPECT_TRUE(RegReadPowerlineEncrypt(reg));
  EXPECT_EQ(RegReadPortMapping("R-5300", reg), 5);
  RegReadSipProviderCodes(p8, p, reg);
  EXPECT_EQ(p8, "810");
  EXPECT_EQ(p, "8");
}

TEST_F(RegistryStoreTest, DamagedNetworkKeyIsAnErrorNotTheOpenNetworksKey) {
  RegWritePowerlineNmk("MyNetwork-Key", reg);
  // Undecodable text gives ConversionError, and an integer gives RegistryError; neither falls back
  // to the default.
  Powerline()->WriteString("NMK", "A00G1");
  std::string nmk;
  EXPECT_THROW(RegReadPowerlineNmk(nmk, kHomePlugAvDefaultNmk, reg), ConversionError);
  Powerline()->WriteInt("NMK", 1);
  EXPECT_THROW(RegReadPowerlineNmk(nmk, kHomePlugAvDefaultNmk, reg), platform::win::RegistryError);
}

TEST_F(RegistryStoreTest, SipCodesNeedBoth) {
  // Only P8 is stored, so the reader sets neither argument.
  reg.Open(Hive::LocalMachine, "SOFTWARE\\OrvekRoutelynxParams\\SIP", true)
      ->WriteString("P8", "810");
  std::string p8 = "a", p = "b";
  RegReadSipProviderCodes(p8, p, reg);
  EXPECT_EQ(p8 + p, "ab");
}

TEST_F(RegistryStoreTest, ReadersWorkWithoutWriteRightsAndWritersFail) {
  RegWritePowerlineMacs({"aa:01"}, reg);
  RegWritePowerlineNmk("StoredKey", reg);
  RegWritePowerlineEncrypt(true, reg);
  RegWriteSipProviderCodes("810", "8", reg);
  // Every file is made readable by others, the folder readable and listable, so a process without
  // write rights can still read.
  for (const auto& file : std::filesystem::directory_iterator(env.registry.Path()))
    ::chmod(file.path().c_str(), 0644);
  ::chmod(env.registry.Path().c_str(), 0755);
  // Each failed check returns its own nonzero code, so the status shows which one failed; the
  // write must fail with a message naming ENCRYPT.
  const int status = InUnprivilegedChild([&] {
    platform::win::Registry other(env.registry.Path());
    std::vector<std::string> macs;
    std::string nmk, p8, p;
    RegReadPowerlineMacs(macs, other);
    RegReadPowerlineNmk(nmk, kHomePlugAvDefaultNmk, other);
    RegReadSipProviderCodes(p8, p, other);
    if (macs != std::vector<std::string>{"aa:01"}) return 3;
    if (nmk != "StoredKey") return 4;
    if (!RegReadPowerlineEncrypt(other)) return 5;
    if (p8 != "810" || p != "8") return 6;
    try {
      RegWritePowerlineEncrypt(false, other);
      return 7;
    } catch (const platform::win::RegistryError& error) {
      if (std::string(error.what()).find("Failed to set data for 'ENCRYPT'") == std::string::npos)
        return 8;
    }
    return 0;
  });
  ::chmod(env.registry.Path().c_str(), 0700);
  EXPECT_EQ(status, 0);
  // The child's failed write changed nothing.
  EXPECT_TRUE(RegReadPowerlineEncrypt(reg));
}

TEST_F(RegistryStoreTest, PortMappingOfTheCurrentDevice) {
  TSetup& s = env.MakeSetup();
  FakeDevice device;
  s.DeviceFacts = &device;
  s.IptvConnector = 9;
  // With no current device the connector is reset to 0 and nothing is read.
  RegReadPortMapping(reg);  // no current device: cleared, nothing read
  EXPECT_EQ(s.IptvConnector, 0);
  s.CurrentDevice = device.Dev();
  s.IptvConnector = 3;
  RegWritePortMapping(reg);
  s.IptvConnector = 0;
  RegReadPortMapping(reg);
  EXPECT_EQ(s.IptvConnector, 3);
  // The write stored under the model name the fake device gives, so the overload taking that name
  // reads the same 3.
  EXPECT_EQ(RegReadPortMapping("R-5300", reg), 3);
}

}  // namespace
