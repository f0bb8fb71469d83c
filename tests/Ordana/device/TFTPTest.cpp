// The firmware transfer against the simulated device's FTP side (a real FTP server), with the
// intervals scaled down: one "second" of the transfer is 50 ms, a completion check 100 ms.

#include "tests/Ordana/device/DeviceTestSupport.h"
#include "tools/devsim/ConsoleServer.h"
#include "tools/devsim/DeviceProfile.h"
#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TFTP.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tftp_test {

namespace fs = std::filesystem;

class RecordingBox : public IMessageBox {
 public:
  void Show(const QString& caption, const QString& text) override {
    shown.push_back(caption.toStdString() + ": " + text.toStdString());
  }
  std::vector<std::string> shown;
};

// Every byte value, both line ends among them: a text-mode transfer would change them.
std::string BinaryBytes() {
  std::string bytes;
  for (int round = 0; round < 16; ++round)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes + "\r\n\n\r";
}

const std::string kNewImage = "V2.0(AB.1) | 01/06/2009\nimage body\n";

std::string DeviceProfileText(int rebootMs, const std::string& extraFtp = "") {
  return "[device]\n"
         "login-style = password-only\n"
         "password = devpass\n"
         "factory-password = 6381\n"
         "reboot-time = " +
         std::to_string(rebootMs) +
         "\n"
         "[vars]\n"
         "firmware = V1.0(AA.1) | 01/01/2008\n"
         "[command sys atsh]\n"
         "reply = RAS version            : %firmware%\n"
         "[ftp]\n"
         "file config.gz = \"config of the device\\r\\n\"\n" +
         extraFtp;
}

class TFTPTest : public ::testing::Test, public DeviceFixture {
 protected:
  void SetUp() override {
    EnsureQtApp();
    dev.IP = "127.0.0.1";
    dev.Model = "R-5300";
    dev.Password = "devpass";
    state->CurrentDevice = &dev;
    state->FactoryPassword = "6381";
    state->UpdateFirmware = "V1.0(AA.1) | 01/01/2008";
    state->FtpDelaySec = 20;       // one file a second
    state->FtpCheckLimitSec = 30;  // three checks
    ftp = std::make_unique<TFTP>(*state, InstantWaits(), &box, TFTPTimings{50, 100, 0});
    ftp->OnDone = [this](bool success) { done.push_back(success); };
    ftp->OnProgress = [this](int minimum, int maximum, int position) {
      EXPECT_EQ(minimum, 0);
      maximums.push_back(maximum);
      positions.push_back(position);
    };
  }

  void StartDevice(int rebootMs, const std::string& extraFtp = "") {
    device = std::make_unique<devsim::ConsoleServer>(
        devsim::DeviceProfile::Parse(DeviceProfileText(rebootMs, extraFtp)));
    device->Start();
    const std::uint16_t port = device->FtpPort();
    ftp->MapPort = [port](std::uint16_t asked) { return asked == 21 ? port : std::uint16_t(1); };
  }

  // PROSHIVKA.INI with the list section v1 for the update's firmware.
  void WriteList(const std::vector<std::string>& lines) {
    std::string text = "[R-5300]\nv1=V1.0(AA.1) | 01/01/2008\nv2=V2.0(AB.1) | 01/06/2009\n[v1]\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
      text += "f" + std::to_string(i + 1) + "=" + lines[i] + "\n";
    WritePlain("PROSHIVKA.INI", text + "[v2]\n");
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(Dir() + name).parent_path());
    WritePlain(name, bytes);
  }

  // Handles events until OnDone fired (and then a little longer, to see a second call).
  void WaitDone(int boundMs = 20000) {
    PumpEventsUntil([this] { return !done.empty(); }, boundMs);
    PumpEventsFor(600);
  }

  std::string Log() const { return ReadPlain("LOG.TXT"); }

  // Every upload reboots the device, and its FTP side is a new server process after each reboot:
  // on a loaded machine that start alone can take seconds. Tests that need the device back give
  // it a thousand upload logins (a hundred seconds at this scale; the completion checks have as
  // many seconds of the system clock) and wait a minute.
  static constexpr int kSlowRebootsMs = 60000;
  void AllowSlowReboots() { state->FtpCheckLimitSec = 2000; }

  TDev dev;
  RecordingBox box;
  std::unique_ptr<devsim::ConsoleServer> device;
  std::unique_ptr<TFTP> ftp;
  std::vector<bool> done;
  std::vector<int> maximums, positions;
};

