// The short report for support: the page that says where its archive goes, and the archive read
// back with minizip's reader and Python's zipfile: its name from the clock, its members in
// order, written fresh for this archive, the log cut of secrets, mode 0600; and the folder or
// archive that fails, which leaves nothing behind.
#include "tests/Ordana/steps/StepRig.h"
#include "tests/Ordana/steps/ZipMembers.h"

#include "Ordana/device/search/TDev.h"
#include "Ordana/steps/report/ReportArchive.h"
#include "Ordana/steps/report/TS_SIP_REPORT.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kOutcomes = {"OK", "PathEmpty"};
const std::vector<std::string> kMembers = {"adaplist.txt", "adapsett.txt", "internet.txt",
                                           "log.txt", "adap.oid"};
const char* const kWanPassword = "Pp-9q7-wan";
const char* const kWlanKey = "Wk-4f2-radio";
const char* const kDevicePassword = "Dv-31x-device";

class FixedClock : public IStepWaits {
 public:
  QDateTime now{QDate(2026, 12, 13), QTime(14, 5, 9)};
  bool Wait(int) override { return true; }
  void SleepNoPump(int) override {}
  QDateTime Now() override { return now; }
};

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> MemberOrder(const fs::path& archive) {
  std::vector<std::string> names;
  for (const auto& [name, content] : ZipMembers(archive.string())) names.push_back(name);
  return names;
}

std::string Member(const fs::path& archive, const std::string& member) {
  for (const auto& [name, content] : ZipMembers(archive.string()))
    if (name == member) return content;
  return "<missing " + member + ">";
}

// Python's zipfile checks every member's CRC and lists the names: "bad <member>" for a damaged
// one; nullopt when Python cannot run here.
std::optional<std::string> PythonReading(const fs::path& archive) {
  const std::string command =
      "python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); b = z.testzip(); "
      "print('bad ' + b if b else ' '.join(z.namelist()))\" '" +
      archive.string() + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pclose(pipe) != 0) return std::nullopt;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class ReportRig : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.Services().waits = &clock_;
    folder_ = rig_.ProgramDir().toStdString() + "archives";
    fs::create_directories(folder_);
    rig_.Setup().DiagDir = QString::fromStdString(folder_.string());
    tmp_ = rig_.ProgramDir().toStdString() + "tmp";
    fs::create_directories(tmp_);
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("TMPDIR");
    rig_.Setup().CurrentDevice = nullptr;
  }
  // A log that holds the wizard's secrets, as if an entry had reached it past the log's own cut.
  void WriteLogWithSecrets() {
    device_.Model = "R-5300";
    device_.Password = kDevicePassword;
    rig_.Setup().CurrentDevice = &device_;
    rig_.Setup().WanPppoe.Password = kWanPassword;
    rig_.Setup().WlanKey = kWlanKey;
    std::ofstream(rig_.ProgramDir().toStdString() + "LOG.TXT", std::ios::binary)
        << "<13.12.2026 14:00:00>  Step:  ReportPath\r\n<13.12.2026 14:00:01>  wan pppoe bob "
        << kWanPassword << "\r\n<13.12.2026 14:00:02>  wlan key " << kWlanKey
        << "\r\n<13.12.2026 14:00:03>  sys password " << kDevicePassword << "\r\n";
  }
  StepRun RunReport() { return rig_.Run("algoritm_sip_report", kOutcomes); }
  bool Logged(const std::string& part) const {
    return std::any_of(rig_.Log().begin(), rig_.Log().end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  }

  StepRig rig_;
  FixedClock clock_;
  TDev device_;
  fs::path folder_, tmp_;
};

TEST_F(ReportRig, PacksFreshPcReportsAndTheLogCutOfSecretsUnderTheTimeOfTheRun) {
  WriteLogWithSecrets();
  // A report an earlier run left in the temporary folder never reaches this archive.
  std::ofstream(tmp_ / "adaplist.txt") << "stale card list";

  const StepRun run = RunReport();
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << run.error;
  EXPECT_EQ(rig_.Setup().DiagFileName, "SIP261213140509.ZIP");
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"SIP261213140509.ZIP"});
  const fs::path archive = folder_ / "SIP261213140509.ZIP";
  EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(MemberOrder(archive), kMembers);
  if (const auto python = PythonReading(archive)) {
    EXPECT_EQ(*python, "adaplist.txt adapsett.txt internet.txt log.txt adap.oid");
  }

  const std::string log = Member(archive, "log.txt");
  EXPECT_NE(log.find("Step:  ReportPath"), std::string::npos) << log;
  EXPECT_NE(log.find("wan pppoe bob "), std::string::npos) << log;
  for (const char* secret : {kWanPassword, kWlanKey, kDevicePassword})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in " << log;
  EXPECT_EQ(Member(archive, "adaplist.txt").find("stale"), std::string::npos);
  EXPECT_NE(Member(archive, "adapsett.txt").find("[Routes]"), std::string::npos)
      << "the PC's settings are reported";
  EXPECT_EQ(FolderNames(tmp_), std::vector<std::string>{"adaplist.txt"})
      << "the run's private folder is gone";
  EXPECT_TRUE(Logged("Report archive written: " + archive.string()));
}

