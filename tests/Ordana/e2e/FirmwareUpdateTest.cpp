// The Internet set-up of the sample ADSL router on its old firmware: the chain updates the
// firmware over the device's FTP first, reads the device again and then sets it up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"

using netlab::NetLab;

namespace {

using FirmwareUpdate = E2eWalkTest;

constexpr const char* kOld = "V1.0(AA.1) | 01/01/2008";
constexpr const char* kNew = "V2.0(AB.1) | 01/06/2009";

// Walks to the firmware page of the old-firmware router (the README's path to the login page).
void WalkToTheFirmwarePage(E2eWizard& wizard) {
  wizard.SetSetting("DEFAULT_SETTINGS", "FTP_DELAY_CEC", "5");
  E2eWalkToTheTariff(wizard);
  E2eEnterLogin(wizard, "alice", "Pa55-word");
  ASSERT_TRUE(E2eOnPage(wizard, "FirmwareUpdateAttention"))
      << "the old firmware asks for the update first";
}

// What the router reports it runs, asked over its console.
std::string RouterFirmware(const std::string& password) {
  TOvTel console(password);
  console.SetHost("192.168.1.1");
  console.SetPassword(password);
  if (console.Connect(2, "exit") != 0) return "no console";
  std::string reply;
  console.SendCommandReply("sys atsh", 10000, reply);
  console.Disconnect();
  return reply;
}

// The image is going to the router.
bool Uploading(E2eWizard& wizard) {
  return wizard.ReadFile("LOG.TXT").find("FTP: FWN_1\\R-5300\\ras.bin") != std::string::npos;
}

// The page offers the way back to the login page before it.
TEST_F(FirmwareUpdate, TheFirmwarePageLeadsBackToTheLoginPage) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFirmwarePage(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Back());
    EXPECT_TRUE(E2eOnPage(wizard, "LoginPassword"));
    wizard.Exit();
  });
}

// A close while the image goes to the router asks as a set-up write does; "Да" lets the transfer
// and the router's restart end, the log says what the router holds, and the window closes with
// nothing sent after the update.
TEST_F(FirmwareUpdate, ACloseDuringTheUploadAsksAndClosesOnceTheRouterRunsTheImage) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFirmwarePage(wizard);
    if (HasFatalFailure()) return;
    TfmMAIN& main = wizard.Main();
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    const std::string password = ::Setup->CurrentDevice->Password;
    E2eStopWhen user(wizard, E2eStopWhen::By::CloseBox, [&] { return Uploading(wizard); });
    ASSERT_TRUE(wizard.Next());
    EXPECT_TRUE(E2eWaitUntil([&] { return !main.isVisible(); }, 120000))
        << "the window closes; the log:\n"
        << wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(user.Question(), BuiltInText(addedtexts::kFirmwareStopQuestion, "RUSSIAN"))
        << "the wizard asked before stopping the upload";
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_NE(log.find("The user stopped the action: Stopped. The device took the firmware " +
                       std::string(kNew) + " and restarted on it."),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Step:  GetParams"), std::string::npos) << "nothing runs after the stop";
    EXPECT_NE(RouterFirmware(password).find(kNew), std::string::npos)
        << "the router took the image whole";
  });
  for (const std::string& line : walk.device.Lines())
    EXPECT_NE(line.rfind("wan node", 0), 0u) << "no set-up after the stop: " << line;
}

// "Отмена" during the upload asks too; the note then says what the router holds.
TEST_F(FirmwareUpdate, ACancelDuringTheUploadAsksAndSaysTheRouterTookTheImage) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFirmwarePage(wizard);
    if (HasFatalFailure()) return;
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton, [&] { return Uploading(wizard); });
    ASSERT_TRUE(wizard.Next());
    E2eExpectFirmwareStopSaid(wizard, user, addedtexts::kStoppedFirmwareTaken, kNew);
    if (HasFatalFailure()) return;
    wizard.Shot("stopped-upload");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("Step:  GetParams"), std::string::npos) << log;
    wizard.Exit();
  });
}

