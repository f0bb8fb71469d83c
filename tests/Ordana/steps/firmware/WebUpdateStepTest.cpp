// The firmware update through the device's web form: the sample VRX960N EE on its old firmware,
// its console over the blocking session and its upload form, on 127.0.0.1.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>

#include "Ordana/device/console/TFTP.h"
#include "Ordana/steps/firmware/TSA_HTTP_FU.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/BuildPaths.h"

namespace {

constexpr const char* kModel = "VRX960N EE";
constexpr const char* kOld = "V1.10(FN.0) | 01/06/2012";
constexpr const char* kNew = "V1.20(FN.0) | 01/02/2013";
constexpr const char* kImage = "FWN_1/VRX960N_EE/vrx960n.bin";
constexpr const char* kUploadError = "Firmware upload error!";

devsim::DeviceProfile OldFirmwareDevice() {
  devsim::DeviceProfile profile = ModelProfile("VRX960N_EE-old-firmware");
  profile.rebootTimeMs = 100;
  return profile;
}

std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The device of the profile as the current device on its old firmware, on 127.0.0.1 (the
// factory address a reset moves the record to is 127.0.0.1 too, so the device is reached again
// after its restart); the program folder holds the sample update list and image; the web side is
// reached on the device's own port.
struct WebUpdateRig : ConsoleStepsRig {
  explicit WebUpdateRig(devsim::DeviceProfile profile = OldFirmwareDevice())
      : ConsoleStepsRig(kModel, std::move(profile)), ftp(Setup(), Waits(), nullptr) {
    const QString program = QString(build_paths::kProgramDir) + "/";
    QFile::copy(program + "PROSHIVKA.INI", ProgramDir() + "PROSHIVKA.INI");
    QDir(ProgramDir()).mkpath("FWN_1/VRX960N_EE");
    QFile::copy(program + kImage, ProgramDir() + kImage);
    Devices().ftp = &ftp;
    Services().addresses.factory = "127.0.0.1";
    device.Firmware = kOld;
    // 70 s of restart become 0.7 s, longer than the device's reboot: the device is asked again
    // once it is back.
    Waits().scale = 0.01;
    const std::string port = std::to_string(console.WebPort());
    Services().addresses.web = [port](const std::string&) { return "127.0.0.1:" + port; };
  }
  StepRun Update() { return Run("algoritm_http_fu", {"Next", "ImageRefused"}); }

  TFTP ftp;
};

TEST(WebUpdate, TheImageGoesUpInTheFormAfterTheResetAndTheDeviceRestartsOnIt) {
  WebUpdateRig rig;
  const StepRun run = rig.Update();
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, (std::vector<int>{30000, 70000}));
  EXPECT_EQ(ConsoleLines(rig.console, 1),
            (std::vector<std::string>{"admin", "6381", "sys default", "exit"}));

  const auto requests = rig.console.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  const devsim::HttpRequest& post = requests[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.path, "/goform/formUpload");
  EXPECT_EQ(post.status, 200);
  EXPECT_EQ(post.headers.find("Authorization")->second, "Basic YWRtaW46NjM4MQ==");
  EXPECT_EQ(post.headers.find("Referer")->second, "http://127.0.0.1/upload.asp");
  EXPECT_EQ(post.headers.find("Accept")->second.substr(0, 20), "image/gif, image/x-x");
  EXPECT_NE(post.headers.find("User-Agent")->second.find("MSIE 7.0"), std::string::npos);
  ASSERT_EQ(post.parts.size(), 1u);
  EXPECT_EQ(post.parts[0].name, "binary");
  EXPECT_EQ(post.parts[0].fileName, "vrx960n.bin");
  EXPECT_EQ(post.parts[0].content, ReadFile(rig.ProgramDir() + kImage));

  EXPECT_EQ(rig.device.Firmware, kNew) << "the device reports the image after its restart";
  EXPECT_EQ(rig.device.IP, rig.Services().addresses.factory);
  EXPECT_EQ(rig.device.Password, rig.Setup().FactoryPassword);
  EXPECT_TRUE(rig.Messages().empty());
  const std::string log = rig.LogText();
  EXPECT_NE(log.find("Firmware upload to 127.0.0.1: status 200"), std::string::npos) << log;
  EXPECT_NE(log.find("After the firmware transfer the device runs " + std::string(kNew)),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("6381"), std::string::npos) << "the password stays out of the log";
  EXPECT_EQ(log.find("YWRtaW46NjM4MQ"), std::string::npos);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.console.BootCount() == 1; }, 5000));
  EXPECT_EQ(rig.console.Variable("firmware"), kNew) << "the device runs the uploaded image";
}