TEST_F(TFTPTest, ThreeFilesGoOutInListOrderOneATickAndTheDeviceReportsTheNewImage) {
  StartDevice(200);
  WriteFile("fw/r5300/one.bin", BinaryBytes());
  WriteFile("fw/r5300/two.bin", BinaryBytes() + "two");
  WriteFile("fw/r5300/ras.bin", kNewImage);
  WriteList({"fw\\r5300\\one.bin->one", "fw\\r5300\\two.bin->two", "fw\\r5300\\ras.bin->ras"});
  AllowSlowReboots();
  ftp->StartUpload(21);
  EXPECT_EQ(ftp->Maximum(), 60);
  WaitDone(kSlowRebootsMs);

  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(device->FtpUploads(), (std::vector<std::string>{"one", "two", "ras"}));
  EXPECT_EQ(device->Variable("firmware"), "V2.0(AB.1) | 01/06/2009");
  const std::string log = Log();
  const auto one = log.find("FTP: fw\\r5300\\one.bin -> one"),
             two = log.find("FTP: fw\\r5300\\two.bin -> two"),
             ras = log.find("FTP: fw\\r5300\\ras.bin -> ras"),
             complete = log.find("Firmware update complete.");
  ASSERT_NE(complete, std::string::npos) << log;
  EXPECT_TRUE(one < two && two < ras && ras < complete) << log;
  for (int maximum : maximums) EXPECT_EQ(maximum, 60);
  for (int position : {0, 20, 40})
    EXPECT_NE(std::find(positions.begin(), positions.end(), position), positions.end()) << position;
  EXPECT_EQ(positions.back(), 60);
  EXPECT_FALSE(state->FactoryPasswordReset);

  // What the device stored is what was sent, byte for byte.
  for (const auto& [remote, local] :
       {std::pair{"one", "fw/r5300/one.bin"}, std::pair{"two", "fw/r5300/two.bin"}}) {
    ftp->GetFile(remote, Dir() + std::string("back-") + remote);
    EXPECT_EQ(ReadPlain(std::string("back-") + remote), ReadPlain(local)) << remote;
  }
}

TEST_F(TFTPTest, AConfigurationResetSwitchesEveryLaterLoginToTheFactoryPassword) {
  StartDevice(200);
  WriteFile("fw/a.bin", "a image\n");
  WriteFile("fw/rom-0", "factory configuration\n");
  WriteFile("fw/b.bin", kNewImage);
  WriteList({"fw\\a.bin->a", "fw\\rom-0->rom-0", "fw\\b.bin->b"});
  AllowSlowReboots();
  ftp->StartUpload(21);
  WaitDone(kSlowRebootsMs);
  // The device takes only its factory password after the reset: the third file and the
  // completion check got in with it.
  EXPECT_EQ(done, std::vector<bool>{true}) << Log();
  EXPECT_EQ(device->FtpUploads(), (std::vector<std::string>{"a", "rom-0", "b"}));
  EXPECT_TRUE(state->FactoryPasswordReset);
  EXPECT_EQ(Log().find("6381"), std::string::npos) << "the factory password stays out of the log";
}