// After such a stop the record names the version the router took, and "Назад" leads past the page
// that offered the update to the login page before it: the set-up from there finds the firmware
// current and sends no second image.
TEST_F(FirmwareUpdate, BackAfterAStoppedUploadDoesNotOfferTheUpdateAgain) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFirmwarePage(wizard);
    if (HasFatalFailure()) return;
    TfmMAIN& main = wizard.Main();
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton, [&] { return Uploading(wizard); });
    ASSERT_TRUE(wizard.Next());
    E2eExpectFirmwareStopSaid(wizard, user, addedtexts::kStoppedFirmwareTaken, kNew);
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew) << "the record follows the router";
    main.StopBackButton()->click();
    ASSERT_TRUE(E2eOnPage(wizard, "LoginPassword")) << "not the page offering the update";
    wizard.Fill("edLOGIN", "alice");
    wizard.Fill("edPASSWORD", "Pa55-word");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "InternetConnectionSuccess", 240000))
        << wizard.ReadFile("LOG.TXT");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "FirmwareUpdateAttention"), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "UpdateMP"), 1) << "one upload only";
    wizard.Exit();
  });
}

// A router that takes the image over FTP and restarts on its old firmware: the wizard asks it
// again after the restart and names what it reports, in the stop's note or on the error page;
// nothing of the set-up follows.
TEST_F(FirmwareUpdate, ARouterBackOnItsOldFirmwareIsNamedOnTheVersionItReports) {
  const struct {
    const char* name;
    bool stop;
  } cases[] = {{"the update runs to its end", false}, {"Отмена during the upload", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    E2eWalk walk("R-5300-image-refused");
    walk.Run([&](E2eWizard& wizard) {
      WalkToTheFirmwarePage(wizard);
      if (HasFatalFailure()) return;
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      const std::string password = ::Setup->CurrentDevice->Password;
      std::optional<E2eStopWhen> user;
      if (c.stop)
        user.emplace(wizard, E2eStopWhen::By::StopButton, [&] { return Uploading(wizard); });
      ASSERT_TRUE(wizard.Next());
      if (c.stop) {
        E2eExpectFirmwareStopSaid(wizard, *user, addedtexts::kStoppedFirmwareRefused, kNew, kOld);
        if (HasFatalFailure()) return;
        wizard.Shot("refused-stopped");
      } else {
        ASSERT_TRUE(E2eOnPage(wizard, "FtpUpdateError", 240000)) << wizard.ReadFile("LOG.TXT");
        wizard.Shot("refused-error");
        E2eExpectPageSays(wizard, {"не приняло", kOld});
        EXPECT_FALSE(wizard.Main().Browser()->toPlainText().contains(kNew));
      }
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld) << "the record keeps what was read";
      EXPECT_NE(RouterFirmware(password).find(kOld), std::string::npos)
          << "asked right after, the router reports its old firmware";
      const std::string log = wizard.ReadFile("LOG.TXT");
      EXPECT_NE(log.find("After the firmware transfer the device runs " + std::string(kOld)),
                std::string::npos)
          << "the router was asked after its restart\n"
          << log;
      EXPECT_EQ(log.find("Step:  GetParams"), std::string::npos) << log;
      if (c.stop) {
        // "Назад" leads to the login page, and the set-up from there offers the update again.
        wizard.Main().StopBackButton()->click();
        ASSERT_TRUE(E2eOnPage(wizard, "LoginPassword"));
        wizard.Fill("edLOGIN", "alice");
        wizard.Fill("edPASSWORD", "Pa55-word");
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eOnPage(wizard, "FirmwareUpdateAttention"))
            << "the old firmware is offered the update\n"
            << wizard.ReadFile("LOG.TXT");
        E2eExpectPageSays(wizard, {kOld});
      }
      wizard.Exit();
    });
    for (const std::string& line : walk.device.Lines())
      EXPECT_NE(line.rfind("wan node", 0), 0u) << "no set-up after the failed update: " << line;
  }
}

