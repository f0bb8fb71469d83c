// The diagnostic archive's folder page, its path check and the archive without a device: the
// archive name, the powerline list, the logs cut of secrets, the process's folder untouched,
// and a folder that cannot take the archive.
#include "tests/Ordana/steps/StepRig.h"
#include "tests/Ordana/steps/ZipMembers.h"
#include "tests/Platform/inet/LoopbackPorts.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TXMLLang.h"
#include "Ordana/engine/codec/TextCodec.h"
#include "Ordana/steps/router/DiagCollect.h"
#include "Ordana/steps/router/TSADiag.h"
#include "Ordana/steps/router/TStepPath.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace diag_archive_test {

// The two outcomes the path check can name. AlgoritmDiag goes on to the archive and StepPath leads
// back to the folder page, as the cases below expect.
const std::vector<std::string> kCheckOutcomes = {"AlgoritmDiag", "StepPath"};

// Maps each member name to its content. When order is given, it also records the names in the
// order ZipMembers yields them, so a test can check the archive's member order. A repeated name
// keeps only its last content in the map but appears twice in order.
std::map<std::string, std::string> ReadArchive(const fs::path& archive,
                                               std::vector<std::string>* order = nullptr) {
  std::map<std::string, std::string> members;
  for (auto& [name, content] : ZipMembers(archive.string())) {
    if (order) order->push_back(name);
    members[name] = content;
  }
  return members;
}

// Sorting makes the comparison independent of the directory's iteration order.
// fs::directory_iterator throws if the folder does not exist, so callers pass folders the test has
// created.
std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A device whose web side takes the connection and never answers, and a stop that comes while
// the archive waits for its configuration (the third time it is asked): the fetch ends as
// stopped, not at the request's time-outs, and writes no file.
TEST(DiagWebConfig, AStopEndsTheFetchFromADeviceThatNeverAnswers) {
  // The listener's port is where the device's web side is pointed, over loopback.
  SilentListener device(4);
  TDev silent;
  silent.IP = "127.0.0.1:" + std::to_string(device.Port());
  QTemporaryDir folder;
  const std::string file = (folder.path() + "/config.dat").toStdString();
  std::vector<std::string> log;
  std::atomic<int> asked{0};
  // FetchWebConfig writes its report lines through the first callback and asks the second whether
  // to stop. Counting the calls makes the stop arrive at a known point instead of after a delay.
  diagcollect::FetchWebConfig(
      silent, file, [&log](const std::string& line) { log.push_back(line); },
      [&asked] { return ++asked >= 3; });
  // Exactly one line is written, naming the file and the reason, and no line about a time-out.
  EXPECT_EQ(log, std::vector<std::string>{"config.dat not fetched: stopped"});
  // No partial file is left behind when the fetch is stopped.
  EXPECT_FALSE(fs::exists(file));
}

// The name is "LX" followed by two-digit year, month, day, hour, minute and second. For example,
// 2011-03-03 14:05:09 gives LX110303140509.ZIP. The second case checks the year 09 and the last
// second of a year.
TEST(DiagArchive, IsNamedAfterTheLocalTimeItStarted) {
  EXPECT_EQ(TSADiag::ArchiveName(QDateTime(QDate(2011, 3, 3), QTime(14, 5, 9))),
            "LX110303140509.ZIP");
  EXPECT_EQ(TSADiag::ArchiveName(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 59))),
            "LX091231235959.ZIP");
}

// One reply from the console's powerline listing and the addresses expected from it. The name
// serves both as the printed parameter and as the test's name.
struct PowerlineCase {
  std::string name, reply;
  std::vector<std::string> addresses;
};
void PrintTo(const PowerlineCase& c, std::ostream* out) { *out << c.name; }
class PowerlineList : public ::testing::TestWithParam<PowerlineCase> {};

// Per the cases below, addresses are taken only from lines after a rule of '=' signs. A reply with
// no rule, or with a rule on its last line, gives none. A reply carrying errCode=7 gives none at
// all.
TEST_P(PowerlineList, TakesTheFirstWordOfEachLineAfterTheRule) {
  EXPECT_EQ(TSADiag::ParsePowerlineList(GetParam().reply), GetParam().addresses);
}