// The three checks of the thirty seconds come a tenth of a second apart at this scale; the device
// is down for longer and still has the thirty seconds of the system clock to come back.
TEST_F(TFTPTest, TheCheckWaitsThroughTheRebootAndEndsOnceTheDeviceTakesALoginAgain) {
  StartDevice(1500);
  state->FtpDelaySec = 2;
  WriteFile("fw/ras.bin", kNewImage);
  WriteList({"fw\\ras.bin->ras"});
  ftp->StartUpload(21);
  WaitDone(kSlowRebootsMs);
  EXPECT_EQ(done, std::vector<bool>{true}) << Log();
  EXPECT_EQ(device->BootCount(), 1u) << "done only after the device came back";
  EXPECT_EQ(device->Variable("firmware"), "V2.0(AB.1) | 01/06/2009");
}

TEST_F(TFTPTest, ADeviceThatNeverTakesALoginAgainEndsTheUpdateAsFailedAfterTheLimit) {
  StartDevice(60000);
  state->FtpDelaySec = 2;
  state->FtpCheckLimitSec = 3;  // one check of the ten-second rhythm, three seconds to come back
  WriteFile("fw/ras.bin", kNewImage);
  WriteList({"fw\\ras.bin->ras"});
  QElapsedTimer clock;
  clock.start();
  ftp->StartUpload(21);
  WaitDone();
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_NE(Log().find("did not accept the FTP login again within 3 s"), std::string::npos)
      << Log();
  EXPECT_GE(clock.elapsed(), 3000) << "the limit is the system clock's, however short the rhythm";
  EXPECT_EQ(Log().find("Firmware update complete."), std::string::npos);
  EXPECT_FALSE(ftp->Running());
}

// A port on the loopback that nothing listens on now: bound for a moment to learn a free one.
std::uint16_t UnusedLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  ::close(s);
  return bound ? ntohs(address.sin_port) : 0;
}

// The device answered the update command, but its FTP server opens only after the upload's
// logins of the short rhythm have all found the port closed: the upload waits for it within the
// limit on the system clock and goes out once it listens.
TEST_F(TFTPTest, AnFtpSideThatOpensLateStillGetsTheUploadWithinTheLimit) {
  const std::uint16_t port = UnusedLoopbackPort();
  ASSERT_NE(port, 0);
  state->FtpDelaySec = 5;        // four upload logins, 250 ms apart: gone within a second
  state->FtpCheckLimitSec = 20;  // twenty seconds on the system clock
  WriteFile("fw/ras.bin", kNewImage);
  WriteList({"fw\\ras.bin->ras"});
  ftp->MapPort = [port](std::uint16_t) { return port; };
  QTimer::singleShot(2000, [&] {
    device = std::make_unique<devsim::ConsoleServer>(
        devsim::DeviceProfile::Parse(DeviceProfileText(200)));
    device->SetFtpPort(port);
    device->Start();
  });
  ftp->StartUpload(21);
  WaitDone(kSlowRebootsMs);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->FtpUploads(), std::vector<std::string>{"ras"}) << Log();
  EXPECT_EQ(done, std::vector<bool>{true}) << Log();
}

// A server that refuses the login is no late one: the upload ends after its logins of the rhythm.
TEST_F(TFTPTest, ARefusedUploadLoginEndsAfterTheRhythmsLogins) {
  StartDevice(200);
  dev.Password = "wrong";
  state->FactoryPassword = "wrong";
  state->FtpDelaySec = 1;
  state->FtpCheckLimitSec = 3;
  WriteFile("fw/ras.bin", kNewImage);
  WriteList({"fw\\ras.bin->ras"});
  ftp->StartUpload(21);
  WaitDone();
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_NE(Log().find("did not accept the FTP login for the upload"), std::string::npos) << Log();
  EXPECT_TRUE(device->FtpUploads().empty());
}

TEST_F(TFTPTest, AFailedUploadEndsTheUpdateAsFailedInsteadOfLeavingTheTimer) {
  StartDevice(200);
  WriteFile("fw/a.bin", "a image\n");
  WriteFile("fw/b.bin", "b image\n");
  WriteList({"fw\\a.bin->a", "fw\\b.bin->no/such/folder/b"});
  ftp->StartUpload(21);
  WaitDone();
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_EQ(device->FtpUploads(), std::vector<std::string>{"a"});
  EXPECT_EQ(Log().find("Firmware update complete."), std::string::npos);
}