TEST_F(ReportRig, TwoReportsASecondApartAreTwoArchives) {
  ASSERT_EQ(RunReport().outcome, std::optional<std::string>("OK"));
  rig_.Setup().DiagFileName.clear();  // as the page leaves it on each visit
  clock_.now = clock_.now.addSecs(1);
  ASSERT_EQ(RunReport().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(FolderNames(folder_),
            (std::vector<std::string>{"SIP261213140509.ZIP", "SIP261213140510.ZIP"}));
}

TEST_F(ReportRig, WithoutALogTheNetworkReportsAreStillPacked) {
  const StepRun run = RunReport();
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << run.error;
  EXPECT_EQ(MemberOrder(folder_ / rig_.Setup().DiagFileName),
            (std::vector<std::string>{"adaplist.txt", "adapsett.txt", "internet.txt", "adap.oid"}));
  EXPECT_TRUE(rig_.Messages().empty());
  EXPECT_TRUE(Logged("No log to pack"));
}

// A log that cannot be copied is said; the archive still goes, without a log of some other time.
TEST_F(ReportRig, ALogThatCannotBeCopiedIsSaidAndTheArchiveGoesWithoutIt) {
  fs::create_directories(rig_.ProgramDir().toStdString() + "LOG.TXT");
  const StepRun run = RunReport();
  EXPECT_EQ(run.outcome, std::optional<std::string>("OK")) << run.error;
  ASSERT_EQ(rig_.Messages().size(), 1u);
  EXPECT_TRUE(rig_.Messages()[0].startsWith("Не могу скопировать "))
      << rig_.Messages()[0].toStdString();
  EXPECT_TRUE(rig_.Messages()[0].contains("LOG.TXT"));
  EXPECT_EQ(MemberOrder(folder_ / rig_.Setup().DiagFileName),
            (std::vector<std::string>{"adaplist.txt", "adapsett.txt", "internet.txt", "adap.oid"}));
}

// Where the archive cannot go: "PathEmpty", with a message box when the folder is there but the
// archive cannot be written in it; nothing is left behind in either folder.
struct FailureCase {
  std::string name;
  std::function<void(TSetup& state, const fs::path& folder)> arrange;
  bool box;
};
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
class ReportFails : public ReportRig, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReportFails, NamesPathEmptyAndLeavesNothingBehind) {
  WriteLogWithSecrets();
  GetParam().arrange(rig_.Setup(), folder_);
  const std::vector<std::string> before = FolderNames(folder_);
  const StepRun run = RunReport();
  EXPECT_EQ(run.outcome, std::optional<std::string>("PathEmpty")) << run.error;
  EXPECT_EQ(FolderNames(folder_), before) << "no archive and no half of one";
  EXPECT_TRUE(FolderNames(tmp_).empty()) << "the run's private folder is gone";
  EXPECT_EQ(rig_.Messages().size(), GetParam().box ? 1u : 0u);
  if (GetParam().box) {
    EXPECT_TRUE(rig_.Messages()[0].startsWith("Не удалось сохранить архив "))
        << rig_.Messages()[0].toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReportFails,
    ::testing::Values(
        FailureCase{"DeletedAfterItWasChosen",
                    [](TSetup& state, const fs::path& folder) {
                      fs::create_directories(folder / "gone");
                      state.DiagDir = QString::fromStdString((folder / "gone").string());
                      fs::remove(folder / "gone");
                    },
                    false},
        FailureCase{"NoFolderChosen", [](TSetup& state, const fs::path&) { state.DiagDir.clear(); },
                    false},
        FailureCase{"AFileForAFolder",
                    [](TSetup& state, const fs::path& folder) {
                      std::ofstream(folder / "file.txt") << "x";
                      state.DiagDir = QString::fromStdString((folder / "file.txt").string());
                    },
                    false},
        FailureCase{"TheChosenNameIsAFolder",
                    [](TSetup& state, const fs::path& folder) {
                      fs::create_directories(folder / "taken.zip" / "inside");
                      state.DiagFileName = "taken.zip";
                    },
                    true},
        FailureCase{"AFolderThatTakesNoFile",
                    [](TSetup& state, const fs::path&) { state.DiagDir = "/proc/self"; }, true}),
    [](const auto& info) { return info.param.name; });

class ReportPage : public ReportRig {
 protected:
  TS_SIP_REPORT* ShowPage() {
    page_ = rig_.Run("step_sip_report", {"NEXT"});
    auto* page = dynamic_cast<TS_SIP_REPORT*>(page_.step);
    EXPECT_NE(page, nullptr) << page_.error;
    return page;
  }
  StepRun page_;
};

// The dialog opens in the folder with the name for now; the chosen file, in whatever folder, is
// where the archive then goes.
TEST_F(ReportPage, TheChosenFileIsWhereTheArchiveGoes) {
  rig_.Services().languageText = [](const QString& key) { return "text:" + key; };
  rig_.Setup().DiagFileName = "LX261213120000.ZIP";  // left by the diagnostic archive
  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  QString title, proposed;
  rig_.Services().pickers.saveFile = [&](QWidget*, const QString& t, const QString& p) {
    title = t;
    proposed = p;
    return QString::fromStdString((other / "mine.zip").string());
  };
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(rig_.Setup().DiagFileName, "") << "each visit starts with no file chosen";
  EXPECT_EQ(page->PathEdit->text().toStdString(), (folder_ / "SIP261213140509.ZIP").string());
  EXPECT_TRUE(page->PathEdit->isReadOnly());
  EXPECT_EQ(rig_.Pages().Notes().NoteLabel->text(), "text:SIP_REPORT");
  EXPECT_TRUE(page->ProblemNote->isHidden());

  QTest::mouseClick(page->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(title, "Сохранение");
  EXPECT_EQ(proposed.toStdString(), (folder_ / "SIP261213140509.ZIP").string());
  EXPECT_EQ(page->PathEdit->text().toStdString(), (other / "mine.zip").string());
  EXPECT_EQ(rig_.Setup().DiagDir.toStdString(), other.string());
  EXPECT_EQ(rig_.Setup().DiagFileName, "mine.zip");

  EXPECT_EQ(RunReport().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(FolderNames(other), std::vector<std::string>{"mine.zip"});
  EXPECT_EQ(MemberOrder(other / "mine.zip").size(), 4u);
}

TEST_F(ReportPage, ACancelledDialogChangesNothing) {
  rig_.Services().pickers.saveFile = [](QWidget*, const QString&, const QString&) {
    return QString();
  };
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(rig_.Setup().DiagDir.toStdString(), folder_.string());
  EXPECT_EQ(rig_.Setup().DiagFileName, "");
  EXPECT_EQ(page->PathEdit->text().toStdString(), (folder_ / "SIP261213140509.ZIP").string());
}

// The field captioned as the report's file shows that file: with no file chosen, the one the
// archive gets in the folder, also when the user stays on the page a while before "Далее".
TEST_F(ReportPage, TheFieldShowsTheFileTheArchiveIsWrittenTo) {
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  const std::string shown = page->PathEdit->text().toStdString();
  EXPECT_EQ(shown, (folder_ / "SIP261213140509.ZIP").string());
  clock_.now = clock_.now.addSecs(7);
  QPushButton next;
  next.setObjectName("NEXT");
  bool proceed = true;
  page->Apply(&next, proceed);
  ASSERT_TRUE(proceed);
  EXPECT_EQ(RunReport().outcome, std::optional<std::string>("OK"));
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"SIP261213140509.ZIP"});
  EXPECT_TRUE(fs::exists(shown));
}

// Without a folder there is no file yet: the field stays empty and the note asks for a folder.
TEST_F(ReportPage, WithoutAFolderTheFieldIsEmpty) {
  rig_.Setup().DiagDir.clear();
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->PathEdit->text(), "");
}

