// The sample VRX960N EE on its older firmware: from the main menu's device line the device goes
// down its branch, the firmware check offers the update, the user keeps the update chosen, and
// the image goes up through the device's web upload form after a factory reset over the console.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include "tests/Ordana/e2e/E2eFixture.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/TfmMAIN.h"
#include "tests/BuildPaths.h"

namespace firmware_from_the_web_walk {

using netlab::NetLab;

namespace {

constexpr const char* kOld = "V1.10(FN.0) | 01/06/2012";
constexpr const char* kNew = "V1.20(FN.0) | 01/02/2013";

// The web requests of the device's journal, one described request each.
std::vector<std::string> WebRequests(const E2eDevice& device) {
  std::vector<std::string> requests;
  std::istringstream in(device.Journal());
  for (std::string line; std::getline(in, line);) {
    const auto web = line.find(" web ");
    if (web != std::string::npos) requests.push_back(line.substr(web + 5));
  }
  return requests;
}

std::string FileText(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The generated old-firmware profile with the upload form answering 500.
std::string FailingFormProfile(const NetLab& lab) {
  std::string text =
      FileText(QString::fromStdString(E2eDevice::ModelProfile("VRX960N EE-old-firmware")));
  // The last of the form's routes: the one that answers while the router takes images.
  const std::string route = "[route POST /goform/formUpload]\n";
  const auto at = text.rfind(route);
  if (at == std::string::npos) throw std::runtime_error("the profile has no upload form");
  text.insert(at + route.size(), "status = 500\n");
  const std::string path = lab.WorkDirectory() + "/vrx960n-upload-500.profile";
  std::ofstream(path) << text;
  return path;
}

// Start, the search, the main menu's device line, the branch page; ends on the update choice.
void WalkToTheUpdateChoice(E2eWizard& wizard) {
  ASSERT_TRUE(wizard.Start());
  for (const int32_t page : {10, 11}) {
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(wizard.WaitForPage(page));
  }
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the search finds and identifies the device";
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
  ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
  ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"))
      << "the branch of an Ethernet router with Wi-Fi";
  wizard.Shot("branch");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "UpdateChoice")) << "the old firmware needs the update";
  wizard.Shot("update-choice");
  auto* update = qobject_cast<QRadioButton*>(wizard.Field("rbCHANGEMP"));
  auto* keep = qobject_cast<QRadioButton*>(wizard.Field("rbNOCHANGEMP"));
  ASSERT_NE(update, nullptr);
  ASSERT_NE(keep, nullptr);
  EXPECT_TRUE(update->isChecked());
  EXPECT_FALSE(keep->isChecked());
  EXPECT_TRUE(::Setup->UpdateFirmwareChosen);
}

// The page of an image the router did not take: it says so, that the router was reset to its
// factory settings for the upload (its console took "sys default") and the version the router
// reports; no heading or word of a finished upload.
void ExpectTheRefusalSaid(E2eWizard& wizard) {
  const std::string image = std::string("не приняло микропрограмму ") + kNew;
  const std::string runs = std::string("работает на микропрограмме ") + kOld;
  E2eExpectPageSays(wizard, {"Устройство не приняло микропрограмму", image.c_str(), runs.c_str(),
                             "настройки устройства сброшены к заводским", "192.168.1.1"});
  const QString page = wizard.Main().Browser()->toPlainText();
  EXPECT_FALSE(page.contains(QString::fromUtf8("закончена"))) << page.toStdString();
  EXPECT_FALSE(page.contains(QString::fromUtf8("теперь: ") + kNew)) << page.toStdString();
}

class FirmwareFromTheWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    NETLAB_REQUIRE_LAB();
    start_ = std::chrono::steady_clock::now();
  }
  void TearDown() override {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start_;
    std::cout << "wall time: " << wall.count() << " s" << std::endl;
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

TEST_F(FirmwareFromTheWeb, AnOldFirmwareIsUploadedThroughTheWebForm) {
  E2eWalk walk("VRX960N EE-old-firmware");
  const std::string image =
      FileText(QString(build_paths::kProgramDir) + "/FWN_1/VRX960N_EE/vrx960n.bin");
  ASSERT_FALSE(image.empty());
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheUpdateChoice(wizard);
    if (HasFatalFailure()) return;
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld);
    E2eExpectPageSays(wizard, {kOld, kNew});
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WebUpdateDone"));
    wizard.Shot("upload-done");
    E2eExpectPageSays(wizard, {kOld, kNew});
    EXPECT_TRUE(wizard.messages.empty());
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound")) << "the device is found again after its restart";
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kNew) << "the device reports the new version";
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eMissingInOrder(lines, {"sys atsh", "sys default", "exit", "sys atsh"}), "")
      << E2eListing(lines);
  const std::vector<std::string> requests = WebRequests(walk.device);
  ASSERT_EQ(requests.size(), 1u) << E2eListing(requests);
  const std::string& post = requests[0];
  EXPECT_EQ(
      post.rfind("POST \"/goform/formUpload\" status 200 authorization \"Basic YWRtaW46NjM4MQ==\""
                 " referer \"http://192.168.1.1/upload.asp\"",
                 0),
      0u)
      << post;
  EXPECT_NE(post.find("part \"binary\" file \"vrx960n.bin\" size " + std::to_string(image.size()) +
                      " content \"" + std::string(kNew) + "\\x0a"),
            std::string::npos)
      << post;
}