// An update that sends no byte of the image: the router's FTP side refuses the wizard's login (its
// console takes it), or the image is missing from the program folder. The router keeps its
// firmware; the error page, or the note of a stop during the tries, says that nothing was sent
// and names the version the router reports, with no image in doubt.
TEST_F(FirmwareUpdate, AnUpdateThatSendsNothingSaysSoAndNamesTheVersionTheRouterReports) {
  const struct {
    const char* name;
    bool ftpRefused;  // else the image is missing
    bool stop;
  } cases[] = {{"the FTP login is refused", true, false},
               {"Отмена while the FTP login is refused", true, true},
               {"the image is missing", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const std::string profile =
        c.ftpRefused ? E2eProfileVariant("R-5300-old-firmware",
                                         {{"[ftp]\n", "[ftp]\npassword = ftp-only\n"}},
                                         dir.filePath("r5300-ftp-refused.profile").toStdString())
                     : E2eDevice::ModelProfile("R-5300-old-firmware");
    ASSERT_FALSE(profile.empty());
    E2eWalk walk(E2eWalk::Profile{profile});
    std::size_t linesBefore = 0;
    walk.Run([&](E2eWizard& wizard) {
      // Four refused logins end the tries.
      wizard.SetSetting("DEFAULT_SETTINGS", "FTP_CHECK_LIMIT_SEC", "20");
      WalkToTheFirmwarePage(wizard);
      if (HasFatalFailure()) return;
      if (!c.ftpRefused) {
        ASSERT_TRUE(QFile::remove(QDir(wizard.ProgramDir()).filePath("FWN_1/R-5300/ras.bin")));
      }
      linesBefore = walk.device.LinesSoFar().size();
      std::optional<E2eStopWhen> user;
      if (c.stop)
        user.emplace(wizard, E2eStopWhen::By::StopButton, [&] {
          return wizard.ReadFile("LOG.TXT").find("FTP login 192.168.1.1") != std::string::npos;
        });
      ASSERT_TRUE(wizard.Next());
      if (c.stop) {
        E2eExpectFirmwareStopSaid(wizard, *user, addedtexts::kStoppedFirmwareNotSent, kNew, kOld);
        if (HasFatalFailure()) return;
        wizard.Shot("nothing-sent-stopped");
      } else {
        ASSERT_TRUE(E2eOnPage(wizard, "FtpUpdateError", 240000)) << wizard.ReadFile("LOG.TXT");
        wizard.Shot("nothing-sent");
        E2eExpectPageSays(wizard, {"не отправлена в устройство", "ни один её файл не передан",
                                   "Версия микропрограммы устройства сейчас", kOld});
        const QString page = wizard.Main().Browser()->toPlainText();
        for (const char* untrue : {"не подтвердило", "неизвестна", "не приняло"})
          EXPECT_FALSE(page.contains(QString::fromUtf8(untrue))) << page.toStdString();
      }
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld);
      EXPECT_EQ(::Setup->CurrentDevice->FirmwareUnconfirmed, "") << "no image is in doubt";
      const std::string log = wizard.ReadFile("LOG.TXT");
      EXPECT_EQ(log.find("FTP: FWN_1\\R-5300\\ras.bin"), std::string::npos) << log;
      EXPECT_NE(log.find("The firmware " + std::string(kNew) + " was not sent"), std::string::npos)
          << log;
      EXPECT_EQ(log.find("Step:  GetParams"), std::string::npos) << log;
      wizard.Exit();
    });
    // The router was asked which firmware it keeps (a stop waits for that); nothing was written.
    const std::vector<std::string> lines = walk.device.Lines();
    const std::vector<std::string> after(
        lines.begin() + static_cast<std::ptrdiff_t>(std::min(linesBefore, lines.size())),
        lines.end());
    EXPECT_EQ(E2eMissingInOrder(after, {"sys atsh"}), "") << E2eListing(after);
    for (const std::string& line : after)
      EXPECT_NE(line.rfind("wan node", 0), 0u) << "no set-up after the failed update: " << line;
  }
}

TEST_F(FirmwareUpdate, AnOldFirmwareIsUpdatedBeforeTheSetUpAndTheDeviceReportsTheNewVersion) {
  E2eWalk walk("R-5300-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheFirmwarePage(wizard);
    if (HasFatalFailure()) return;
    wizard.Shot("firmware-update");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "InternetConnectionSuccess", 240000));
    wizard.Shot("result-after-update");
    E2eExpectPageSays(wizard, {"Микропрограмма устройства обновлена", kOld, kNew});
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew)
        << "the device reports the new version after its reboot";
    EXPECT_TRUE(
        wizard.Main().Browser()->toPlainText().contains(QString::fromUtf8("Интернет работает")));
    wizard.Exit();
  });
  EXPECT_EQ(
      E2eMissingInOrder(walk.device.Lines(),
                        {"sys atsh", "wan node ppp user alice", "wan node ppp password Pa55-word",
                         "ip dns query search.routelynx.example", "sys stdio 360"}),
      "")
      << E2eListing(walk.device.Lines());
}

}  // namespace