// Without a folder the dialog opens in the user's home folder, as the archive's does: not in the
// desktop folder, which a wizard started by root may not have (the dialog would then fall back to
// the wizard's own program folder).
TEST_F(ReportPage, WithoutAFolderTheDialogOpensAtHome) {
  rig_.Setup().DiagDir.clear();
  rig_.Setup().DesktopDir = rig_.ProgramDir().toStdString() + "Desktop";
  const fs::path home = rig_.ProgramDir().toStdString() + "home";
  fs::create_directories(home);
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", QByteArray::fromStdString(home.string()));
  QString proposed;
  rig_.Services().pickers.saveFile = [&](QWidget*, const QString&, const QString& p) {
    proposed = p;
    return QString();
  };
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->BrowseButton, Qt::LeftButton);
  qputenv("HOME", savedHome);
  EXPECT_EQ(proposed.toStdString(), (home / "SIP261213140509.ZIP").string());
  EXPECT_EQ(rig_.Setup().DiagDir, "") << "a cancelled dialog chooses no folder";
}

TEST_F(ReportPage, NextWithoutAFolderStaysAndAsksForOne) {
  rig_.Setup().DiagDir.clear();
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  QPushButton next;
  next.setObjectName("NEXT");
  bool proceed = true;
  page->Apply(&next, proceed);
  EXPECT_FALSE(proceed);
  EXPECT_FALSE(page->ProblemNote->isHidden());
  EXPECT_EQ(page->ProblemNote->text(), "Выберите папку для архива.");

  rig_.Setup().DiagDir = QString::fromStdString(folder_.string());
  proceed = true;
  page->Apply(&next, proceed);
  EXPECT_TRUE(proceed);
}

// Back on the page after "PathEmpty", the user is told why.
TEST_F(ReportPage, AFolderDeletedMeanwhileIsSaidOnThePage) {
  rig_.Setup().DiagDir = QString::fromStdString((folder_ / "gone").string());
  ASSERT_EQ(RunReport().outcome, std::optional<std::string>("PathEmpty"));
  TS_SIP_REPORT* page = ShowPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ProblemNote->isHidden());
  EXPECT_EQ(page->ProblemNote->text(), "Такой папки нет. Выберите существующую папку.");
}

}  // namespace
