// The device search action and the device-count decision as the sample scenario runs them: the
// real Pelix.so and Kestrum.so in the rig's PC namespace, the simulated R-5300 at 192.168.1.1.
#include "ComClient.h"
#include "StepRig.h"
#include "netrig/NetRig.h"

#include "TADS4.h"
#include "TOvTel.h"
#include "TXMLDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>

using pelix::search::testing::ReadFile;
using routelynx::netrig::NetRig;
using routelynx::netrig::RigOptions;

namespace {

const std::vector<std::string> kSearchOutcomes = {"Present", "2_SAME_IP", "NoAdapters",
                                                  "CableNotConnected", "NotPresent", "NotSupported"};
const std::vector<std::string> kCountOutcomes = {"DeviceNotResponse", "Many", "One", "OneNotSupportedFW",
                                                 "OneNotSupportedNewFW", "GetPassword"};

void StartConsole(NetRig& rig, const std::string& address = "192.168.1.1") {
  const std::string log = rig.workDirectory() + "/devsim-" + address + ".log";
  rig.startInDevice({DEVSIM_PATH, "--listen", address + ":23", "--profile", DEVSIM_PROFILE_DIR "/r5300.profile",
                     "--journal", rig.workDirectory() + (address == "192.168.1.1" ? "/journal.txt" : "/journal-" + address + ".txt")},
                    {}, log);
  for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The device layer of the program on a step rig's program folder.
struct DeviceLayer {
  explicit DeviceLayer(StepRig& rig) {
    QFile::copy(ROUTELYNX_PROGRAM_DIR "/device.xml", rig.ProgramDir() + "device.xml");
    database = std::make_unique<TXMLDevice>(rig.Setup());
    XMLDevice = database.get();
    search = std::make_unique<TADS4>(rig.Setup(), *database);
    ADS4 = search.get();
    session = std::make_unique<TOvTel>(rig.Setup().FactoryPassword);
    OvTel = session.get();
  }
  ~DeviceLayer() {
    OvTel = nullptr;
    ADS4 = nullptr;
    XMLDevice = nullptr;
  }
  std::unique_ptr<TXMLDevice> database;
  std::unique_ptr<TADS4> search;
  std::unique_ptr<TOvTel> session;
};

class RouterStepsInRig : public ::testing::Test {
 protected:
  void SetUp() override {
    NETRIG_REQUIRE_RIG();
    servers_ = std::make_unique<pelix::search::testing::RegisteredServers>();
    ASSERT_TRUE(servers_->Registered());
  }
  std::unique_ptr<pelix::search::testing::RegisteredServers> servers_;
};

TEST_F(RouterStepsInRig, OneDeviceIsFoundThroughItsAdapterAndTheRollbackMarksACleanExit) {
  NetRig rig;
  StartConsole(rig);
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    const std::string dir = steps.ProgramDir().toStdString();
    const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
    EXPECT_EQ(search.error, "");
    EXPECT_EQ(search.outcome, std::optional<std::string>("Present"));
    ASSERT_EQ(layer.search->Devices().Count(), 1);
    const TDev& device = *layer.search->Devices().GetDevice(0);
    EXPECT_EQ(device.IP, "192.168.1.1");
    EXPECT_FALSE(device.AdapterMac.empty()) << "reached through pc0";
    EXPECT_EQ(device.AdapterMask, "255.255.255.0");
    EXPECT_FALSE(TADS4::ReadExitMark(dir)) << "the PC may be changed until the rollback";
    EXPECT_TRUE(layer.search->Rollback());
    EXPECT_TRUE(TADS4::ReadExitMark(dir));
  }, std::chrono::seconds(120))) << ReadFile(rig.workDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, TheFoundDeviceIsIdentifiedAndMadeCurrent) {
  NetRig rig;
  StartConsole(rig);
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
    ASSERT_EQ(layer.search->Devices().Count(), 1);
    const TDev& device = *layer.search->Devices().GetDevice(0);
    EXPECT_EQ(device.Model, "R-5300");
    EXPECT_EQ(device.Firmware, "V2.0(AB.1) | 01/06/2009");
    EXPECT_EQ(device.Status, 0);
    const StepRun count = steps.Run("new_a_check_dev_count", kCountOutcomes);
    EXPECT_EQ(count.outcome, std::optional<std::string>("One"));
    EXPECT_EQ(steps.Setup().CurrentDevice, &device);
    EXPECT_EQ(steps.Setup().Model, "R-5300");
  }, std::chrono::seconds(120))) << ReadFile(rig.workDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, TwoDevicesOfTheMakerAreBothIdentifiedAndListedWithTheirOwnMacs) {
  RigOptions options;
  options.deviceAddress = "192.168.1.20/24";
  NetRig rig(options);
  // Both carry the maker's MAC prefix: the search keeps only those.
  rig.addDevice("dev1", "02:52:4c:00:00:02", "192.168.1.1/24");
  StartConsole(rig, "192.168.1.20");
  StartConsole(rig, "192.168.1.1");
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 0);
    std::map<std::string, std::string> macByAddress;
    for (int i = 0; i < layer.search->Devices().Count(); ++i) {
      const TDev& device = *layer.search->Devices().GetDevice(i);
      EXPECT_EQ(device.Model, "R-5300") << device.IP;
      EXPECT_EQ(device.Status, 0) << device.IP;
      EXPECT_EQ(device.AdapterMask, "255.255.255.0") << device.IP;
      macByAddress[device.IP] = QString::fromStdString(device.MAC).toLower().toStdString();
    }
    EXPECT_EQ(macByAddress, (std::map<std::string, std::string>{{"192.168.1.1", "02:52:4c:00:00:02"},
                                                                {"192.168.1.20", "02:52:4c:00:00:01"}}));
    const StepRun count = steps.Run("new_a_check_dev_count", kCountOutcomes);
    EXPECT_EQ(count.outcome, std::optional<std::string>("Many"));
  }, std::chrono::seconds(180))) << ReadFile(rig.workDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, NoDeviceOnTheWireIsNotPresent) {
  RigOptions options;
  options.deviceAddress = "10.9.9.9/24";  // nothing answers in the networks searched
  NetRig rig(options);
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 1);
    EXPECT_EQ(layer.search->Devices().Count(), 0);
    // Without a provider preset file the provider's logo goes; with one it stays.
    QLabel& logo = *steps.Pages().ProviderLogo();
    logo.show();
    const StepRun count = steps.Run("new_a_check_dev_count", kCountOutcomes);
    EXPECT_EQ(count.outcome, std::optional<std::string>("DeviceNotResponse"));
    EXPECT_TRUE(logo.isHidden());
    QFile preset(steps.ProgramDir() + "provider.pvd");
    ASSERT_TRUE(preset.open(QIODevice::WriteOnly));
    preset.close();
    logo.show();
    EXPECT_EQ(steps.Run("new_a_check_dev_count", kCountOutcomes).outcome,
              std::optional<std::string>("DeviceNotResponse"));
    EXPECT_FALSE(logo.isHidden());
  }, std::chrono::seconds(120)));
}

TEST_F(RouterStepsInRig, APulledCableIsReportedAsSuch) {
  RigOptions options;
  options.deviceLinkUp = false;
  NetRig rig(options);
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
    EXPECT_EQ(search.outcome, std::optional<std::string>("CableNotConnected"));
  }, std::chrono::seconds(120)));
}

TEST_F(RouterStepsInRig, ASearchServerThatCannotBeCreatedEndsTheStepWithItsFailure) {
  NetRig rig;
  EXPECT_TRUE(rig.inPc([] {
    StepRig steps;
    DeviceLayer layer(steps);
    // Nothing registered any more: every search object fails to be created.
    setenv("ROUTELYNX_REGISTRY", "/nonexistent-registry", 1);
    const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
    EXPECT_EQ(search.outcome, std::optional<std::string>("NotPresent"));
    EXPECT_FALSE(TADS4::ReadExitMark(steps.ProgramDir().toStdString())) << "the next start recovers";
  }, std::chrono::seconds(120)));
}

}  // namespace
