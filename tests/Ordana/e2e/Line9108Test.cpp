// The 9108 line's firmware over FTP: the sample SALVANTO on its older firmware in the lab's device
// namespace, chosen from its own main menu. "sys update 1" opens the router's FTP side on port
// 1221, the image goes up, the router restarts on the new version, and the line ends on a page
// naming the old and the new version: the router's Internet connection is left as it was (its
// set-up belongs to the Internet line).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/Ordana/e2e/E2eFixture.h"

namespace line9108_walk {

using netlab::NetLab;

namespace {

constexpr int kChainMs = 240000;
constexpr const char* kOld = "V2.90(CA.0) | 01/03/2011";
constexpr const char* kNew = "V3.00(CA.0) | 20/11/2011";

// The generated old-firmware profile whose FTP side "sys update 1" opens and which stays open
// across the upload's reboot.
// ftpSettings: more lines of the FTP side.
std::string OnCommandFtpProfile(const NetLab& lab, const std::string& ftpSettings = {}) {
  std::ifstream in(E2eDevice::ModelProfile("SALVANTO-old-firmware"), std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  const std::string section = "[ftp]\n";
  const auto at = text.find(section);
  if (at == std::string::npos) throw std::runtime_error("the profile has no FTP side");
  text.insert(at + section.size(), "open = on-command\nstay-open = on\n" + ftpSettings);
  const std::string path = lab.WorkDirectory() + "/salvanto-ftp-on-command.profile";
  std::ofstream(path) << text;
  return path;
}

long Count(const std::string& text, const std::string& what) {
  long count = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

TEST(RouterFamilies, A9108GetsItsFirmwareOverFtpAndKeepsItsInternetConnection) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  E2eDevice device(lab, OnCommandFtpProfile(lab));
  const auto started = std::chrono::steady_clock::now();
  E2eRun(lab, [&](E2eWizard& wizard) {
    wizard.SetSetting("DEFAULT_SETTINGS", "FTP_DELAY_CEC", "5");
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_EQ(wizard.PageId(), E2eStep("Main_Menu_Salvanto"))
        << "the screen shows " << wizard.PageName();
    wizard.Shot("menu");
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareAttention"))
        << "the line asks before it flashes";
    E2eExpectPageSays(wizard, {kOld, kNew, "Не выключайте роутер"});
    EXPECT_EQ(E2eCount(device.Lines(), "sys update 1"), 0) << "nothing is flashed before NEXT";
    wizard.Shot("firmware-question");
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareDone", kChainMs));
    wizard.Shot("result");
    const std::vector<std::string> steps = E2eStepsRun(wizard);
    EXPECT_EQ(E2eStepAfter(steps, "SlvLine_Firmware"), "SlvLine_FirmwareDone")
        << "the update names OK";
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "SlvLine_Setup"), 0)
        << "the firmware line writes no Internet connection";
    E2eExpectPageSays(wizard, {"Микропрограмма обновлена", kOld, kNew,
                               "Подключение к Интернету и другие настройки роутера "
                               "обновление не меняло"});
    ASSERT_NE(::Setup, nullptr);
    EXPECT_FALSE(::Setup->UpdateFirmwareChosen);
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew) << "the record follows the update";
    const std::string log = wizard.ReadFile("LOG.TXT");
    // The upload follows the router's answer to "sys update 1"; one outcome only.
    const auto opened = log.find("Waiting for the firmware on FTP port 1221");
    const auto uploaded = log.find("FTP: FWN_1\\SALVANTO\\ras.bin -> ras.bin");
    ASSERT_NE(opened, std::string::npos) << log;
    ASSERT_NE(uploaded, std::string::npos) << log;
    EXPECT_LT(opened, uploaded);
    EXPECT_EQ(Count(log, "is ignored"), 0) << log;

    // The router restarted on the image it took.
    TOvTel console(::Setup->FactoryPassword);
    console.SetHost("192.168.1.1");
    console.SetPassword(::Setup->CurrentDevice ? ::Setup->CurrentDevice->Password : "6381");
    ASSERT_EQ(console.Connect(2, "exit"), 0);
    std::string reply;
    EXPECT_EQ(console.SendCommandReply("sys atsh", 10000, reply), 0);
    EXPECT_NE(reply.find(kNew), std::string::npos) << reply;
    console.Disconnect();

    // The firmware line again: the router, asked, runs the newest image; the line says so and
    // flashes nothing.
    ASSERT_TRUE(wizard.Menu());
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareCurrent")) << "no second update is offered";
    wizard.Shot("firmware-current");
    E2eExpectPageSays(wizard, {"не требует обновления", kNew});
    EXPECT_EQ(Count(wizard.ReadFile("LOG.TXT"), "FTP: FWN_1\\SALVANTO\\ras.bin"), 1)
        << "one image went up";
    wizard.Exit();
  });
  std::cout << "The 9108 walk took "
            << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                started)
                   .count()
            << " s\n";

  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys update 1", "sys atsh", "sys atsh"}), "")
      << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "sys update 1"), 1) << "one flash only\n" << E2eListing(lines);
  // Nothing of the WAN set-up: the PPP account, the routes and UPnP stay as the user had them.
  for (const char* head : {"wan ppp", "ip sroute", "ip upnp", "sys apply", "flash set SUPER_NAME"})
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [head](const std::string& line) { return line.rfind(head, 0) == 0; }))
        << head << "\n"
        << E2eListing(lines);
}

