// Found devices: the firmware check against the sample data, the address sort, login data.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/search/TDev.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the found-device tests: the sample device.xml and PROSHIVKA.INI are copied into the
// test folder before the TXMLDevice is built from the state, so it is made with both files in
// place.
class SampleDevice : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    CopySample("PROSHIVKA.INI");
    db = std::make_unique<TXMLDevice>(*state);
  }
  // Reads the whole of LOG.TXT into one string; if the file cannot be opened, the result is empty.
  std::string Log() {
    std::ifstream in(Dir() + "LOG.TXT");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::unique_ptr<TXMLDevice> db;
};

// One row of the table: the model and firmware set on the device, the value CheckFirmware must
// return, and a piece of text the log must contain.
struct FirmwareCase {
  const char* model;
  const char* firmware;
  int32_t result;
  const char* log;
};

class CheckFirmwareCases : public SampleDevice,
                           public ::testing::WithParamInterface<FirmwareCase> {};

// Only result 0 may leave NeedFirmwareUpdate set, and the checked model is always copied into the
// state.
TEST_P(CheckFirmwareCases, ResultFlagAndLogLine) {
  TDev device;
  device.Model = GetParam().model;
  device.Firmware = GetParam().firmware;
  EXPECT_EQ(device.CheckFirmware(*state, *db), GetParam().result);
  EXPECT_EQ(state->NeedFirmwareUpdate, GetParam().result == 0);
  EXPECT_EQ(state->Model, GetParam().model);
  EXPECT_NE(Log().find(GetParam().log), std::string::npos) << Log();
}

// Older firmware gives 0 (update needed), the listed newest gives 1, an unknown firmware of a
// known model gives 2 with "[014] ", and an unknown model gives 3 with "[013] ".
INSTANTIATE_TEST_SUITE_P(Table, CheckFirmwareCases,
                         ::testing::Values(FirmwareCase{"R-5300", "V1.0(AA.1) | 01/01/2008", 0,
                                                        "Need firmware update"},
                                           FirmwareCase{"R-5300", "V2.0(AB.1) | 01/06/2009", 1,
                                                        "Firmware update not need."},
                                           FirmwareCase{"R-5300", "V9.9(ZZ.9)", 2, "[014] "},
                                           FirmwareCase{"R-9999", "V1", 3, "[013] "}));

TEST_F(SampleDevice, ExitCommandComesFromTheNewestFirmware) {
  TDev device;
  device.Model = "R-720W";
  std::string command;
  device.GetExitCommand(*state, *db, command);
  EXPECT_EQ(command, "EXIT");
  EXPECT_EQ(state->TargetFirmware, "V1.10(BA.2) | 15/03/2010");
  // The same string is reused, so "sys quit" for the unknown model shows the earlier "EXIT" was
  // overwritten.
  device.Model = "R-9999";
  device.GetExitCommand(*state, *db, command);
  EXPECT_EQ(command, "sys quit");
}

// A new record carries the factory password as set up, the built-in default only without a
// wizard state.
TEST_F(SampleDevice, NewRecordTakesTheFactoryPasswordAsSetUp) {
  state->FactoryPassword = "2468";
  EXPECT_EQ(TDev().Password, "2468");
  // The global is saved and put back so later tests still see the wizard state.
  TSetup* const current = ::Setup;
  ::Setup = nullptr;
  EXPECT_EQ(TDev().Password, kDefaultFactoryPassword);
  ::Setup = current;
}

// A device found in the search's own list has a row in the node grid, which follows its address;
// one found by the fixed-address probe has none.
TEST(TDevList, SetAddressShowsTheAddressInTheDevicesGridRowOnly) {
  TDev searched, probed;
  searched.IP = "192.168.1.1";
  searched.GridRow = 2;
  probed.IP = "192.168.1.10";
  TDevList list;
  list.Add(&searched);
  list.Add(&probed);
  std::vector<std::pair<int, std::string>> shown;
  list.SetAddress(0, "192.168.10.1");  // no grid: the address alone
  EXPECT_EQ(searched.IP, "192.168.10.1");
  list.OnAddressSet = [&shown](int row, const std::string& ip) { shown.emplace_back(row, ip); };
  list.SetAddress(0, "192.168.10.2");
  list.SetAddress(1, "192.168.10.3");
  EXPECT_EQ(searched.IP, "192.168.10.2");
  EXPECT_EQ(probed.IP, "192.168.10.3");
  // Only the searched device is reported, with its grid row 2 rather than its list index 0.
  EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{2, "192.168.10.2"}}));
}

TEST(TDevList, SortsByTheLastNumberAndOwnsNothing) {
  TDev a, b, c;
  a.IP = "192.168.1.33";
  b.IP = "192.168.1.1";
  c.IP = "10.0.0.7";
  TDevList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  list.SortByAddress();
  EXPECT_EQ(list.GetDevice(0), &b);
  EXPECT_EQ(list.GetDevice(1), &c);
  EXPECT_EQ(list.GetDevice(2), &a);
  list.SetAddress(0, "192.168.1.2");
  EXPECT_EQ(b.IP, "192.168.1.2");
  TTelnetParams params;
  b.GetTelnetParams(params);
  EXPECT_EQ(params.Host, "192.168.1.2");
  EXPECT_EQ(params.Login, "admin");
  EXPECT_EQ(params.Password, "6381");
  EXPECT_EQ(params.TimeOut, 10000);
  // The list holds pointers to stack objects, so clearing it must only empty it.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
