// The device search action and the device-count decision as the sample scenario runs them: the
// real Pelix.so and Kestrum.so in the lab's PC namespace, the simulated R-5300 at 192.168.1.1.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/Ordana/steps/StepsInRig.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/WaitServices.h"
#include "Platform/com/ClassesRoot.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/steps/router/TSAUpdateMP.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

using netlab::LabOptions;
using netlab::NetLab;
using pelix::search::testing::JournalBytes;
using pelix::search::testing::ReadFile;

namespace {

const std::vector<std::string> kSearchOutcomes = {
    "Present", "2_SAME_IP", "NoAdapters", "CableNotConnected", "NotPresent", "NotSupported"};
const std::vector<std::string> kCountOutcomes = {
    "DeviceNotResponse", "Many", "One", "OneNotSupportedFW", "OneNotSupportedNewFW", "GetPassword"};

void StartConsole(NetLab& lab, const std::string& address = "192.168.1.1",
                  const std::string& profile = std::string(build_paths::kDevsimProfileDir) +
                                               "/r5300.profile") {
  const std::string log = lab.WorkDirectory() + "/devsim-" + address + ".log";
  lab.StartInDevice(
      {build_paths::kDevsim, "--listen", address + ":23", "--profile", profile, "--journal",
       lab.WorkDirectory() +
           (address == "192.168.1.1" ? "/journal.txt" : "/journal-" + address + ".txt")},
      {}, log);
  for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The device layer of the program on a step rig's program folder, also as the globals the
// shell's windows read.
struct DeviceLayer : ProgramDeviceLayer {
  explicit DeviceLayer(StepRig& rig) : ProgramDeviceLayer(rig) {
    DeviceContext{.models = models.get(), .search = search.get(), .kestrum = session.get()}
        .InstallGlobals();
  }
  ~DeviceLayer() { DeviceContext::ClearGlobals(); }
};

using RouterStepsInRig = StepsInRig;

TEST_F(RouterStepsInRig, OneDeviceIsFoundThroughItsAdapterAndTheRollbackMarksACleanExit) {
  NetLab lab;
  StartConsole(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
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
        // The bar follows the search's phases, forward only, to its end.
        const std::vector<int>& bar = steps.View().progressSeen;
        EXPECT_GE(bar.size(), 6u);
        EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
        EXPECT_GE(bar.empty() ? 0 : bar.back(), 90);
        EXPECT_FALSE(TADS4::ReadExitMark(dir)) << "the PC may be changed until the rollback";
        EXPECT_TRUE(layer.search->Rollback());
        EXPECT_TRUE(TADS4::ReadExitMark(dir));
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, TheFoundDeviceIsIdentifiedAndMadeCurrent) {
  NetLab lab;
  StartConsole(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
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
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, TwoDevicesOfTheMakerAreBothIdentifiedAndListedWithTheirOwnMacs) {
  LabOptions options;
  options.deviceAddress = "192.168.1.20/24";
  NetLab lab(options);
  // Both carry the maker's MAC prefix: the search keeps only those.
  lab.AddDevice("dev1", "02:52:4c:00:00:02", "192.168.1.1/24");
  StartConsole(lab, "192.168.1.20");
  StartConsole(lab, "192.168.1.1");
  EXPECT_TRUE(lab.InPc(
      [] {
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
        EXPECT_EQ(macByAddress,
                  (std::map<std::string, std::string>{{"192.168.1.1", "02:52:4c:00:00:02"},
                                                      {"192.168.1.20", "02:52:4c:00:00:01"}}));
        const StepRun count = steps.Run("new_a_check_dev_count", kCountOutcomes);
        EXPECT_EQ(count.outcome, std::optional<std::string>("Many"));
      },
      std::chrono::seconds(180)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, NoDeviceOnTheWireIsNotPresent) {
  LabOptions options;
  options.deviceAddress = "10.9.9.9/24";  // nothing answers in the networks searched
  NetLab lab(options);
  EXPECT_TRUE(lab.InPc(
      [] {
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
      },
      std::chrono::seconds(120)));
}

// The probe of the fixed addresses runs without a search: the device it finds still carries its
// MAC (the usage report names it) and the PC adapter it is reached through.
TEST_F(RouterStepsInRig, TheSecondProbeKnowsTheDevicesMacAndItsAdapter) {
  NetLab lab;
  StartConsole(lab);
  const std::string pcMac = lab.IpInPc({"-br", "link", "show", "pc0"});
  EXPECT_TRUE(lab.InPc(
      [&pcMac] {
        StepRig steps;
        DeviceLayer layer(steps);
        ASSERT_EQ(layer.search->ProbeFixedAddresses(*layer.session), 0);
        ASSERT_EQ(layer.search->Devices().Count(), 1);
        const TDev& device = *layer.search->Devices().GetDevice(0);
        EXPECT_EQ(device.IP, "192.168.1.1");
        EXPECT_EQ(device.MAC, "02:52:4C:00:00:01");
        ASSERT_FALSE(device.AdapterMac.empty());
        EXPECT_NE(QString::fromStdString(pcMac).indexOf(QString::fromStdString(device.AdapterMac),
                                                        0, Qt::CaseInsensitive),
                  -1)
            << pcMac << " / " << device.AdapterMac;
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

TEST_F(RouterStepsInRig, APulledCableIsReportedAsSuch) {
  LabOptions options;
  options.deviceLinkUp = false;
  NetLab lab(options);
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        DeviceLayer layer(steps);
        const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
        EXPECT_EQ(search.outcome, std::optional<std::string>("CableNotConnected"));
      },
      std::chrono::seconds(120)));
}

TEST_F(RouterStepsInRig, ASearchServerThatCannotBeCreatedEndsTheStepWithItsFailure) {
  NetLab lab;
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        DeviceLayer layer(steps);
        // Nothing registered any more: every search object fails to be created.
        setenv("ROUTELYNX_REGISTRY", "/nonexistent-registry", 1);
        const StepRun search = steps.Run("new_a_adscom", kSearchOutcomes);
        EXPECT_EQ(search.outcome, std::optional<std::string>("NotPresent"));
        EXPECT_FALSE(TADS4::ReadExitMark(steps.ProgramDir().toStdString()))
            << "the next start recovers";
      },
      std::chrono::seconds(120)));
}

// The sample router's console under another model name: it answers, but no model of the
// database is named.
std::string UnknownModelProfile(NetLab& lab) {
  std::string profile = ReadFile(std::string(build_paths::kDevsimProfileDir) + "/r5300.profile");
  for (std::size_t at; (at = profile.find("R-5300")) != std::string::npos;)
    profile.replace(at, 6, "Q-0000");
  const std::string path = lab.WorkDirectory() + "/unknown.profile";
  std::ofstream(path) << profile;
  return path;
}

struct SearchCase {
  const char* name;
  LabOptions options;
  bool pcLinkWired;  // pc0 counts as the PC's wired card
  bool unknownModel;
  uint8_t result;
};

class SearchResults : public RouterStepsInRig, public ::testing::WithParamInterface<SearchCase> {};

// What the search itself says, without the step's second probe: no wired card, no cable, and a
// console that names no model of the database.
TEST_P(SearchResults, AreTheSearchsOwn) {
  const SearchCase& c = GetParam();
  if (!c.pcLinkWired)
    std::ofstream(servers_->HostFile("Pelix.ini")) << "[Maker]\nExtraMacPrefixes=02:52:4C\n";
  NetLab lab(c.options);
  if (c.unknownModel) StartConsole(lab, "192.168.1.1", UnknownModelProfile(lab));
  EXPECT_TRUE(lab.InPc(
      [&c] {
        StepRig steps;
        DeviceLayer layer(steps);
        EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), c.result);
        EXPECT_EQ(layer.search->Devices().Count(), 0);
        EXPECT_FALSE(TADS4::ReadExitMark(steps.ProgramDir().toStdString()));
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

LabOptions CableOut() {
  LabOptions options;
  options.deviceLinkUp = false;
  return options;
}

INSTANTIATE_TEST_SUITE_P(Lab, SearchResults,
                         ::testing::Values(SearchCase{"NoWiredCard", {}, false, false, 3},
                                           SearchCase{"NoCable", CableOut(), true, false, 4},
                                           SearchCase{"UnknownModel", {}, true, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets the user's cancel once a condition holds, checked at every pump of a wait.
class CancelWhen : public IEventPump {
 public:
  CancelWhen(TSetup& state, std::function<bool()> condition)
      : state_(state), condition_(std::move(condition)) {
    InstallEventPump(this);
  }
  ~CancelWhen() override { InstallEventPump(nullptr); }
  void Pump() override {
    QCoreApplication::processEvents();
    if (condition_()) state_.CancelRequested = true;
  }

 private:
  TSetup& state_;
  std::function<bool()> condition_;
};

// A cancel before the search's results are read ends it with "nothing found": the device on the
// wire is never logged in to and nothing is listed.
TEST_F(RouterStepsInRig, ACancelledSearchReadsNoResults) {
  NetLab lab;
  StartConsole(lab);
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        DeviceLayer layer(steps);
        steps.Setup().CancelRequested = true;
        EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 1);
        EXPECT_EQ(layer.search->Nodes().Count(), 0);
        EXPECT_EQ(layer.search->Devices().Count(), 0);
      },
      std::chrono::seconds(120)));
  EXPECT_EQ(JournalBytes(journal), "") << "no console session";
}

// A cancel while the found nodes are probed ends the search there with the result it holds:
// the search found nodes (0), but no device is listed and no second probe follows.
TEST_F(RouterStepsInRig, ACancelWhileProbingListsNoDevice) {
  NetLab lab;
  StartConsole(lab);
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  EXPECT_TRUE(lab.InPc(
      [&journal] {
        StepRig steps;
        DeviceLayer layer(steps);
        CancelWhen cancel(steps.Setup(), [&journal] { return !JournalBytes(journal).empty(); });
        EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 0);
        EXPECT_EQ(layer.search->Nodes().Count(), 1);
        EXPECT_EQ(layer.search->Devices().Count(), 0);
        EXPECT_EQ(std::count_if(
                      steps.Log().begin(), steps.Log().end(),
                      [](const std::string& line) { return line.rfind("DeviceSearch2", 0) == 0; }),
                  0);
      },
      std::chrono::seconds(120)))
      << ReadFile(journal);
}

// The adapter listing that cannot be read (its class gone from the registry) gives a device
// without adapter data; the search still ends.
TEST_F(RouterStepsInRig, AFailingAdapterListingLeavesTheDeviceWithoutAdapterData) {
  NetLab lab;
  StartConsole(lab);
  EXPECT_TRUE(lab.InPc(
      [] {
        StepRig steps;
        DeviceLayer layer(steps);
        platform::com::classes_root::DeleteTree("Pelix.Iface");
        EXPECT_EQ(layer.search->DeviceSearch2(*layer.session), 0);
        ASSERT_EQ(layer.search->Devices().Count(), 1);
        const TDev& device = *layer.search->Devices().GetDevice(0);
        EXPECT_EQ(device.Model, "R-5300");
        EXPECT_EQ(device.AdapterMac + device.AdapterMask + device.AdapterGate, "");
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

// The sample gateway model after its firmware upload: the configuration reset over the Kestrum
// session, the PC adapter renewed, and the device reached again with the factory password.
// asks: whether the device asks before it resets. A "y" typed without the question would reset
// it all the same (the profile takes "y" after the reset command), so only a device that asked
// takes the factory password afterwards.
void RunGatewayUpdate(NetLab& lab, bool asks) {
  std::ifstream in(std::string(build_paths::kDevsimModelProfileDir) +
                   "/R-5301VL-Q1-old-firmware.profile");
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  profile.insert(profile.find("[device]\n") + 9, "password = devpass\nreboot-time = 500\n");
  const std::string question = "reply = \"Do you want to restore default ROM file(y/n)?\"";
  if (!asks) profile.replace(profile.find(question), question.size(), "reply = OK");
  const std::string path = lab.WorkDirectory() + "/gateway.profile";
  std::ofstream(path) << profile;
  StartConsole(lab, "192.168.1.1", path);
  EXPECT_TRUE(lab.InPc(
      [asks] {
        InitReplyLabels();
        StepRig steps;
        DeviceLayer layer(steps);
        TSetup& state = steps.Setup();
        const std::string dir = steps.ProgramDir().toStdString();
        std::filesystem::create_directories(dir + "FWN_1/gw");
        std::ofstream(dir + "FWN_1/gw/ras.bin") << "V3.70(BFE.1) | 05/04/2011\n";
        std::ofstream(dir + "PROSHIVKA.INI")
            << "[R-5301VL-Q1]\nv1=V3.60(BFE.0) | 01/10/2010\n[v1]\nf1=FWN_1\\gw\\ras.bin->ras\n";
        state.UpdateFirmware = "V3.60(BFE.0) | 01/10/2010";
        state.FtpDelaySec = 2;
        state.FtpCheckLimitSec = 1000;
        TFTP ftp(state, steps.Waits(), nullptr, TFTPTimings{50, 100, 0});
        FTP = &ftp;
        TTelnet3R console;
        Telnet3R = &console;
        TTelnet2 events(state);
        Telnet2 = &events;
        steps.Waits().scale = 0.05;  // the device's reboots take their time
        TDev device;
        device.IP = "192.168.1.1";
        device.Model = "R-5301VL-Q1";
        device.Firmware = "V3.60(BFE.0) | 01/10/2010";
        device.Password = "devpass";
        device.AdapterId = "{70633000-0000-0000-0000-000000000000}";
        state.CurrentDevice = &device;
        // The record is listed: where the reset moves the device, its row follows.
        TDevList& listed = layer.search->Devices();
        device.GridRow = 0;
        listed.Add(&device);
        std::vector<std::string> rowAddresses;
        listed.OnAddressSet = [&rowAddresses](int row, const std::string& ip) {
          rowAddresses.push_back(std::to_string(row) + " " + ip);
        };
        std::vector<std::string> renewed;
        steps.Services().pc.renewLease = [&renewed](const std::string& id) {
          renewed.push_back(id);
          return true;
        };

        const std::size_t waitsBefore = steps.Waits().asked.size();
        StepRun update = steps.Run("algoritm_update_mp", {"AlgorithmGetParams", "FtpUpdateError"});
        // The console dialogue of the reset takes longer than the lab gives a handler.
        if (auto* action = dynamic_cast<TStepAlgoritm*>(update.step); action && update.awaiting) {
          (void)QTest::qWaitFor([action] { return !action->AwaitsOutcome(); }, 60000);
          update.outcome = action->NamedOutcome();
          update.waits.assign(
              steps.Waits().asked.begin() + static_cast<std::ptrdiff_t>(waitsBefore),
              steps.Waits().asked.end());
        }
        EXPECT_EQ(update.error, "");
        EXPECT_EQ(update.outcome, std::optional<std::string>("AlgorithmGetParams"));
        EXPECT_EQ(renewed, std::vector<std::string>{device.AdapterId});
        EXPECT_EQ(device.IP, "192.168.1.1");
        // Reset, the device moved to the factory address through the device list; not reset,
        // the record is left alone.
        EXPECT_EQ(rowAddresses,
                  asks ? std::vector<std::string>{"0 192.168.1.1"} : std::vector<std::string>{});
        // Reset, the device takes the factory password; not reset, it keeps its own.
        EXPECT_EQ(device.Password, asks ? state.FactoryPassword : std::string("devpass"));
        const auto logged = [&](const std::string& line) {
          return std::find(steps.Log().begin(), steps.Log().end(), line) != steps.Log().end();
        };
        EXPECT_TRUE(logged("Connected"));
        EXPECT_TRUE(logged("Release/Renew"));
        EXPECT_EQ(logged("The device did not ask to restore its factory settings."), !asks);
        // The long waits: the restart after the upload, then the one after the reset.
        std::vector<int> longWaits;
        std::copy_if(update.waits.begin(), update.waits.end(), std::back_inserter(longWaits),
                     [](int ms) { return ms >= 1000; });
        EXPECT_EQ(longWaits, (std::vector<int>{20000, 40000}));

        // Either way the next step logs in and reads the new firmware.
        const StepRun params =
            steps.Run("algoritm_get_params", {"AlgorithmDeviceSetup", "GetParamsError"});
        EXPECT_EQ(params.outcome, std::optional<std::string>("AlgorithmDeviceSetup"));
        EXPECT_EQ(device.Firmware, "V3.70(BFE.1) | 05/04/2011");
        listed.Clear();
        listed.OnAddressSet = nullptr;
        console.Disconnect("sys quit");
        Telnet3R = nullptr;
        Telnet2 = nullptr;
        FTP = nullptr;
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}

}  // namespace

TEST_F(RouterStepsInRig, AGatewayIsResetAfterItsUpdateAndReachedAgainWithTheFactoryPassword) {
  NetLab lab;
  RunGatewayUpdate(lab, true);
}

TEST_F(RouterStepsInRig, AGatewayThatDoesNotAskIsNotAnsweredYesAndKeepsItsPassword) {
  NetLab lab;
  RunGatewayUpdate(lab, false);
}

TEST_F(RouterStepsInRig, TheSalvantoFamilyIsReadOverTheKestrumSessionWhichIsClosedAgain) {
  NetLab lab;
  std::ifstream in(std::string(build_paths::kDevsimModelProfileDir) + "/SALVANTO.profile");
  std::stringstream text;
  text << in.rdbuf();
  std::string profile = text.str();
  profile.insert(profile.find("[command sys atsh]\n") + 19,
                 "reply = F/W version : V3.10(CA.1) | 01/01/2012\n");
  const std::string path = lab.WorkDirectory() + "/salvanto.profile";
  std::ofstream(path) << profile;
  StartConsole(lab, "192.168.1.1", path);
  EXPECT_TRUE(lab.InPc(
      [] {
        InitReplyLabels();
        StepRig steps;
        DeviceLayer layer(steps);
        TDev device;
        device.IP = "192.168.1.1";
        device.Model = "SALVANTO";
        device.Firmware = "V3.00(CA.0) | 20/11/2011";
        steps.Setup().CurrentDevice = &device;
        const StepRun params =
            steps.Run("algoritm_get_params", {"AlgorithmDeviceSetup", "GetParamsError"});
        EXPECT_EQ(params.outcome, std::optional<std::string>("AlgorithmDeviceSetup"));
        EXPECT_EQ(device.Firmware, "V3.10(CA.1) | 01/01/2012");
        EXPECT_FALSE(layer.session->Connected());
        device.Password = "wrong";
        const StepRun refused =
            steps.Run("algoritm_get_params", {"AlgorithmDeviceSetup", "GetParamsError"});
        EXPECT_EQ(refused.outcome, std::optional<std::string>("GetParamsError"));
        EXPECT_NE(std::find(steps.Log().begin(), steps.Log().end(),
                            "[017] Device information not available (device setup)."),
                  steps.Log().end());
      },
      std::chrono::seconds(120)))
      << ReadFile(lab.WorkDirectory() + "/journal.txt");
}
