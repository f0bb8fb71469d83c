// The diagnostic archive against the simulated device of each model branch on the wire of the
// network test lab: the real Kestrum.so for the console, the device's FTP and web sides for its
// files. The archive holds the fetched files and the console report, never the password.
#include "tests/Libraries/Pelix/search/ComClient.h"
#include "tests/Ordana/steps/StepRig.h"
#include "tests/Ordana/steps/ZipMembers.h"
#include "tests/netlab/NetLab.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/engine/WriteLog.h"
#include "tests/BuildPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using netlab::NetLab;
using pelix::search::testing::ReadFile;

namespace {

// The device password written into both the profile and the record. Its distinct text lets a plain
// search find any member holding it.
const char* const kSecret = "Dv-83kq-secret";
// Secrets the device holds and the wizard was never told, shown in a console report.
const char* const kHeldSecrets[] = {"Isp-7Qx-held", "Wl4n-held-key"};

// name is the test's suffix. model and firmware go to both the device record and the settings.
struct ModelCase {
  std::string name, model, firmware;
  // Members with a text each must hold.
  std::map<std::string, std::string> deviceMembers;
  // Texts the console report in log.txt must hold.
  std::vector<std::string> consoleReport;
  // A command of the console report whose reply also shows the held secrets; empty for none.
  std::string commandShowingSecrets;
};

void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.model; }

// Maps each member name to its content, so members can be counted and looked up by name. If a name
// is duplicated, the first one is kept.
std::map<std::string, std::string> ReadArchive(const std::string& archive) {
  const auto members = ZipMembers(archive);
  return {members.begin(), members.end()};
}

// The model's generated profile with a password of its own, so a leak is plain to see, and the
// reply of one command showing the secrets the device holds.
std::string ProfileWithSecret(std::string model, const std::string& commandShowingSecrets) {
  // Blanks become underscores to match the profile's file name: "VRX718S EE" reads
  // VRX718S_EE.profile.
  std::replace(model.begin(), model.end(), ' ', '_');
  std::string profile =
      ReadFile(std::string(build_paths::kDevsimModelProfileDir) + "/" + model + ".profile");
  const std::size_t device = profile.find("[device]\n");
  // 9 is the length of "[device]\n", so the password line becomes the first line of that section.
  profile.insert(device + 9, "password = " + std::string(kSecret) + "\n");
  if (!commandShowingSecrets.empty()) {
    const std::string section = "[command " + commandShowingSecrets + "]\n";
    const std::size_t command = profile.find(section);
    // Throws when the named command has no section, so a wrong case fails instead of checking
    // nothing.
    if (command == std::string::npos) throw std::runtime_error("no " + section);
    // Two reply lines are added at the top of that command's section, one for each held secret.
    profile.insert(command + section.size(),
                   "reply = PPP password     : " + std::string(kHeldSecrets[0]) +
                       "\nreply = WPA-PSK key = " + kHeldSecrets[1] + "\n");
  }
  return profile;
}

class DiagArchiveInRig : public ::testing::TestWithParam<ModelCase> {};