// The last case shows that a line holding an escape sequence is skipped on its own, while the next
// plain line is still taken.
INSTANTIATE_TEST_SUITE_P(
    Table, PowerlineList,
    ::testing::Values(
        PowerlineCase{"Error7", "hdr\r\n=========\r\n00:11:22:33:44:55 x errCode=7\r\n", {}},
        PowerlineCase{"NoRule", "00:11:22:33:44:55 x\r\n", {}},
        PowerlineCase{"One", "hdr\r\n=========\r\n00:11:22:33:44:55 x\r\n", {"00:11:22:33:44:55"}},
        PowerlineCase{"Two",
                      "hdr\r\n============\r\n00:11:22:33:44:55 AV\r\n00:11:22:33:44:66 AV\r\n",
                      {"00:11:22:33:44:55", "00:11:22:33:44:66"}},
        PowerlineCase{"TrailingTextWithoutColon",
                      "=========\r\n00:11:22:33:44:55 AV\r\nras> ",
                      {"00:11:22:33:44:55"}},
        PowerlineCase{"RuleOnLastLine", "hdr\r\n=========", {}},
        // Each address goes into a console line: it ends with its line and must be plain.
        PowerlineCase{"AddressEndsAtItsLineEnd",
                      "=========\r\n00:11:22:33:44:55\r\nsys reboot now\r\n",
                      {"00:11:22:33:44:55"}},
        PowerlineCase{"AddressEndsAtABareLineFeed",
                      "=========\n00:11:22:33:44:55\nras> ",
                      {"00:11:22:33:44:55"}},
        // An empty line is no address: it would send the bare status command once more.
        PowerlineCase{"EmptyLinesAreNoAddress",
                      "=========\r\n\r\n \r\n00:11:22:33:44:55 AV\r\n\r\nras:> ",
                      {"00:11:22:33:44:55"}},
        PowerlineCase{"ControlCharactersAreNoAddress",
                      "=========\r\n00:11:22\x1b[2J:33 AV\r\n00:11:22:33:44:66 AV\r\n",
                      {"00:11:22:33:44:66"}}),
    [](const auto& info) { return info.param.name; });

// One case of the folder the user picks: what the page says and where the check leads.
struct PathCase {
  std::string name;
  // Builds the path the folder picker returns, from the scratch folder the test prepares.
  std::function<QString(const QString& scratch)> folder;
  QString problemKey;  // empty: accepted
};

// Prints the case name instead of gtest's byte dump when a case fails.
void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }
class DiagPathCheck : public ::testing::TestWithParam<PathCase> {};

// The page is run first, then the browse button is clicked, then the check step runs against the
// same setup. This order tests that the page's stored folder is what the check sees.
TEST_P(DiagPathCheck, ThePageSaysWhyAndTheCheckLeadsBackToIt) {
  StepRig rig;
  // Prefixing the key lets each assertion tell which text key the page showed.
  rig.Services().addedText = [](const AddedText& text) { return QString("text:") + text.key; };
  const QString scratch = rig.ProgramDir() + "scratch";
  // The scratch folder holds a real folder and a real file, so both the accepted case and the
  // not-a-folder case point at existing paths.
  QDir().mkpath(scratch + "/folder");
  std::ofstream((scratch + "/file.txt").toStdString()) << "x";
  const QString picked = GetParam().folder(scratch);
  // Stands in for the dialog, so the click below needs no user.
  rig.Services().pickers.folder = [&](QWidget*, const QString&) { return picked; };

  const StepRun page = rig.Run("step_path", {"NEXT"});
  auto* path = dynamic_cast<TStepPath*>(page.step);
  ASSERT_NE(path, nullptr) << page.error;
  EXPECT_EQ(path->ArchiveNote->text(), "text:laDIAGNOTE")
      << "the page tells what the archive holds";
  EXPECT_FALSE(path->ArchiveNote->isHidden());
  // The edit field is disabled and read-only, so only the browse button can change the folder.
  EXPECT_FALSE(path->PathEdit->isEnabled());
  EXPECT_TRUE(path->PathEdit->isReadOnly());
  QTest::mouseClick(path->BrowseButton, Qt::LeftButton);
  // The picked path is stored even when it has a problem; only the note and the check react to the
  // problem.
  EXPECT_EQ(rig.Setup().DiagDir, picked);
  EXPECT_EQ(path->PathEdit->text(), picked);
  if (GetParam().problemKey.isEmpty()) {
    EXPECT_TRUE(path->ProblemNote->isHidden());
  } else {
    EXPECT_FALSE(path->ProblemNote->isHidden());
    EXPECT_EQ(path->ProblemNote->text(), "text:" + GetParam().problemKey);
  }

  // An accepted folder goes on after one 500 ms wait. A rejected one returns to the page with no
  // wait.
  const StepRun check = rig.Run("algoritm_check_path", kCheckOutcomes);
  EXPECT_EQ(check.outcome, std::optional<std::string>(
                               GetParam().problemKey.isEmpty() ? "AlgoritmDiag" : "StepPath"));
  EXPECT_EQ(check.waits,
            GetParam().problemKey.isEmpty() ? std::vector<int>{500} : std::vector<int>{});
}

