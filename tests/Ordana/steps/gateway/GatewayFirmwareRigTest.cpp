// The gateway's firmware update in the network lab: the PC's FTP server (the program folder's
// launcher over pyftpdlib) against a real FTP client (Python's ftplib) in the PC namespace, and
// the update step against the simulated gateway on its older firmware in the device namespace,
// which fetches the image from the PC and restarts into it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Ordana/device/console/PcFtpServer.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/DeviceTemplateValues.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Platform/inet/SourceAddress.h"
#include "Platform/process/ChildProcess.h"
#include "tests/BuildPaths.h"
#include "tests/Ordana/steps/ConsoleStepsRig.h"
#include "tests/Ordana/steps/OwnModelRig.h"
#include "tests/netlab/NetLab.h"

using netlab::NetLab;
using netlab::ReadWholeFile;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPc = "192.168.1.2";
constexpr const char* kOld = "V3.60(BFE.0) | 01/10/2010";
constexpr const char* kNew = "V3.70(BFE.1) | 05/04/2011";
constexpr const char* kImage = "FWN_1/R-5301VL-Q1/ras.bin";

std::string Launcher() { return std::string(build_paths::kProgramDir) + "/pc-ftpd"; }

// A client of the PC's server: logs in and retrieves (RETR) or stores (STOR) a path; prints "OK "
// and what it got, or "ERR " and the first three characters of the refusal (the FTP code).
constexpr const char* kClient = R"(
import ftplib, io, sys
host, user, password, command, path = sys.argv[1:6]
try:
    ftp = ftplib.FTP()
    ftp.connect(host, 21, timeout=10)
    ftp.login(user, password)
    if command == "RETR":
        data = io.BytesIO()
        ftp.retrbinary("RETR " + path, data.write)
        print("OK " + data.getvalue().decode())
    else:
        ftp.storbinary("STOR " + path, io.BytesIO(b"x"))
        print("OK stored")
except ftplib.all_errors as e:
    print("ERR " + str(e)[:3])
)";

