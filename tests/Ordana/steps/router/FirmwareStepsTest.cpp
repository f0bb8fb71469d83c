// The firmware check, the update over FTP and the reading of the device's parameters, against
// the simulated R-5300 on its newest and on its old firmware (the profiles made from the sample
// model), with the transfer's intervals scaled down.

#include "tests/Ordana/steps/StepRig.h"

#include "Ordana/engine/PcUtilities.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/steps/router/TSAGetParams.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/router/LogLines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace firmware_steps_test {

const std::string kOld = "V1.0(AA.1) | 01/01/2008";
const std::string kNew = "V2.0(AB.1) | 01/06/2009";
const std::vector<std::string> kCheckOutcomes = {"DeviceNotSupported", "FirmwareUpdateAttention",
                                                 "AlgorithmGetParams"};
const std::vector<std::string> kUpdateOutcomes = {"AlgorithmGetParams", "FtpUpdateError"};
const std::vector<std::string> kParamsOutcomes = {"AlgorithmDeviceSetup", "GetParamsError"};

using routertest::Logged;

QString Russian(const AddedText& text) { return BuiltInText(text, "RUSSIAN"); }

// The device layer on the rig's program folder: the sample model database, firmware list and
// image, the blocking and the event-driven console sessions, the transfer, and the current
// device.
class FirmwareSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    InitReplyLabels();
    for (const char* name : {"device.xml", "PROSHIVKA.INI", "FWN_1/R-5300/ras.bin"}) {
      QDir().mkpath(QFileInfo(rig.ProgramDir() + name).path());
      ASSERT_TRUE(
          QFile::copy(QString(build_paths::kProgramDir) + "/" + name, rig.ProgramDir() + name))
          << name;
    }
    TSetup& state = rig.Setup();
    state.FtpDelaySec = 20;       // one file a second at the scale below
    state.FtpCheckLimitSec = 30;  // three completion checks
    database = std::make_unique<TXMLDevice>(state);
    session = std::make_unique<TTelnet3R>();
    events = std::make_unique<TTelnet2>(state);
    ftp = std::make_unique<TFTP>(state, rig.Waits(), nullptr, TFTPTimings{50, 100, 2000});
    rig.Devices().models = database.get();
    rig.Devices().blocking = session.get();
    rig.Devices().events = events.get();
    rig.Devices().ftp = ftp.get();
    dev.IP = "127.0.0.1";
    dev.Model = "R-5300";
    dev.Firmware = kNew;
    state.CurrentDevice = &dev;
  }

  // A device of the generated profile, its console and FTP side on free ports.
  devsim::ConsoleServer& StartDevice(const std::string& profileName) {
    devsim::DeviceProfile profile = devsim::DeviceProfile::Load(
        std::string(build_paths::kDevsimModelProfileDir) + "/" + profileName);
    profile.rebootTimeMs = 300;
    devsim::ConsoleServer& device = rig.AddDevice(std::move(profile));
    session->SetPort(device.Port());
    const std::uint16_t ftpPort = device.FtpPort();
    ftp->MapPort = [ftpPort](std::uint16_t port) {
      return port == 21 ? ftpPort : std::uint16_t(1);
    };
    return device;
  }

  StepRig rig;
  TDev dev;
  std::unique_ptr<TXMLDevice> database;
  std::unique_ptr<TTelnet3R> session;
  std::unique_ptr<TTelnet2> events;
  std::unique_ptr<TFTP> ftp;
};

struct CheckCase {
  const char* name;
  std::string model, firmware;
  bool folders, chosen;
  std::string outcome, logged;
  bool needUpdate;
};

