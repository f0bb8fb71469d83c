// The firmware update of the sample VoIP gateway R-5301VL-Q1 on its older firmware, from the
// gateway's main menu: the check finds the firmware out of date, the PC serves the image from
// its own FTP server, the gateway fetches it, restarts and comes back with the new version and
// its factory password.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace gateway_firmware_walk {

using netlab::NetLab;

namespace {

constexpr const char* kOld = "V3.60(BFE.0) | 01/10/2010";
constexpr const char* kNew = "V3.70(BFE.1) | 05/04/2011";

// The suite of the gateway's SIP chain keeps its own fixture; this one is the update's.
using GatewaySipFirmware = E2eWalkTest;

// Whether a TCP connect to the address and port is taken.
bool Listening(const char* address, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, address, &to.sin_addr);
  const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) == 0;
  ::close(fd);
  return taken;
}

TEST_F(GatewaySipFirmware, TheFirmwareIsFetchedFromThePcAndTheGatewayComesBackWithIt) {
  E2eWalk walk("R-5301VL-Q1-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_NE(::Setup, nullptr);
    const std::string image = ::Setup->ProgramDir + "FWN_1/R-5301VL-Q1/ras.bin";
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareAttention")) << "the line asks first";
    E2eExpectPageSays(wizard,
                      {kOld, kNew, "пароль шлюза снова станет заводским", "Не выключайте шлюз"});
    EXPECT_EQ(E2eCount(walk.device.Lines(), "reload"), 0) << "nothing is flashed before NEXT";
    wizard.Shot("gateway-firmware-question");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareDone", 120000));
    wizard.Shot("gateway-firmware-done");
    EXPECT_EQ(E2eStepAfter(E2eStepsRun(wizard), "GatewayFirmwareCheck"), "GatewayFirmwareAttention")
        << "114 names Yes";
    E2eExpectPageSays(wizard, {kOld});
    ASSERT_NE(::Setup, nullptr);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew);
    EXPECT_EQ(::Setup->CurrentDevice->Password, ::Setup->FactoryPassword);
    E2eExpectPageSays(wizard, {kNew});
    EXPECT_FALSE(Listening("192.168.1.2", 21)) << "the PC's FTP server is stopped";
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find(::Setup->GatewayFtpPassword), std::string::npos)
        << "the log never holds the FTP password";
    wizard.Exit();

    EXPECT_EQ(
        E2eMissingInOrder(walk.device.Lines(), {"show version", "logout",
                                                "update ftp -user Routelynx -password "
                                                "qowmehtruvn -ip 192.168.1.2 -file \"" +
                                                    image + "\"",
                                                "logout", "reload", "show version", "logout"}),
        "")
        << E2eListing(walk.device.Lines());
    const std::string journal = walk.device.Journal();
    EXPECT_NE(journal.find("fetch ftp://192.168.1.2" + image), std::string::npos) << journal;
    EXPECT_NE(journal.find("first line: " + std::string(kNew)), std::string::npos)
        << "the gateway fetched the image from the PC's port 21";
  });
}

// BACK on the question leads to the menu it was asked from, nothing fetched or flashed; the menu's
// line asks again.
TEST_F(GatewaySipFirmware, TheQuestionLeadsBackToTheMenu) {
  E2eWalk walk("R-5301VL-Q1-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareAttention"));
    ASSERT_TRUE(wizard.Back()) << "the question has BACK";
    ASSERT_TRUE(E2eOnPage(wizard, "Main_Menu_EthernetSip"));
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareAttention"));
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  for (const char* line : {"update ftp", "reload"})
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& sent) { return sent.rfind(line, 0) == 0; }),
              0)
        << line << "\n"
        << E2eListing(lines);
}

// "Отмена" while the gateway fetches its image asks first; "Да" lets the fetch, the restart and
// the version read end, and the note says what the gateway holds. A second click reads the
// version from the gateway and finds it current: no second update.
TEST_F(GatewaySipFirmware, ACancelSaysWhatTheGatewayHoldsAndASecondClickFindsItCurrent) {
  E2eWalk walk("R-5301VL-Q1-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    TfmMAIN& main = wizard.Main();
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareAttention"));
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton,
                     [&] { return E2eJournalHas(walk.device, "update ftp"); });
    ASSERT_TRUE(wizard.Next());
    E2eExpectFirmwareStopSaid(wizard, user, addedtexts::kStoppedGatewayFirmwareTaken, kNew);
    if (HasFatalFailure()) return;
    wizard.Shot("gateway-firmware-stopped");
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew) << "the record follows the gateway";
    EXPECT_EQ(::Setup->CurrentDevice->Password, ::Setup->FactoryPassword);
    EXPECT_NE(wizard.PageName(), "GatewayFirmwareDone");

    // "Назад" leads past the page that offered the update, to the menu that page leads back to.
    main.StopBackButton()->click();
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareCurrent"))
        << "the gateway reports the new version: no second update";
    E2eExpectPageSays(wizard, {kNew});
    wizard.Exit();
  });
  EXPECT_EQ(E2eCount(walk.device.Lines(), "reload"), 1) << E2eListing(walk.device.Lines());
}

// A gateway that fetches the image and restarts on its old firmware: the error page names the
// version it reports, not an unknown one, and so does the note of a stop during the fetch.
TEST_F(GatewaySipFirmware, AGatewayBackOnItsOldFirmwareIsNamedOnTheVersionItReports) {
  const struct {
    const char* name;
    bool stop;
  } cases[] = {{"the update runs to its page", false}, {"Отмена during the fetch", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const std::string profile = E2eProfileVariant(
        "R-5301VL-Q1-old-firmware", {{"[ftp]\n", "[ftp]\nimage-variable = refused-image\n"}},
        dir.filePath("gateway-image-refused.profile").toStdString());
    ASSERT_FALSE(profile.empty());
    E2eWalk walk(E2eWalk::Profile{profile});
    walk.Run([&](E2eWizard& wizard) {
      E2eWalkToTheMenu(wizard);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
      ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareAttention"));
      std::optional<E2eStopWhen> user;
      if (c.stop)
        user.emplace(wizard, E2eStopWhen::By::StopButton,
                     [&] { return E2eJournalHas(walk.device, "update ftp"); });
      ASSERT_TRUE(wizard.Next());
      if (c.stop) {
        E2eExpectFirmwareStopSaid(wizard, *user, addedtexts::kStoppedGatewayFirmwareRefused, kNew,
                                  kOld);
        if (HasFatalFailure()) return;
        wizard.Shot("gateway-refused-stopped");
      } else {
        ASSERT_TRUE(E2eOnPage(wizard, "GatewayFirmwareError", 120000))
            << wizard.ReadFile("LOG.TXT");
        wizard.Shot("gateway-refused-error");
        E2eExpectPageSays(wizard, {"Версия микропрограммы шлюза сейчас", kOld});
        const QString page = wizard.Main().Browser()->toPlainText();
        EXPECT_FALSE(page.contains(QString::fromUtf8("неизвестна"))) << page.toStdString();
        EXPECT_FALSE(page.contains(kNew)) << "no version the gateway does not run";
      }
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld) << "the record takes what it reports";
      EXPECT_EQ(::Setup->CurrentDevice->FirmwareUnconfirmed, "");
      EXPECT_EQ(::Setup->CurrentDevice->Password, ::Setup->FactoryPassword);
      wizard.Exit();
    });
    EXPECT_EQ(E2eMissingInOrder(walk.device.Lines(), {"reload", "show version"}), "")
        << E2eListing(walk.device.Lines());
  }
}

}  // namespace

}  // namespace gateway_firmware_walk