// /proc/self exists and is a folder, but a process cannot create files in it. That makes it a
// stable case for a folder that cannot be written to.
INSTANTIATE_TEST_SUITE_P(
    Table, DiagPathCheck,
    ::testing::Values(
        PathCase{"WritableFolder", [](const QString& s) { return s + "/folder"; }, ""},
        PathCase{"FolderWithTrailingSlash", [](const QString& s) { return s + "/folder/"; }, ""},
        PathCase{"Missing", [](const QString& s) { return s + "/missing"; }, "DiagPathMissing"},
        PathCase{"AFile", [](const QString& s) { return s + "/file.txt"; }, "DiagPathNotFolder"},
        PathCase{"NotWritable", [](const QString&) { return QString("/proc/self"); },
                 "DiagPathNotWritable"}),
    [](const auto& info) { return info.param.name; });

// A language file without the note's text still has the page say that the device's files go
// into the archive, in the language in use, and nothing asks for the missing text.
TEST(DiagPathPage, WithoutTheNoteInTheLanguageFileTheBuiltInNoteShows) {
  // CurrentLanguage is global, so it is set back to RUSSIAN right after the page runs and before
  // any assertion can leave the loop.
  for (const char* language : {"RUSSIAN", "ENGLISH"}) {
    StepRig rig;
    std::vector<QString> asked;
    // Records every key the page asks for. The check at the end shows the note is built in and
    // never looked up.
    rig.Services().languageText = [&](const QString& key) {
      asked.push_back(key);
      return "text:" + key;
    };
    CurrentLanguage = language;
    const StepRun page = rig.Run("step_path", {"NEXT"});
    CurrentLanguage = "RUSSIAN";
    auto* path = dynamic_cast<TStepPath*>(page.step);
    ASSERT_NE(path, nullptr) << page.error;
    const QString note = path->ArchiveNote->text();
    EXPECT_TRUE(note.contains(language == std::string("ENGLISH") ? "device's configuration files"
                                                                 : "файлы конфигурации устройства"))
        << note.toStdString();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "laDIAGNOTE"), 0);
  }
}

// The note speaks of Wi-Fi passwords only where the model has Wi-Fi (or no device is chosen).
TEST(DiagPathPage, TheNoteSpeaksOfWifiOnlyForAModelWithWifi) {
  // Covers three settings: no device chosen, a model without Wi-Fi networks and a model with one.
  const struct {
    int wifi;  // the model's Wi-Fi networks; -1: no device chosen
    bool saysWifi;
  } cases[] = {{-1, true}, {0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wifi);
    StepRig rig;
    TDev device;
    device.Device.NUM_WIFI = c.wifi;
    // With -1 the setup keeps no current device.
    if (c.wifi >= 0) rig.Setup().CurrentDevice = &device;
    const StepRun page = rig.Run("step_path", {"NEXT"});
    auto* path = dynamic_cast<TStepPath*>(page.step);
    ASSERT_NE(path, nullptr) << page.error;
    const QString note = path->ArchiveNote->text();
    EXPECT_TRUE(note.contains("файлы конфигурации устройства")) << note.toStdString();
    EXPECT_EQ(note.contains("Wi-Fi"), c.saysWifi) << note.toStdString();
    // Clearing the pointer before device goes out of scope at the end of each pass keeps the setup
    // from holding a dangling address.
    rig.Setup().CurrentDevice = nullptr;
  }
}

// Here no folder has been set in the setup, so the check leads back to the page.
TEST(DiagPathCheckAlone, AnEmptyFolderLeadsBackToThePage) {
  StepRig rig;
  const StepRun check = rig.Run("algoritm_check_path", kCheckOutcomes);
  EXPECT_EQ(check.outcome, std::optional<std::string>("StepPath"));
}

TEST(DiagPathPage, CancellingTheDialogChangesNothing) {
  StepRig rig;
  rig.Setup().DiagDir = rig.ProgramDir();
  // An empty string is what a cancelled dialog returns, and DiagDir must keep its earlier value.
  rig.Services().pickers.folder = [](QWidget*, const QString&) { return QString(); };
  const StepRun page = rig.Run("step_path", {"NEXT"});
  auto* path = dynamic_cast<TStepPath*>(page.step);
  ASSERT_NE(path, nullptr) << page.error;
  EXPECT_EQ(path->PathEdit->text(), rig.ProgramDir());
  QTest::mouseClick(path->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(rig.Setup().DiagDir, rig.ProgramDir());
}

// Points the archive folder and TMPDIR at folders of the program directory. After a run, the tests
// can then see exactly what was left in each.
class DiagWithoutDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.Setup().DiagDir = rig_.ProgramDir() + "archives";
    QDir().mkpath(rig_.Setup().DiagDir);
    tmp_ = rig_.ProgramDir().toStdString() + "tmp";
    fs::create_directories(tmp_);
    // Overwrites TMPDIR, so the archive's work folder lands under tmp_, where the tests check that
    // it is gone.
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  StepRig rig_;
  std::string tmp_;
};