std::string Client(const std::string& user, const std::string& password, const std::string& command,
                   const std::string& path) {
  platform::process::ProcessRequest request;
  request.argv = {"/usr/bin/python3", "-c", kClient, kPc, user, password, command, path};
  const auto ran = platform::process::RunProcess(request, 30s);
  if (!ran) return "cannot run the client";
  std::string out = ran.value().output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The parent of a process, from /proc/PID/stat (the field after the name in parentheses).
long ParentOf(const fs::path& process) {
  std::ifstream stat(process / "stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 1));
  std::string state;
  long parent = -1;
  rest >> state >> parent;
  return parent;
}

// The command lines of the pc-ftpd this process runs (other tests run theirs at the same time),
// NULs as blanks.
std::vector<std::string> LauncherCommandLines() {
  std::vector<std::string> lines;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (ParentOf(entry.path()) != ::getpid()) continue;
    std::ifstream file(entry.path() / "cmdline", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::replace(text.begin(), text.end(), '\0', ' ');
    if (text.find("pc-ftpd") != std::string::npos && text.find("python3 -c") == std::string::npos)
      lines.push_back(text);
  }
  return lines;
}

class PcFtp : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

// One read-only user, the one file under the path the gateway asks for, nothing else of the PC;
// the password never in the argument vector; nothing listening once stopped.
TEST_F(PcFtp, ServesTheOneImageToTheOneUserReadOnlyUntilStopped) {
  NetLab lab;
  const fs::path folder = fs::path(lab.WorkDirectory()) / "program";
  fs::create_directories(folder / "FWN_1");
  std::ofstream(folder / "FWN_1" / "ras.bin") << "V9.9\nimage";
  std::ofstream(folder / "FWN_1" / "SIP.xml") << "sip secrets";
  const std::string served = (folder / "FWN_1" / "ras.bin").string();
  NETLAB_EXPECT_OK(lab.InPc([&] {
    PcFtpServer server(Launcher());
    ASSERT_TRUE(server.Start({.address = kPc,
                              .user = "fwuser",
                              .password = "s3cret-pass",
                              .localFile = served,
                              .servedPath = served}))
        << server.Error();
    EXPECT_EQ(server.Port(), 21);
    struct Case {
      const char* what;
      const char* password;
      const char* command;
      std::string path;
      std::string answer;
    };
    const std::string beside = (folder / "FWN_1" / "SIP.xml").string();
    const Case cases[] = {
        {"the image", "s3cret-pass", "RETR", served, "OK V9.9\nimage"},
        {"a wrong password", "guess", "RETR", served, "ERR 530"},
        {"another file of the same folder", "s3cret-pass", "RETR", beside, "ERR 550"},
        {"a way out by ..", "s3cret-pass", "RETR", served + "/../../../../../../etc/passwd",
         "ERR 550"},
        {"an upload", "s3cret-pass", "STOR", (folder / "FWN_1" / "new.bin").string(), "ERR 550"},
    };
    for (const Case& c : cases)
      EXPECT_EQ(Client("fwuser", c.password, c.command, c.path), c.answer) << c.what;
    EXPECT_FALSE(fs::exists(folder / "FWN_1" / "new.bin"));

    const std::vector<std::string> running = LauncherCommandLines();
    EXPECT_FALSE(running.empty());
    for (const std::string& line : running)
      EXPECT_EQ(line.find("s3cret-pass"), std::string::npos) << line;

    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(Client("fwuser", "s3cret-pass", "RETR", served).rfind("ERR", 0), 0u)
        << "nothing listens once stopped";
    EXPECT_TRUE(LauncherCommandLines().empty()) << "the server is reaped";
  }));
}

// A start that cannot succeed ends at once or within its bound, names why and leaves nothing.
TEST_F(PcFtp, AStartThatFailsSaysWhyAndLeavesNothingRunning) {
  NetLab lab;
  const fs::path image = fs::path(lab.WorkDirectory()) / "ras.bin";
  std::ofstream(image) << "V9.9\n";
  NETLAB_EXPECT_OK(lab.InPc([&] {
    // The share of the first server; each case changes one thing of it.
    const PcFtpShare good{.address = kPc,
                          .user = "u",
                          .password = "p",
                          .localFile = image.string(),
                          .servedPath = "/fw/ras.bin"};
    PcFtpServer first(Launcher());
    ASSERT_TRUE(first.Start(good)) << first.Error();
    struct Case {
      const char* what;
      std::string launcher;
      std::function<void(PcFtpShare&)> change;
    };
    const Case cases[] = {
        {"the port is taken", Launcher(), [](PcFtpShare&) {}},
        {"no launcher", "/nonexistent/pc-ftpd", [](PcFtpShare& s) { s.port = 2121; }},
        {"no image", Launcher(),
         [](PcFtpShare& s) {
           s.port = 2121;
           s.localFile = "/nonexistent/ras.bin";
         }},
        {"a path with ..", Launcher(),
         [](PcFtpShare& s) {
           s.port = 2121;
           s.servedPath = "/fw/../ras.bin";
         }},
        {"a password with a line end", Launcher(),
         [](PcFtpShare& s) {
           s.port = 2121;
           s.password = "p\nq";
         }},
    };
    for (const Case& c : cases) {
      PcFtpShare share = good;
      c.change(share);
      PcFtpServer server(c.launcher, 3000);
      EXPECT_FALSE(server.Start(share)) << c.what;
      EXPECT_FALSE(server.Running()) << c.what;
      EXPECT_NE(server.Error(), "") << c.what;
    }
    EXPECT_EQ(LauncherCommandLines().size(), 1u) << "only the first server runs";
  }));
}

std::string OldFirmwareProfile() {
  return std::string(build_paths::kDevsimModelProfileDir) + "/R-5301VL-Q1-old-firmware.profile";
}

struct GatewayLab {
  NetLab lab;
  std::string journal = lab.WorkDirectory() + "/journal.txt";
  // ftpSettings: lines added to the profile's FTP side.
  explicit GatewayLab(const std::string& ftpSettings = {}) {
    const std::string log = lab.WorkDirectory() + "/devsim.log";
    std::string profile = OldFirmwareProfile();
    if (!ftpSettings.empty()) {
      std::string text = ReadWholeFile(profile);
      const auto at = text.find("\n[ftp]\n");
      EXPECT_NE(at, std::string::npos) << "the profile has an FTP side";
      if (at != std::string::npos) text.insert(at + 7, ftpSettings);
      profile = lab.WorkDirectory() + "/gateway.profile";
      std::ofstream(profile) << text;
    }
    lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile", profile,
                       "--journal", journal},
                      {}, log);
    EXPECT_TRUE(netlab::WaitForFileText(log, "listening", 10s)) << ReadWholeFile(log);
  }
};