class FirmwareCheck : public FirmwareSteps, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FirmwareCheck, DecidesByModelFirmwareFoldersAndTheUsersChoice) {
  const CheckCase& c = GetParam();
  if (!c.folders) QDir(rig.ProgramDir() + "FWN_1").removeRecursively();
  dev.Model = c.model;
  dev.Firmware = c.firmware;
  rig.Setup().UpdateFirmwareChosen = c.chosen;
  // A look-up of another model just before must not decide which firmware list is used.
  database->FindModel("R-720W");
  const StepRun run = rig.Run("algoritm_check_update_MP", kCheckOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
  EXPECT_TRUE(Logged(rig.Log(), c.logged)) << c.logged;
  EXPECT_EQ(rig.Setup().NeedFirmwareUpdate, c.needUpdate);
  EXPECT_EQ(dev.SearchFirmware, c.firmware);
  if (c.outcome != "DeviceNotSupported") {
    EXPECT_EQ(rig.Setup().UpdateFirmware, kOld);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareCheck,
    ::testing::Values(CheckCase{"UpToDate", "R-5300", kNew, true, false, "AlgorithmGetParams",
                                "[015] Firmware update cancelled.", false},
                      CheckCase{"OldFirmware", "R-5300", kOld, true, false,
                                "FirmwareUpdateAttention", "", true},
                      CheckCase{"NoFirmwareFolders", "R-5300", kOld, false, false,
                                "AlgorithmGetParams", "[015]", false},
                      CheckCase{"ChosenByTheUser", "R-5300", kNew, true, true,
                                "FirmwareUpdateAttention", "", true},
                      CheckCase{"UnknownFirmware", "R-5300", "V9.9(ZZ.9) | 01/01/2020", true, false,
                                "AlgorithmGetParams", "[014]", false},
                      CheckCase{"UnknownModel", "X-1000", kNew, true, false, "DeviceNotSupported",
                                "[013]", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelValues, AreReadToTheEndOfTheirLine) {
  const std::string reply =
      "RAS version            :   V2.0 | x  \r\nF/W version : V3\r\nlast : tail";
  std::string value = "before";
  EXPECT_TRUE(TSAGetParams::ExtractLabelValue(reply, "RAS version            :", value));
  EXPECT_EQ(value, "V2.0 | x");
  EXPECT_TRUE(TSAGetParams::ExtractLabelValue(reply, "F/W version :", value));
  EXPECT_EQ(value, "V3");
  EXPECT_TRUE(TSAGetParams::ExtractLabelValue(reply, "last :", value));
  EXPECT_EQ(value, "") << "no line end follows";
  value = "kept";
  EXPECT_FALSE(TSAGetParams::ExtractLabelValue(reply, "OvNOS version :", value));
  EXPECT_EQ(value, "kept");
  // A line ended by a bare line feed keeps the lines after it out of the value.
  EXPECT_TRUE(
      TSAGetParams::ExtractLabelValue("F/W version : V3\nsys reboot\r\n", "F/W version :", value));
  EXPECT_EQ(value, "V3");
}

TEST(LabelValues, TheFirmwareComesFromTheFirstLabelWithAValueAndNothingIsBlanked) {
  InitReplyLabels();
  TDev device;
  device.Firmware = "found by the search";
  StepRig rig;
  TSetup& state = rig.Setup();
  state.BootbaseVersion = "old bootbase";
  TSAGetParams::ReadIdentification(
      "Product Model : X\r\nF/W version : V3.1\r\nbootbase version       :", ReplyLabels, device,
      state);
  EXPECT_EQ(device.Firmware, "V3.1");
  EXPECT_EQ(state.BootbaseVersion, "old bootbase")
      << "a label without its line end leaves the value";
  TSAGetParams::ReadIdentification("RAS version            :", ReplyLabels, device, state);
  EXPECT_EQ(device.Firmware, "V3.1");
}

TEST(LabelValues, AnUnsetLabelMatchesNothing) {
  InitReplyLabels();
  ReplyLabelTexts labels = ReplyLabels;
  labels.RasVersion.clear();
  TDev device;
  StepRig rig;
  TSAGetParams::ReadIdentification("Product Model : X\r\nF/W version : V3.1\r\n", labels, device,
                                   rig.Setup());
  EXPECT_EQ(device.Firmware, "V3.1");
}

TEST_F(FirmwareSteps, TheParametersAreReadAndTheSessionStaysOpenForTheSetUp) {
  devsim::ConsoleServer& device = StartDevice("R-5300.profile");
  dev.Firmware = "from the search";
  const StepRun run = rig.Run("algoritm_get_params", kParamsOutcomes);
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("AlgorithmDeviceSetup"));
  EXPECT_EQ(ConsoleLines(device, 1), (std::vector<std::string>{"6381", "24", "8", "sys atsh"}));
  EXPECT_EQ(dev.Firmware, kNew);
  EXPECT_EQ(rig.Setup().BootbaseVersion, "V1.01 | 01/01/2008");
  EXPECT_EQ(rig.Setup().RomFileVersion, "1A");
  EXPECT_EQ(rig.Setup().RomFileChecksum, "1a2b");
  EXPECT_EQ(rig.Setup().RasChecksum, "3c4d");
  EXPECT_EQ(device.SessionCount(), 1u);
  std::string reply;
  EXPECT_TRUE(session->SendCommand("sys stdio", reply)) << "the set-up goes on in the same session";
  EXPECT_EQ(device.SessionCount(), 1u);
}

TEST_F(FirmwareSteps, ADeviceThatRefusesTheLoginGivesNoParameters) {
  StartDevice("R-5300.profile");
  dev.Password = "wrong";
  dev.Firmware = "from the search";
  const StepRun run = rig.Run("algoritm_get_params", kParamsOutcomes);
  EXPECT_EQ(run.outcome, std::optional<std::string>("GetParamsError"));
  EXPECT_TRUE(Logged(rig.Log(), "[017] Device information not available (device setup)."));
  EXPECT_EQ(run.waits, std::vector<int>{1000});
  EXPECT_EQ(dev.Firmware, "from the search");
}

TEST_F(FirmwareSteps, AnOldFirmwareIsUpdatedAndTheDeviceReportsTheNewVersion) {
  devsim::ConsoleServer& device = StartDevice("R-5300-old-firmware.profile");
  dev.Firmware = kOld;  // as the identification found it
  // The 20 s after the transfer become a second, longer than the device's reboot: it is asked
  // for its version once it is back.
  rig.Waits().scale = 0.05;
  const StepRun check = rig.Run("algoritm_check_update_MP", kCheckOutcomes);
  EXPECT_EQ(check.outcome, std::optional<std::string>("FirmwareUpdateAttention"));

  const StepRun update = rig.Run("algoritm_update_mp", kUpdateOutcomes);
  EXPECT_EQ(update.error, "");
  EXPECT_EQ(update.outcome, std::optional<std::string>("AlgorithmGetParams"));
  EXPECT_EQ(device.FtpUploads(), std::vector<std::string>{"ras"});
  EXPECT_EQ(device.BootCount(), 1u);
  EXPECT_EQ(update.waits, (std::vector<int>{2000, 20000}))
      << "the completion login, then the restart";
  EXPECT_FALSE(rig.Setup().UpdateFirmwareChosen);
  EXPECT_EQ(dev.IP, "127.0.0.1") << "only the two gateway models come back at the factory address";

  EXPECT_EQ(dev.Firmware, kNew) << "the restarted device was asked for its version";
  // The session's last line reaches the device as the session closes: a moment after the step.
  for (int i = 0; i < 100 && ConsoleLines(device, 1).size() < 5; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ConsoleLines(device, 1),
            (std::vector<std::string>{"6381", "24", "8", "sys atsh", "exit"}));

  const StepRun params = rig.Run("algoritm_get_params", kParamsOutcomes);
  EXPECT_EQ(params.outcome, std::optional<std::string>("AlgorithmDeviceSetup"));
  EXPECT_EQ(dev.Firmware, kNew);
  EXPECT_EQ(ConsoleLines(device, 2), (std::vector<std::string>{"6381", "24", "8", "sys atsh"}));
}

// A device that takes the image and restarts on its old firmware: the update fails, the record
// names the version the device reports, the update the user chose stays chosen, and the check
// offers it again.
TEST_F(FirmwareSteps, ADeviceBackOnItsOldFirmwareFailsTheUpdateAndIsOfferedItAgain) {
  devsim::ConsoleServer& device = StartDevice("R-5300-image-refused.profile");
  dev.Firmware = kOld;
  rig.Waits().scale = 0.05;
  rig.Setup().UpdateFirmwareChosen = true;
  EXPECT_EQ(rig.Run("algoritm_check_update_MP", kCheckOutcomes).outcome,
            std::optional<std::string>("FirmwareUpdateAttention"));
  const StepRun update = rig.Run("algoritm_update_mp", kUpdateOutcomes);
  EXPECT_EQ(update.error, "");
  EXPECT_EQ(update.outcome, std::optional<std::string>("FtpUpdateError"));
  EXPECT_EQ(device.FtpUploads(), std::vector<std::string>{"ras"});
  EXPECT_EQ(device.BootCount(), 1u);
  EXPECT_EQ(device.Variable("firmware"), kOld);
  EXPECT_EQ(dev.Firmware, kOld) << "the record keeps what the device reported";
  EXPECT_TRUE(dev.FirmwareUnconfirmed.empty());
  EXPECT_TRUE(rig.Setup().UpdateFirmwareChosen);
  EXPECT_TRUE(Logged(rig.Log(), "After the firmware transfer the device runs " + kOld +
                                    ", not the image sent (" + kNew + ")"));

  EXPECT_EQ(rig.Run("algoritm_check_update_MP", kCheckOutcomes).outcome,
            std::optional<std::string>("FirmwareUpdateAttention"))
      << "offered again";
}

// An update that sends no byte of the image fails and says so: the device is asked which firmware
// it keeps where its console lets the wizard in, the record names that version and no image in
// doubt, the failed update's page says nothing was sent, and so would a stop that waited.
struct NothingSent {
  const char* name;
  bool removeImage;
  bool ftpRefused;      // the FTP side takes other credentials than the console
  bool consoleRefused;  // and so does the console
};

class FirmwareUploadSendsNothing : public FirmwareSteps,
                                   public ::testing::WithParamInterface<NothingSent> {};

TEST_P(FirmwareUploadSendsNothing, FailsTheUpdateAndSaysNothingWasSent) {
  const NothingSent& c = GetParam();
  devsim::DeviceProfile profile = devsim::DeviceProfile::Load(
      std::string(build_paths::kDevsimModelProfileDir) + "/R-5300-old-firmware.profile");
  if (c.ftpRefused) profile.ftp.password = "ftp-only";
  devsim::ConsoleServer& device = rig.AddDevice(std::move(profile));
  session->SetPort(device.Port());
  const std::uint16_t ftpPort = device.FtpPort();
  ftp->MapPort = [ftpPort](std::uint16_t) { return ftpPort; };
  dev.Firmware = "from the search";
  if (c.consoleRefused) dev.Password = "wrong";
  if (c.removeImage) QFile::remove(rig.ProgramDir() + "FWN_1/R-5300/ras.bin");
  rig.Setup().UpdateFirmware = kOld;
  rig.Setup().UpdateFirmwareChosen = true;

  const StepRun update = rig.Run("algoritm_update_mp", kUpdateOutcomes);
  EXPECT_EQ(update.outcome, std::optional<std::string>("FtpUpdateError"));
  EXPECT_FALSE(update.awaiting);
  EXPECT_TRUE(device.FtpUploads().empty());
  EXPECT_EQ(device.BootCount(), 0u);
  EXPECT_EQ(device.Variable("firmware"), kOld);

  const std::string kept = c.consoleRefused ? "from the search" : kOld;
  EXPECT_EQ(dev.Firmware, kept) << "the record names the version the device reports";
  EXPECT_EQ(dev.FirmwareUnconfirmed, "") << "no image is in doubt";
  EXPECT_EQ(dev.FirmwareNotSent, kNew);
  EXPECT_TRUE(rig.Setup().UpdateFirmwareChosen);
  const std::string received = device.Journal().Received();
  EXPECT_EQ(received.find("sys atsh") != std::string::npos, !c.consoleRefused) << received;
  EXPECT_TRUE(Logged(rig.Log(), "The firmware " + kNew + " was not sent"));
  EXPECT_EQ(ChainLastWords(rig.Services().chain, Russian, true).shown,
            Russian(addedtexts::kStoppedFirmwareNotSent)
                .arg(QString::fromStdString(kNew), QString::fromStdString(kept)));
  const std::optional<QString> page =
      DeviceTemplateValue(rig.Setup(), *database, "FIRMWARE_FAILURE");
  ASSERT_TRUE(page.has_value());
  EXPECT_TRUE(page->contains("не отправлена")) << page->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FirmwareUploadSendsNothing,
                         ::testing::Values(NothingSent{"MissingImage", true, false, false},
                                           NothingSent{"FtpLoginRefused", false, true, false},
                                           NothingSent{"EveryLoginRefused", false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer whose image went out but that the device never confirmed keeps the image in doubt:
// the contrast to the above.
TEST_F(FirmwareSteps, AnImageSentButNeverConfirmedStaysInDoubt) {
  devsim::DeviceProfile profile = devsim::DeviceProfile::Load(
      std::string(build_paths::kDevsimModelProfileDir) + "/R-5300-old-firmware.profile");
  profile.rebootTimeMs = 300;
  // The image's first line becomes the FTP password at the restart: the wizard's completion
  // login is refused from then on.
  profile.variables.push_back({"ftp-key", "6381"});
  profile.ftp.password = "%ftp-key%";
  profile.ftp.imageVariable = "ftp-key";
  devsim::ConsoleServer& device = rig.AddDevice(std::move(profile));
  session->SetPort(device.Port());
  const std::uint16_t ftpPort = device.FtpPort();
  ftp->MapPort = [ftpPort](std::uint16_t) { return ftpPort; };
  dev.Firmware = kOld;
  rig.Setup().UpdateFirmware = kOld;
  rig.Setup().FtpCheckLimitSec = 1;
  const StepRun update = rig.Run("algoritm_update_mp", kUpdateOutcomes);
  EXPECT_EQ(update.outcome, std::optional<std::string>("FtpUpdateError"));
  EXPECT_EQ(device.FtpUploads(), std::vector<std::string>{"ras"});
  EXPECT_EQ(dev.FirmwareUnconfirmed, kNew);
  EXPECT_EQ(dev.FirmwareNotSent, "");
  EXPECT_EQ(ChainLastWords(rig.Services().chain, Russian, true).shown,
            Russian(addedtexts::kStoppedFirmwareUnconfirmed).arg(QString::fromStdString(kNew)));
}

}  // namespace firmware_steps_test