TEST_F(DiagWithoutDevice, PacksThePcReportAndTheLogsCutOfSecretsAndLeavesNoWorkFolder) {
  TDev device;
  device.IP = "";  // no console, no files: only the PC's side
  // The password is checked below in the archive members, in the rig's log and in its encoded
  // form.
  device.Model = "R-5300 TMV";
  device.Password = "Qx7-device-secret";
  rig_.Setup().CurrentDevice = &device;
  // An entry that reached the log without passing the log's own cut.
  std::ofstream(rig_.ProgramDir().toStdString() + "LOG.TXT", std::ios::binary)
      << "<01.01.2011 10:00:00>  start\r\n<01.01.2011 10:00:01>  sys password "
         "Qx7-device-secret\r\n";
  std::ofstream(rig_.ProgramDir().toStdString() + "logads.txt", std::ios::binary)
      << "search log\r\n";
  // Saved before the run so the check below can show the step never changes the working directory.
  const fs::path before = fs::current_path();

  const StepRun run = rig_.Run("algoritm_diag", {"End"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("End")) << run.error;
  EXPECT_EQ(fs::current_path(), before) << "the process's folder never changes";
  const std::string name = rig_.Setup().DiagFileName;
  // Exactly one file is expected in the archive folder, and it is the name the step stored in
  // DiagFileName.
  EXPECT_EQ(FolderNames(rig_.Setup().DiagDir.toStdString()), std::vector<std::string>{name});
  std::vector<std::string> order;
  const auto members = ReadArchive(rig_.Setup().DiagDir.toStdString() + "/" + name, &order);
  // Members appear in a fixed order: the PC's reports first, then the two log files.
  EXPECT_EQ(order,
            (std::vector<std::string>{"adap.oid", "internet.txt", "adaplist.txt", "adapsett.txt",
                                      "commandspc.txt", "log.txt", "logads.txt"}));
  // The cut removes only the secret and keeps the command text before it.
  EXPECT_NE(members.at("log.txt").find("sys password "), std::string::npos);
  EXPECT_EQ(members.at("log.txt").find("Qx7-device-secret"), std::string::npos)
      << members.at("log.txt");
  EXPECT_EQ(members.at("logads.txt"), "search log\r\n");
  // The PC's command report includes the routing table's command line.
  EXPECT_NE(members.at("commandspc.txt").find("> ip route"), std::string::npos);
  for (const auto& [member, content] : members)
    EXPECT_EQ(content.find("Qx7-device-secret"), std::string::npos) << member;
  // Neither plain nor in the text codec's reversible form.
  const std::string encoded =
      QString::fromStdU16String(textcodec::Encode(u"Qx7-device-secret")).toStdString();
  for (const std::string& line : rig_.Log()) {
    EXPECT_EQ(line.find("Qx7-device-secret"), std::string::npos) << line;
    EXPECT_EQ(line.find(encoded), std::string::npos) << line;
  }
  // The log records that a device password exists without giving its value.
  EXPECT_NE(std::find(rig_.Log().begin(), rig_.Log().end(), "DEVPWD : set (not logged)"),
            rig_.Log().end());
  EXPECT_TRUE(FolderNames(tmp_).empty()) << "the run's private folder is gone";
  rig_.Setup().CurrentDevice = nullptr;
}

TEST_F(DiagWithoutDevice, AFolderThatCannotTakeTheArchiveLeavesNoHalfArchiveAndSaysSo) {
  // The folder does not exist, so writing the archive into it fails.
  rig_.Setup().DiagDir = rig_.ProgramDir() + "archives/gone";  // removed after the check
  const StepRun run = rig_.Run("algoritm_diag", {"End"});
  EXPECT_EQ(run.outcome, std::optional<std::string>("End")) << run.error;
  // The failed write leaves no partial archive anywhere in the parent folder.
  EXPECT_TRUE(FolderNames(rig_.ProgramDir().toStdString() + "archives").empty());
  // Exactly one message is shown, and it names the folder that could not take the archive.
  ASSERT_EQ(rig_.Messages().size(), 1u);
  EXPECT_TRUE(rig_.Messages()[0].contains("gone")) << rig_.Messages()[0].toStdString();
  EXPECT_TRUE(FolderNames(tmp_).empty());
}

}  // namespace diag_archive_test