// The step rig of the gateway on its old firmware in the device namespace; its program folder
// holds PROSHIVKA.INI, the image (of the given size) and the launcher.
struct UpdateRig : OwnModelRig {
  // firstLine: the image's first line, the version the gateway reports once it runs it.
  explicit UpdateRig(std::size_t imageBytes = 0, const std::string& firstLine = kNew)
      : OwnModelRig(SampleModel{"R-5301VL-Q1"}, ModelProfile("R-5301VL-Q1-old-firmware"),
                    {.programLog = true, .startDevice = false}) {
    const std::string program = rig.ProgramDir().toStdString();
    fs::copy_file(std::string(build_paths::kProgramDir) + "/PROSHIVKA.INI",
                  program + "PROSHIVKA.INI", fs::copy_options::overwrite_existing);
    fs::create_directories(program + "FWN_1/R-5301VL-Q1");
    std::ofstream image(program + kImage, std::ios::binary);
    image << firstLine << "\nA stand-in image.\n";
    image << std::string(imageBytes, 'x');
    image.close();
    fs::copy_file(Launcher(), program + "pc-ftpd", fs::copy_options::overwrite_existing);
    device.IP = "192.168.1.1";
    device.Firmware = kOld;
    State().UpdateFirmware = kOld;
    rig.Services().pc.addressToward = platform::inet::SourceAddressToward;
  }
};

// The millisecond stamps of the journal's first line holding each text.
long long JournalMs(const std::string& journal, const std::string& text) {
  const auto at = journal.find(text);
  if (at == std::string::npos) return -1;
  const auto lineStart = journal.rfind('\n', at);
  const std::string line = journal.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
  return line.size() > 1 && line[0] == '+' ? std::stoll(line.substr(1)) : -1;
}

class GatewayUpdate : public ::testing::Test {
 protected:
  void SetUp() override { NETLAB_REQUIRE_LAB(); }
};

// The check names Yes, the gateway fetches the image from the PC's address toward it, restarts
// and comes back with the new version and its factory password; the server is gone afterwards
// and the log never holds the FTP password. With a 4 MB image the run also gives the update's
// unscaled wall time and the fetch's own time.
TEST_F(GatewayUpdate, TheGatewayFetchesTheImageFromThePcAndComesBackWithIt) {
  GatewayLab gateway;
  NETLAB_EXPECT_OK(gateway.lab.InPc(
      [&] {
        UpdateRig steps(4 * 1024 * 1024);
        steps.rig.Waits().scale = 1;  // the step's own waits, unscaled
        const StepRun check = steps.Run("step_sip_update_fw_check", {"Yes", "No"});
        EXPECT_EQ(check.outcome, std::optional<std::string>("Yes"));
        EXPECT_EQ(steps.State().TargetFirmware, kNew);

        const auto start = std::chrono::steady_clock::now();
        const StepRun run = steps.Run("step_sip_update_fw", {"Next", "No"});
        const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        std::cout << "[ measured ] the update step, unscaled: " << wall.count() << " ms\n";
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(run.outcome, std::optional<std::string>("Next"));
        EXPECT_EQ(run.waits, (std::vector<int>{1000, 5000, 10000}));
        EXPECT_EQ(steps.device.Firmware, kNew);
        EXPECT_EQ(steps.device.Password, steps.State().FactoryPassword);
        EXPECT_EQ(Client("Routelynx", "qowmehtruvn", "RETR", "/x").rfind("ERR", 0), 0u)
            << "nothing listens on the PC's port 21 afterwards";
        EXPECT_TRUE(LauncherCommandLines().empty());
        const std::string log = steps.LogText();
        EXPECT_EQ(log.find("qowmehtruvn"), std::string::npos) << log;
        EXPECT_NE(log.find("update ftp -user Routelynx -password  -ip 192.168.1.2"),
                  std::string::npos)
            << "the line is logged with the password cut out:\n"
            << log;

        const std::string path = steps.rig.ProgramDir().toStdString() + kImage;
        const std::string text = ReadWholeFile(gateway.journal);
        std::size_t at = 0;
        for (const std::string& line :
             {"\"update ftp -user Routelynx -password qowmehtruvn -ip 192.168.1.2 -file \\\"" +
                  path + "\\\"\\r",
              "fetch ftp://192.168.1.2" + path + " " + std::to_string(fs::file_size(path)) +
                  " bytes, first line: " + kNew,
              std::string("\"reload\\r"), std::string("\"show version\\r"),
              std::string("\"logout\\r")}) {
          at = text.find(line, at);
          EXPECT_NE(at, std::string::npos) << line << " in order in\n" << text;
          if (at == std::string::npos) break;
        }
        const long long asked = JournalMs(text, "\"update ftp");
        const long long fetched = JournalMs(text, " fetch ftp://");
        std::cout << "[ measured ] the gateway's fetch of a " << fs::file_size(path)
                  << " byte image: " << (fetched - asked) << " ms\n";
      },
      120s));
}