// The user ticks "keep the firmware": no factory reset, no upload, the page says the firmware is
// kept, and the menu follows.
TEST_F(FirmwareFromTheWeb, KeepingTheFirmwareNeitherResetsNorUploads) {
  E2eWalk walk("VRX960N EE-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheUpdateChoice(wizard);
    if (HasFatalFailure()) return;
    wizard.Tick("rbNOCHANGEMP", true);
    EXPECT_FALSE(::Setup->UpdateFirmwareChosen);
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "FirmwareKept")) << "the choice is kept";
    E2eExpectPageSays(wizard, {kOld});
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld);
    ASSERT_TRUE(wizard.Menu());
    EXPECT_TRUE(E2eWaitForTheMainMenu(wizard));
    wizard.Exit();
  });
  const std::vector<std::string> lines = walk.device.Lines();
  EXPECT_EQ(E2eCount(lines, "sys default"), 0) << E2eListing(lines);
  EXPECT_EQ(WebRequests(walk.device), std::vector<std::string>{}) << "no image goes up";
}

// BACK on the choice leads to the device's page, nothing reset or uploaded; its NEXT offers the
// update again.
TEST_F(FirmwareFromTheWeb, TheChoiceLeadsBackToTheDevicesPage) {
  E2eWalk walk("VRX960N EE-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheUpdateChoice(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Back()) << "the choice has BACK";
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"));
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "UpdateChoice"));
    E2eExpectPageSays(wizard, {kOld, kNew});
    wizard.Exit();
  });
  EXPECT_EQ(E2eCount(walk.device.Lines(), "sys default"), 0) << E2eListing(walk.device.Lines());
  EXPECT_EQ(WebRequests(walk.device), std::vector<std::string>{}) << "no image goes up";
}

// "Отмена" once the router has been reset for the update asks first; "Да" lets the upload and the
// restart end, and the note says what the router now holds; no page claims more, and "Назад" does
// not offer the update again.
TEST_F(FirmwareFromTheWeb, ACancelDuringTheUpdateAsksAndSaysWhatTheRouterReceived) {
  E2eWalk walk("VRX960N EE-old-firmware");
  walk.Run([&](E2eWizard& wizard) {
    WalkToTheUpdateChoice(wizard);
    if (HasFatalFailure()) return;
    E2eStopWhen user(wizard, E2eStopWhen::By::StopButton,
                     [&] { return E2eJournalHas(walk.device, "sys default"); });
    ASSERT_TRUE(wizard.Next());
    E2eExpectFirmwareStopSaid(wizard, user, addedtexts::kStoppedResetFirmwareTaken, kNew);
    if (HasFatalFailure()) return;
    EXPECT_NE(wizard.PageName(), "WebUpdateDone") << "no page after the stop";
    wizard.Shot("stopped-update");
    const std::string log = wizard.ReadFile("LOG.TXT");
    EXPECT_EQ(log.find("Nothing was changed on the device"), std::string::npos) << log;
    // "Назад" leads past the choice that offered the update, to the page before it.
    wizard.Main().StopBackButton()->click();
    ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"));
    wizard.Exit();
  });
  ASSERT_EQ(WebRequests(walk.device).size(), 1u) << "the started update went out whole";
}