// The form answers an error: one more try, the message, and the record keeps the firmware the
// device still runs. The reset went through, so the factory address and password stay.
TEST(WebUpdate, AFailingFormIsTriedTwiceAndTheFirmwareStays) {
  devsim::DeviceProfile profile = OldFirmwareDevice();
  for (auto& route : profile.http.routes) route.status = 500;
  WebUpdateRig rig(std::move(profile));
  const StepRun run = rig.Update();
  EXPECT_EQ(run.outcome, std::optional<std::string>("ImageRefused"))
      << "the page of an image the device did not take";
  EXPECT_TRUE(rig.device.ResetForFirmware);
  EXPECT_EQ(rig.console.WebRequests().size(), 2u);
  EXPECT_EQ(rig.Messages(), std::vector<QString>{kUploadError});
  EXPECT_EQ(rig.device.Firmware, kOld);
  EXPECT_EQ(rig.device.IP, rig.Services().addresses.factory);
  EXPECT_EQ(rig.console.BootCount(), 0u);
  EXPECT_EQ(rig.console.Variable("firmware"), kOld);
}

// After the restart wait the device is asked which firmware it runs: the record takes what it
// reports, or leaves the version unknown (the image sent unconfirmed) when it does not answer.
TEST(WebUpdate, TheRecordTakesTheFirmwareTheDeviceReportsAfterTheUpload) {
  struct Case {
    const char* why;
    std::function<void(devsim::DeviceProfile&)> prepare;
    const char* firmware;
    const char* unconfirmed;
    std::vector<QString> messages;
    const char* outcome;
  };
  const Case cases[] = {
      {"it answers the form but refuses the image",
       [](devsim::DeviceProfile& profile) {
         profile.variables.push_back({"image-upload", "refused"});
       },
       kOld,
       "",
       {kUploadError},
       "ImageRefused"},
      {"it is still restarting",
       [](devsim::DeviceProfile& profile) { profile.rebootTimeMs = 5000; },
       kOld,
       kNew,
       {},
       "Next"},
  };
  for (const Case& c : cases) {
    devsim::DeviceProfile profile = OldFirmwareDevice();
    c.prepare(profile);
    WebUpdateRig rig(std::move(profile));
    const StepRun run = rig.Update();
    EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome)) << c.why;
    EXPECT_EQ(rig.console.WebRequests().size(), 1u) << c.why;
    EXPECT_EQ(rig.device.Firmware, c.firmware) << c.why;
    EXPECT_EQ(rig.device.FirmwareUnconfirmed, c.unconfirmed) << c.why;
    EXPECT_EQ(rig.Messages(), c.messages) << c.why;
  }
}

// A scenario without the refused image's page goes on to the page it has, as before.
TEST(WebUpdate, AScenarioWithoutTheRefusedPageGoesOnWithNext) {
  devsim::DeviceProfile profile = OldFirmwareDevice();
  profile.variables.push_back({"image-upload", "refused"});
  WebUpdateRig rig(std::move(profile));
  const StepRun run = rig.Run("algoritm_http_fu", {"Next"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(rig.device.Firmware, kOld);
}

// A console that rejects the reset command: the device keeps its address and password, the
// step waits the short time, and the image goes to the address the device has.
TEST(WebUpdate, ARejectedResetKeepsTheAddressAndPassword) {
  devsim::DeviceProfile profile = OldFirmwareDevice();
  for (auto& rule : profile.commands)
    if (rule.command == "sys default") rule.reply = "valid subcommands are: display reboot";
  profile.password = "Own-pass1";
  WebUpdateRig rig(std::move(profile));
  rig.device.Password = "Own-pass1";
  const StepRun run = rig.Update();
  EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
  EXPECT_EQ(run.waits, (std::vector<int>{5000, 70000}));
  EXPECT_EQ(rig.device.IP, "127.0.0.1");
  EXPECT_FALSE(rig.device.ResetForFirmware);
  const auto requests = rig.console.WebRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].status, 200) << "the form takes the device's own password";
  EXPECT_EQ(requests[0].headers.find("Referer")->second, "http://127.0.0.1/upload.asp");
  EXPECT_EQ(rig.device.Firmware, kNew);
}