// "Отмена" while the image goes to the router asks first; "Да" lets the upload, the restart and
// the version read end, and the note says what the router now runs; no result page follows, and
// "Назад" does not offer the update again.
TEST(RouterFamilies, ACancelDuringThe9108UploadAsksAndSaysWhatTheRouterRuns) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  E2eDevice device(lab, OnCommandFtpProfile(lab));
  E2eRun(lab, [&](E2eWizard& wizard) {
    wizard.SetSetting("DEFAULT_SETTINGS", "FTP_DELAY_CEC", "5");
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareAttention"));
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton, [&] {
      return wizard.ReadFile("LOG.TXT").find("FTP: FWN_1\\SALVANTO\\ras.bin") != std::string::npos;
    });
    ASSERT_TRUE(wizard.Next());
    E2eExpectFirmwareStopSaid(wizard, user, addedtexts::kStoppedFirmwareTaken, kNew);
    if (HasFatalFailure()) return;
    EXPECT_NE(wizard.PageName(), "SlvLine_FirmwareDone");
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew) << "the record follows the router";
    // "Назад" leads past the page that offered the update, to the menu it leads back to.
    wizard.Main().StopBackButton()->click();
    ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
    wizard.Exit();
  });
}

// A router whose FTP side, opened by "sys update 1", refuses the wizard's login: no byte of the
// image goes out, the router is asked which firmware it keeps, and the error page says that
// nothing was sent and names that version, with no image in doubt.
TEST(RouterFamilies, A9108WhoseFtpRefusesTheLoginIsToldNothingWasSent) {
  NETLAB_REQUIRE_LAB();
  NetLab lab;
  E2eDevice device(lab, OnCommandFtpProfile(lab, "password = ftp-only\n"));
  E2eRun(lab, [&](E2eWizard& wizard) {
    wizard.SetSetting("DEFAULT_SETTINGS", "FTP_DELAY_CEC", "5");
    // Four refused logins end the tries.
    wizard.SetSetting("DEFAULT_SETTINGS", "FTP_CHECK_LIMIT_SEC", "20");
    E2eTestHostsAreTheDevice(wizard);
    E2eWalkToTheMenu(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.ChooseMenuItem("Firmware"));
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareAttention"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "SlvLine_FirmwareError", kChainMs)) << wizard.ReadFile("LOG.TXT");
    wizard.Shot("nothing-sent");
    E2eExpectPageSays(wizard, {"не отправлена в устройство", kOld});
    const QString page = wizard.Main().Browser()->toPlainText();
    for (const char* untrue : {"не подтвердило", "неизвестна", "не приняло"})
      EXPECT_FALSE(page.contains(QString::fromUtf8(untrue))) << page.toStdString();
    ASSERT_NE(::Setup->CurrentDevice, nullptr);
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld);
    EXPECT_EQ(::Setup->CurrentDevice->FirmwareUnconfirmed, "");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(Count(log, "FTP: FWN_1\\SALVANTO\\ras.bin"), 0) << log;
    wizard.Exit();
  });
  const std::vector<std::string> lines = device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys update 1", "sys atsh"}), "") << E2eListing(lines);
  EXPECT_EQ(E2eCount(lines, "sys update 1"), 1) << E2eListing(lines);
}

}  // namespace

}  // namespace line9108_walk