struct BadList {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> files;  // written into the program folder
  const char* reason;                                      // in the log
};

class TFTPBadListTest : public TFTPTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(TFTPBadListTest, NothingIsUploadedAndTheUpdateEndsOnceAsFailed) {
  StartDevice(200);
  for (const auto& [name, bytes] : GetParam().files) WriteFile(name, bytes);
  WriteList(GetParam().lines);
  ftp->StartUpload(21);
  EXPECT_EQ(done, std::vector<bool>{false}) << "decided before any transfer";
  WaitDone(0);
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_TRUE(device->FtpUploads().empty());
  const std::string log = Log();
  EXPECT_NE(log.find(GetParam().reason), std::string::npos) << log;
  EXPECT_NE(log.find("[006] Firmware update cancel. Check files in SETUP.INI."), std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TFTPBadListTest,
    ::testing::Values(
        BadList{"MissingImage",
                {"fw\\a.bin->a", "fw\\gone.bin->ras"},
                {{"fw/a.bin", "a\n"}},
                "is missing"},
        BadList{"EmptyImage", {"fw\\empty.bin->ras"}, {{"fw/empty.bin", ""}}, "is empty"},
        BadList{"ParentFolder", {"..\\..\\etc\\passwd->ras"}, {}, "leaves the program folder"},
        BadList{"AbsolutePath", {"/etc/passwd->ras"}, {}, "is not inside the program folder"},
        BadList{"DrivePath", {"C:\\fw\\ras.bin->ras"}, {}, "is not inside the program folder"},
        BadList{
            "NoRemoteName", {"fw\\a.bin"}, {{"fw/a.bin", "a\n"}}, "names no file on the device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TFTPTest, ALinkOutOfTheProgramFolderIsRefused) {
  const fs::path outside = fs::path(desktop.Path()) / "secret.bin";
  std::ofstream(outside) << "secret\n";
  fs::create_directories(Dir() + "fw");
  fs::create_symlink(outside, Dir() + "fw/link.bin");
  std::string reason;
  EXPECT_FALSE(TFTP::ResolveLocal(Dir(), "fw\\link.bin", reason));
  EXPECT_NE(reason.find("leaves the program folder"), std::string::npos);
  EXPECT_EQ(TFTP::ResolveLocal(Dir(), "fw\\r5300\\ras.bin", reason),
            fs::weakly_canonical(Dir() + "fw/r5300/ras.bin"));
}

TEST_F(TFTPTest, TheListIsTheFirstEntryWhoseFirmwareMatchesExactly) {
  WritePlain("PROSHIVKA.INI",
             "[R-5300]\nv0=V1.0(AA.1)  | 01/01/2008\nv1=V1.0(AA.1) | 01/01/2008\nv9=V1.0(AA.1) | "
             "01/01/2008\n"
             "[v0]\nf=x->x\n[v1]\nf1=a->a\nf2=b->b\n[v9]\nf=y->y\n[EMPTY]\nv5=V5\n[v5]\n");
  EXPECT_TRUE(ftp->LoadFileList("R-5300", "V1.0(AA.1) | 01/01/2008"));
  EXPECT_EQ(ftp->FileList(), (std::vector<std::string>{"a->a", "b->b"}));
  EXPECT_EQ(ftp->CountFiles("R-5300", "V1.0(AA.1) | 01/01/2008"), 2);
  EXPECT_FALSE(ftp->LoadFileList("R-5300", "V1.0(aa.1) | 01/01/2008"));
  EXPECT_TRUE(ftp->FileList().empty()) << "cleared first";
  EXPECT_FALSE(ftp->LoadFileList("R-9999", "V1.0(AA.1) | 01/01/2008"));
  EXPECT_TRUE(box.shown.empty()) << "no match is no message";
  EXPECT_FALSE(ftp->LoadFileList("EMPTY", "V5"));
  EXPECT_EQ(box.shown, std::vector<std::string>{"Сообщение: [007] ErrorFileListFU"});
  const std::string log = Log();
  EXPECT_NE(log.find("[007] ErrorFileListFU"), std::string::npos);
  EXPECT_NE(log.find("Device: EMPTY"), std::string::npos);
  EXPECT_NE(log.find("New firmware: V5"), std::string::npos);
}

// A control byte in an entry would reach a file name, the FTP line or the log: the whole list is
// refused with the list's message, as an empty one is, and nothing of it is kept.
TEST_F(TFTPTest, AListEntryWithAControlByteRefusesTheListWithItsMessage) {
  for (const std::string entry : {"fw\\a\x1b[2J.bin->a", "fw\\a.bin->a\x07", "fw\\a\rb.bin->a",
                                  "fw\\a.bin->\x7f", "fw\\a\tb.bin->a"}) {
    box.shown.clear();
    WriteList({"fw\\ok.bin->ok", entry});
    EXPECT_FALSE(ftp->LoadFileList("R-5300", "V1.0(AA.1) | 01/01/2008")) << entry;
    EXPECT_TRUE(ftp->FileList().empty()) << entry;
    EXPECT_EQ(box.shown, std::vector<std::string>{"Сообщение: [007] ErrorFileListFU"}) << entry;
  }
  const std::string log = Log();
  EXPECT_NE(log.find("[007] ErrorFileListFU"), std::string::npos);
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x07'), std::string::npos);
}

TEST_F(TFTPTest, NoListForTheFirmwareEndsAtOnceWithTheCancelLine) {
  WriteList({});
  state->UpdateFirmware = "V7.0";
  ftp->StartUpload(21);
  EXPECT_EQ(done, std::vector<bool>{false});
  EXPECT_NE(Log().find("[006] Firmware update cancel. Check files in SETUP.INI."),
            std::string::npos);
  EXPECT_FALSE(ftp->Running());
}

TEST_F(TFTPTest, ADownloadThatFailsOnceIsTriedAgain) {
  StartDevice(200, "failed-gets = 1\n");
  ftp->GetFile("config.gz", Dir() + "config.gz");
  EXPECT_EQ(ReadPlain("config.gz"), "config of the device\r\n");
  EXPECT_NE(Log().find("Second try to get fyle by ftp!"), std::string::npos);
}

TEST_F(TFTPTest, ADownloadNeverOverwritesALocalFile) {
  StartDevice(200);
  WritePlain("config.gz", "mine");
  EXPECT_THROW(ftp->GetFile("config.gz", Dir() + "config.gz"), platform::inet::FtpError);
  EXPECT_EQ(ReadPlain("config.gz"), "mine");
}

TEST_F(TFTPTest, TheFamilysPortServesOnlyTheFamilysDownloads) {
  devsim::ConsoleServer router(devsim::DeviceProfile::Parse(DeviceProfileText(200)));
  devsim::ConsoleServer salvanto(devsim::DeviceProfile::Parse(
      "[device]\nlogin-style = password-only\npassword = devpass\n[ftp]\nport = 1221\n"
      "file config.gz = \"config of SALVANTO\"\n"));
  router.Start();
  salvanto.Start();
  const std::uint16_t routerPort = router.FtpPort(), familyPort = salvanto.FtpPort();
  ftp->MapPort = [=](std::uint16_t asked) {
    return asked == 1221 ? familyPort : asked == 21 ? routerPort : 1;
  };
  dev.Model = "SALVANTO LITE";
  ftp->GetFile("config.gz", Dir() + "family.gz");
  dev.Model = "R-5300";
  ftp->GetFile("config.gz", Dir() + "router.gz");
  EXPECT_EQ(ReadPlain("family.gz"), "config of SALVANTO");
  EXPECT_EQ(ReadPlain("router.gz"), "config of the device\r\n");
}

}  // namespace tftp_test