// A stop during the wait for the reset: cancel only shortens the wait, the image still goes up
// (the reset and the image are one whole) and the chain ends there, with no page claiming more:
// the device is not asked again, so the record holds the image unconfirmed; the wizard ending or
// its exit sends nothing more.
TEST(WebUpdate, EndAndExitDuringTheResetWaitSendNoImageWhileCancelOnlyShortensIt) {
  for (const StopKind kind : {StopKind::Cancel, StopKind::End, StopKind::Exit}) {
    WebUpdateRig rig;
    StopAtWait waits(rig.Waits(), rig.Setup(), 1,
                     [&] { RaiseStop(rig.Setup(), rig.Services(), kind); });
    rig.Services().waits = &waits;
    const StepRun run = rig.Update();
    const bool cancel = kind == StopKind::Cancel;
    EXPECT_EQ(run.outcome, std::nullopt) << StopName(kind);
    EXPECT_EQ(rig.console.WebRequests().size(), cancel ? 1u : 0u) << StopName(kind);
    EXPECT_EQ(rig.device.Firmware, kOld) << StopName(kind);
    EXPECT_EQ(rig.device.FirmwareUnconfirmed, cancel ? kNew : "") << StopName(kind);
  }
}

// Nothing to send: the device is not reset and no form goes up; the user sees the message and
// the record stays as it was.
TEST(WebUpdate, WithoutAnImageTheDeviceIsLeftAlone) {
  struct Case {
    const char* why;
    std::function<void(WebUpdateRig&)> prepare;
  };
  const Case cases[] = {
      {"no list for the model",
       [](WebUpdateRig& rig) { QFile::remove(rig.ProgramDir() + "PROSHIVKA.INI"); }},
      {"the image is missing", [](WebUpdateRig& rig) { QFile::remove(rig.ProgramDir() + kImage); }},
      {"the image is empty",
       [](WebUpdateRig& rig) {
         QFile::remove(rig.ProgramDir() + kImage);
         QFile empty(rig.ProgramDir() + kImage);
         ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
       }},
      {"an empty list",
       [](WebUpdateRig& rig) {
         QFile ini(rig.ProgramDir() + "PROSHIVKA.INI");
         ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
         ini.write("[VRX960N EE]\r\nv1=V1.10(FN.0) | 01/06/2012\r\n[v1]\r\n");
       }},
      {"a list leaving the program folder",
       [](WebUpdateRig& rig) {
         QFile ini(rig.ProgramDir() + "PROSHIVKA.INI");
         ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
         ini.write(
             "[VRX960N EE]\r\nv1=V1.10(FN.0) | 01/06/2012\r\n[v1]\r\nf1=..\\..\\x.bin->x\r\n");
       }},
  };
  for (const Case& c : cases) {
    WebUpdateRig rig;
    c.prepare(rig);
    rig.device.Password = "Own-pass1";
    const StepRun run = rig.Update();
    EXPECT_EQ(run.outcome, std::optional<std::string>("Next")) << c.why;
    EXPECT_EQ(rig.console.SessionCount(), 0u) << c.why << ": nothing reset";
    EXPECT_TRUE(rig.console.WebRequests().empty()) << c.why;
    ASSERT_FALSE(rig.Messages().empty()) << c.why;
    EXPECT_EQ(rig.Messages().back(), kUploadError) << c.why;
    EXPECT_EQ(rig.device.Firmware, kOld) << c.why;
    EXPECT_EQ(rig.device.Password, "Own-pass1") << c.why;
    EXPECT_EQ(rig.device.IP, "127.0.0.1") << c.why;
    EXPECT_TRUE(run.waits.empty()) << c.why;
  }
}

}  // namespace