TEST_F(FirmwareFromTheWeb, AFailingFormIsTriedTwiceAndTheFirmwareStays) {
  NetLab lab;
  E2eDevice device(lab, FailingFormProfile(lab));
  E2eRun(lab, [&](E2eWizard& wizard) {
    WalkToTheUpdateChoice(wizard);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(wizard.Next());
    ASSERT_TRUE(E2eOnPage(wizard, "WebUpdateRefused")) << "the chain goes on after the error";
    EXPECT_EQ(wizard.messages, std::vector<QString>{"Firmware upload error!"});
    EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld);
    ExpectTheRefusalSaid(wizard);
    wizard.Exit();
  });
  const std::vector<std::string> requests = WebRequests(device);
  ASSERT_EQ(requests.size(), 2u) << E2eListing(requests);
  for (const std::string& post : requests)
    EXPECT_EQ(post.rfind("POST \"/goform/formUpload\" status 500", 0), 0u) << post;
}

// A router that answers its upload form as usual but neither takes the image nor restarts: the
// wizard asks the router again after the restart wait and names what it reports, with or without
// a stop; the record keeps that version, so the device line offers the update again.
TEST_F(FirmwareFromTheWeb, ARouterThatRefusesTheImageIsNamedOnTheFirmwareItReports) {
  const struct {
    const char* name;
    bool stop;
  } cases[] = {{"the upload runs to its page", false}, {"Отмена during the upload", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    E2eWalk walk("VRX960N EE-image-refused");
    walk.Run([&](E2eWizard& wizard) {
      WalkToTheUpdateChoice(wizard);
      if (HasFatalFailure()) return;
      std::optional<E2eStopWhen> user;
      if (c.stop)
        user.emplace(wizard, E2eStopWhen::By::StopButton,
                     [&] { return E2eJournalHas(walk.device, "sys default"); });
      ASSERT_TRUE(wizard.Next());
      if (c.stop) {
        E2eExpectFirmwareStopSaid(wizard, *user, addedtexts::kStoppedResetFirmwareRefused, kNew,
                                  kOld);
        if (HasFatalFailure()) return;
        wizard.Shot("refused-stopped");
      } else {
        ASSERT_TRUE(E2eOnPage(wizard, "WebUpdateRefused")) << "not the page of a finished upload";
        wizard.Shot("refused-page");
        ExpectTheRefusalSaid(wizard);
      }
      EXPECT_EQ(wizard.messages,
                c.stop ? std::vector<QString>{} : std::vector<QString>{"Firmware upload error!"})
          << "the upload's error, where no stop's note says what the router runs";
      ASSERT_NE(::Setup->CurrentDevice, nullptr);
      EXPECT_EQ(::Setup->CurrentDevice->Firmware, kOld) << "the record keeps what was read";
      const std::string log = wizard.ReadFile("LOG.TXT");
      EXPECT_NE(log.find("After the firmware transfer the device runs " + std::string(kOld)),
                std::string::npos)
          << log;
      // The way on (back to the device's page after the stop, the new search and the menu after
      // the page) comes to a device line that offers the update again.
      if (c.stop) {
        wizard.Main().StopBackButton()->click();
      } else {
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eOnPage(wizard, "DeviceFound"));
        ASSERT_TRUE(wizard.Next());
        ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
        ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
      }
      ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"));
      ASSERT_TRUE(wizard.Next());
      ASSERT_TRUE(E2eOnPage(wizard, "UpdateChoice")) << "the old firmware is offered the update";
      E2eExpectPageSays(wizard, {kOld, kNew});
      wizard.Exit();
    });
    const std::vector<std::string> requests = WebRequests(walk.device);
    ASSERT_EQ(requests.size(), 1u) << E2eListing(requests);
    EXPECT_EQ(requests[0].rfind("POST \"/goform/formUpload\" status 200", 0), 0u) << requests[0];
    // The router is asked which firmware it runs after the upload, before anything else.
    const std::vector<std::string> lines = walk.device.Lines();
    EXPECT_EQ(E2eMissingInOrder(lines, {"sys atsh", "sys default", "exit", "sys atsh"}), "")
        << E2eListing(lines);
  }
}

}  // namespace

}  // namespace firmware_from_the_web_walk