TEST_P(DiagArchiveInRig, HoldsTheFetchedFilesAndTheConsoleReportButNoPassword) {
  NETLAB_REQUIRE_LAB();
  // The lab's servers must be registered before the device side starts.
  const pelix::search::testing::RegisteredServers servers;
  ASSERT_TRUE(servers.Registered());
  const ModelCase& c = GetParam();
  NetLab lab;
  // The profile, the simulator's log and its journal go in the lab's work directory. The journal
  // is printed when the PC side fails.
  const std::string profile = lab.WorkDirectory() + "/device.profile",
                    log = lab.WorkDirectory() + "/devsim.log";
  const std::string journal = lab.WorkDirectory() + "/journal.txt";
  std::ofstream(profile) << ProfileWithSecret(c.model, c.commandShowingSecrets);
  // The simulator runs on the device side of the lab, listening on the console port of
  // 192.168.1.1.
  lab.StartInDevice({build_paths::kDevsim, "--listen", "192.168.1.1:23", "--profile", profile,
                     "--journal", journal},
                    {}, log);
  // The log is polled up to 200 times at 50 ms, about ten seconds, for "listening" before the PC
  // side starts.
  for (int i = 0; i < 200 && ReadFile(log).find("listening") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_NE(ReadFile(log).find("listening"), std::string::npos) << ReadFile(log);

  // The whole wizard side runs on the PC side of the lab and must finish within 240 seconds.
  EXPECT_TRUE(lab.InPc(
      [&] {
        StepRig steps;
        TSetup& state = steps.Setup();
        ::Setup = &state;
        steps.Services().writeLog = [](const std::string& line) {
          WriteLog(QString::fromStdString(line));
        };
        // device.xml is copied into the rig's program folder, where TXMLDevice reads the models.
        QFile::copy(QString(build_paths::kProgramDir) + "/device.xml",
                    steps.ProgramDir() + "device.xml");
        TXMLDevice database(state);
        TOvTel session(state.FactoryPassword);
        // Installs the model database and the console session as globals; ClearGlobals below
        // removes them again.
        DeviceContext{.models = &database, .kestrum = &session}.InstallGlobals();
        TDev device;
        device.IP = "192.168.1.1";
        device.Model = c.model;
        device.Firmware = c.firmware;
        device.Password = kSecret;
        state.CurrentDevice = &device;
        state.Model = c.model;
        state.TargetFirmware = c.firmware;
        state.DiagDir = steps.ProgramDir() + "archives";
        // The archive folder must exist before the step writes into it.
        QDir().mkpath(state.DiagDir);

        const StepRun run = steps.Run("algoritm_diag", {"End"});
        EXPECT_EQ(run.outcome, std::optional<std::string>("End")) << run.error;
        // DiagFileName is the name the step gave the archive inside DiagDir.
        const auto members = ReadArchive(state.DiagDir.toStdString() + "/" + state.DiagFileName);
        // Six members every model's archive must hold, once each.
        for (const char* always : {"adap.oid", "internet.txt", "adaplist.txt", "adapsett.txt",
                                   "commandspc.txt", "log.txt"})
          EXPECT_EQ(members.count(always), 1u) << always;
        // Device-side files: a file the case does not list must be absent, and a listed one must
        // be present and hold its text.
        for (const char* file :
             {"txt.rom", "bin.rom", "config.dat", "config.gz", "Sivrel1.log", "Sivrel2.log"}) {
          const auto wanted = c.deviceMembers.find(file);
          if (wanted == c.deviceMembers.end()) {
            EXPECT_EQ(members.count(file), 0u) << file;
          } else if (members.count(file) == 1) {
            EXPECT_NE(members.at(file).find(wanted->second), std::string::npos)
                << file << ": " << members.at(file);
          } else {
            ADD_FAILURE() << file << " missing";
          }
        }
        if (members.count("adapsett.txt")) {
          EXPECT_NE(members.at("adapsett.txt").find("IPAddress=192.168.1."), std::string::npos)
              << members.at("adapsett.txt");
        }
        if (members.count("commandspc.txt")) {
          EXPECT_NE(members.at("commandspc.txt").find("Reply from 192.168.1.1"), std::string::npos)
              << members.at("commandspc.txt");
        }
        if (members.count("log.txt")) {
          for (const std::string& text : c.consoleReport)
            EXPECT_NE(members.at("log.txt").find(text), std::string::npos) << text << "\n"
                                                                           << members.at("log.txt");
          // The console report says that a password is set, without its value.
          EXPECT_NE(members.at("log.txt").find("DEVPWD : set (not logged)"), std::string::npos);
        }
        // No member anywhere holds the device password or either held secret.
        for (const auto& [member, content] : members) {
          EXPECT_EQ(content.find(kSecret), std::string::npos)
              << member << " holds the device password";
          for (const char* held : kHeldSecrets)
            EXPECT_EQ(content.find(held), std::string::npos) << member << " holds " << held;
        }
        // Where a command shows the held secrets, the report keeps those reply lines with the
        // values replaced by five stars.
        if (!c.commandShowingSecrets.empty() && members.count("log.txt")) {
          EXPECT_NE(members.at("log.txt").find("PPP password     : *****"), std::string::npos)
              << members.at("log.txt");
          EXPECT_NE(members.at("log.txt").find("WPA-PSK key = *****"), std::string::npos);
        }
        // Only the VRX718S EE case checks the powerline adapters the run found.
        if (c.model == "VRX718S EE") {
          EXPECT_EQ(state.PowerlineFound,
                    (std::vector<std::string>{"00:11:22:33:44:55", "00:11:22:33:44:66"}));
        }
        // The pointers are cleared before the device and the state go out of scope.
        state.CurrentDevice = nullptr;
        DeviceContext::ClearGlobals();
        ::Setup = nullptr;
      },
      std::chrono::seconds(240)))
      << ReadFile(journal);
}

// Four models. The R-5300 TMV lists no device files, so each of its device-side members must be
// absent.
INSTANTIATE_TEST_SUITE_P(
    Models, DiagArchiveInRig,
    ::testing::Values(
        ModelCase{"VRX718S_EE",
                  "VRX718S EE",
                  "V1.00(EE.3) | 10/10/2012",
                  {{"txt.rom", "rom-t of VRX718S EE"},
                   {"bin.rom", "rom-0 of VRX718S EE"},
                   {"Sivrel1.log", "trace parameters"},
                   {"Sivrel2.log", "GET /config.dat 200"}},
                  // The rig's program folder has no web diagnostics companion: the traces go on.
                  {"near-end interleaved channel bit rate: 24000", "NAT server table",
                   "HPAV version: 1.1.3", "link ok, 98 Mbit/s",
                   "Dravolt is not in the program folder: the web trace goes on"},
                  ""},
        ModelCase{"SALVANTO",
                  "SALVANTO",
                  "V3.00(CA.0) | 20/11/2011",
                  {{"config.gz", "config of SALVANTO"}},
                  {"PPPoE connected"},
                  "wan status"},
        ModelCase{"R_720W",
                  "R-720W",
                  "V1.10(BA.2) | 15/03/2010",
                  {{"config.dat", "config of R-720W for the web side"}},
                  {"Try connect..."},
                  ""},
        ModelCase{
            "R_5300_TMV", "R-5300 TMV", "V2.0(AB.1) TMV | 01/09/2009", {}, {"Try connect..."}, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
