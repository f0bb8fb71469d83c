// The Wi-Fi settings text file: private, in the desktop folder only, never through a link.
#include "Ordana/device/store/WlanSettingsFile.h"

#include "Ordana/device/store/DeviceFacts.h"
#include "tests/Ordana/device/DeviceTestSupport.h"
#include "Ordana/device/search/TDev.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fixture that gives SaveWlanSettingsFile a wizard state with an R-5302W as the current device, so
// the expected file name carries that model; device facts come from the sample device.xml copied
// into the fixture folder.
class WlanSettingsFileTest : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    CopySample("device.xml");
    database = std::make_unique<TXMLDevice>(*state);
    facts = std::make_unique<DeviceFacts>(*database);
    // The state keeps a plain pointer to facts, which this fixture owns; TearDown clears it so the
    // state never points at a destroyed DeviceFacts.
    state->DeviceFacts = facts.get();
    device.Device.ModelName = "R-5302W";
    state->CurrentDevice = &device;
  }
  void TearDown() override { state->DeviceFacts = nullptr; }
  std::filesystem::path Expected() const {
    return std::filesystem::path(state->DesktopDir) / "Orvek R-5302W - Настройка сети Wi-Fi.txt";
  }
  std::unique_ptr<TXMLDevice> database;
  std::unique_ptr<DeviceFacts> facts;
  TDev device;
};

TEST_F(WlanSettingsFileTest, IsWrittenInTheDesktopFolderForTheOwnerOnly) {
  WriteText(Expected(), "older\n");
  ::chmod(Expected().c_str(), 0644);
  EXPECT_EQ(SaveWlanSettingsFile(*state, "key: k3y\r\n"), Expected());
  EXPECT_EQ(ReadText(Expected()), "key: k3y\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(Expected().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(WlanSettingsFileTest, ALinkInItsPlaceIsReplacedNotFollowed) {
  const std::filesystem::path elsewhere = std::filesystem::path(Dir()) / "elsewhere.txt";
  WriteText(elsewhere, "not yours\n");
  std::filesystem::create_symlink(elsewhere, Expected());
  SaveWlanSettingsFile(*state, "key: k3y\r\n");
  EXPECT_EQ(ReadText(elsewhere), "not yours\n");
  EXPECT_FALSE(std::filesystem::is_symlink(Expected()));
  EXPECT_EQ(ReadText(Expected()), "key: k3y\r\n");
}

TEST_F(WlanSettingsFileTest, NoDesktopFolderWritesNothing) {
  // A missing desktop folder throws and is not created; a relative desktop path throws too.
  state->DesktopDir = Dir() + "no-such-desktop";
  EXPECT_THROW(SaveWlanSettingsFile(*state, "key"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(state->DesktopDir));
  state->DesktopDir = "relative/desktop";
  EXPECT_THROW(SaveWlanSettingsFile(*state, "key"), std::runtime_error);
}

}  // namespace