// What the gateway reports after its restart is what the record, its pages and a stop that waited
// name: the image in another spelling is taken as the gateway writes it, and a gateway back on
// its old firmware fails the update with that version named, not left unknown.
TEST_F(GatewayUpdate, TheRecordNamesTheVersionTheGatewayReports) {
  const std::string respelled = "V3.70(BFE.1)|05/04/2011";
  const struct {
    const char* what;
    std::string ftpSettings, firstLine;
    const char* outcome;
    std::string firmware;
    QString stopSaid;
  } cases[] = {
      {"the image in another spelling", "", respelled, "Next", respelled,
       BuiltInText(addedtexts::kStoppedGatewayFirmwareTaken, "RUSSIAN")
           .arg(QString::fromStdString(respelled))},
      {"back on its old firmware", "image-variable = refused-image\n", kNew, "No", kOld,
       BuiltInText(addedtexts::kStoppedGatewayFirmwareRefused, "RUSSIAN").arg(kNew, kOld)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GatewayLab gateway(c.ftpSettings);
    NETLAB_EXPECT_OK(gateway.lab.InPc([&] {
      UpdateRig steps(0, c.firstLine);
      // The 10 s after "reload" outlast the gateway's restart (3 s).
      steps.rig.Waits().scale = 0.5;
      steps.State().TargetFirmware = kNew;
      const StepRun run = steps.Run("step_sip_update_fw", {"Next", "No"});
      EXPECT_EQ(run.outcome, std::optional<std::string>(c.outcome));
      EXPECT_EQ(steps.device.Firmware, c.firmware);
      EXPECT_EQ(steps.device.FirmwareUnconfirmed, "") << "the gateway named its version";
      EXPECT_EQ(steps.device.Password, steps.State().FactoryPassword);
      EXPECT_EQ(ChainLastWords(
                    steps.rig.Services().chain,
                    [](const AddedText& t) { return BuiltInText(t, "RUSSIAN"); }, true)
                    .shown,
                c.stopSaid);
      const std::optional<QString> shown =
          DeviceTemplateValue(steps.State(), *steps.models, "RAS_VERSION");
      EXPECT_EQ(shown, QString::fromStdString(c.firmware)) << "the page names it";
    }));
    const std::string journal = ReadWholeFile(gateway.journal);
    EXPECT_NE(journal.find("\"show version\\r", journal.find("\"reload")), std::string::npos)
        << "the gateway was asked after its restart:\n"
        << journal;
  }
}

// What keeps the gateway from being told anything: no image listed for its firmware, a file name
// that would change the line, a server that cannot start. "No", and the gateway hears nothing.
TEST_F(GatewayUpdate, WhatCannotBeServedIsNoAndNothingIsSent) {
  GatewayLab gateway;
  NETLAB_EXPECT_OK(gateway.lab.InPc([&] {
    struct Case {
      const char* what;
      std::function<void(UpdateRig&)> arrange;
    };
    const Case cases[] = {
        {"no image listed for the firmware",
         [](UpdateRig& r) { r.State().UpdateFirmware = "V0.0(AAA.0) | 01/01/2000"; }},
        {"a double quote in the file name",
         [](UpdateRig& r) {
           const std::string program = r.rig.ProgramDir().toStdString();
           std::ofstream(program + "PROSHIVKA.INI")
               << "[R-5301VL-Q1]\nq1=" << kOld << "\nq2=" << kNew
               << "\n[q1]\nf1=FWN_1\\a\"b.bin->b\n";
           std::ofstream(program + "FWN_1/a\"b.bin") << kNew << "\n";
         }},
        {"a launcher that does not start",
         [](UpdateRig& r) { fs::remove(r.rig.ProgramDir().toStdString() + "pc-ftpd"); }},
    };
    for (const Case& c : cases) {
      UpdateRig steps;
      steps.State().TargetFirmware = kNew;
      c.arrange(steps);
      const StepRun run = steps.Run("step_sip_update_fw", {"Next", "No"});
      EXPECT_EQ(run.outcome, std::optional<std::string>("No")) << c.what;
      EXPECT_EQ(steps.device.Firmware, kOld) << c.what;
    }
  }));
  EXPECT_EQ(ReadWholeFile(gateway.journal).find(" open "), std::string::npos)
      << "no session with the gateway:\n"
      << ReadWholeFile(gateway.journal);
}

}  // namespace
