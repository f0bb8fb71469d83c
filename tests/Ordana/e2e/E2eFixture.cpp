/*
 * Helpers for the end-to-end tests. A device simulator is started in the lab, and the journal of
 * bytes it received is parsed back into command lines, either grouped by session or in the order
 * sessions began. A wizard harness prepares a private program folder and process environment,
 * drives the Qt main window by widget names and scenario step ids, and, when it is destroyed,
 * appends the names of the steps that ran to the test's walk record. The remaining functions are
 * scripted walks through the wizard's pages, plus checks that compare what the device received. A
 * device is made before the run starts, and each wizard sets its environment in its constructor
 * before Start builds the program.
 */
#include "tests/Ordana/e2e/E2eFixture.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "Platform/netcfg/DhcpClient.h"
#include "Platform/process/ChildProcess.h"
#include "Platform/win/IniFile.h"
#include "Platform/win/TimeScale.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TStep.h"
#include "Ordana/steps/search/TNEW_ListDevices.h"
#include "tests/Ordana/e2e/E2eWalkRecord.h"
#include "tests/Ordana/shell/ShellFixture.h"
#include "Ordana/shell/CEditIPAddr.h"
#include "Ordana/shell/MenuWidgets.h"
#include "Ordana/steps/shell/TStepMenu.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/shell/TfmMAIN.h"
#include "Ordana/shell/WizardProgram.h"
#include "tests/BuildPaths.h"

using netlab::NetLab;

namespace {

// One journal line: `+MS #N "bytes"` with escapes; false for open/close lines.
bool ParseJournalLine(const std::string& line, unsigned& session, std::string& bytes) {
  // A line is read as a session line only when " #" comes before " \"". The session number sits
  // between the two markers, and the bytes follow the opening quote. For example, `+12 #3
  // "ok\r\n"` gives session 3 and the bytes "ok" followed by CR LF.
  const auto hash = line.find(" #");
  const auto quote = line.find(" \"");
  if (hash == std::string::npos || quote == std::string::npos || quote < hash) return false;
  session = static_cast<unsigned>(std::stoul(line.substr(hash + 2, quote - hash - 2)));
  bytes.clear();
  // Reading stops at the first unescaped quote, so any text after the closing quote is dropped.
  for (std::size_t i = quote + 2; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') break;
    // A backslash that is the last character of the line is kept as it is.
    if (c != '\\' || i + 1 >= line.size()) {
      bytes += c;
      continue;
    }
    c = line[++i];
    switch (c) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case 't':
        bytes += '\t';
        break;
      case '0':
        bytes += '\0';
        break;
      // The two characters after \x are read as hex and become one byte, so \x41 gives 'A'. The
      // index then skips past both digits.
      case 'x':
        bytes += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      // Any other escaped character, such as \" or \\, stands for itself.
      default:
        bytes += c;
    }
  }
  return true;
}

// CR and LF each end a line, and a CR followed by LF or NUL counts as one line end. NULs are
// otherwise dropped. For example, "a\r\n\r\nb" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  // The flag is set only while the current line has characters. Text that ends in a line end
  // therefore adds no empty last line.
  bool open = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(current);
      current.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\0')) ++i;
    } else if (c != '\0') {
      current += c;
      open = true;
    }
  }
  if (open) lines.push_back(current);
  return lines;
}

// The name is "suite-test", with each '/' of a parameterised name replaced by '_'. Outside a test
// it is "run". Screenshots and the walk record are named after it.
QString TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "run";
  return QString::fromStdString(std::string(info->test_suite_name()) + "-" + info->name())
      .replace('/', '_');
}

// Appends the names of the steps the wizard ran (its log's "Step:" lines) to this test's record
// of the walk, which the coverage check of the scenario reads; the first wizard of a test process
// starts the record anew.
void RecordTheWalk(const QString& logPath) {
  // If the log cannot be opened, the record is left as it was: not truncated and not extended.
  QFile log(logPath);
  if (!log.open(QIODevice::ReadOnly)) return;
  const std::filesystem::path folder = E2eWalkRecordFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The flag belongs to the process, not to the test name. The first wizard of the process
  // truncates its record file, and every later wizard in the same process appends to whichever
  // file its test names.
  static bool started = false;
  std::ofstream record(folder / (TestName().toStdString() + ".steps"),
                       started ? std::ios::app : std::ios::trunc);
  started = true;
  const QByteArray marker = "Step:  ";
  while (!log.atEnd()) {
    const QByteArray line = log.readLine();
    // A log entry written without its line end runs on after the name from its time stamp.
    for (auto at = line.indexOf(marker); at >= 0; at = line.indexOf(marker, at + 1)) {
      // For example, "Step:  PVC <time>" records "PVC". Trimming also drops the line end that
      // readLine keeps.
      QByteArray name = line.mid(at + marker.size());
      if (const auto stamp = name.indexOf('<'); stamp >= 0) name.truncate(stamp);
      record << name.trimmed().toStdString() << '\n';
    }
  }
}

// The step ids of data/steps.xml by the names of their heads.
std::map<std::string, int32_t, std::less<>> ReadScenarioStepIds() {
  // Each step's id is the value of the xmlns attribute on its <step> tag. Its name is the xmlns
  // value of the first <head> tag after that id.
  std::map<std::string, int32_t, std::less<>> ids;
  const std::string text =
      netlab::ReadWholeFile(std::string(build_paths::kSourceDir) + "/data/steps.xml");
  const std::string stepTag = "<step xmlns=\"", headTag = "<head xmlns=\"";
  for (auto at = text.find(stepTag); at != std::string::npos; at = text.find(stepTag, at + 1)) {
    const auto idStart = at + stepTag.size();
    const auto head = text.find(headTag, idStart);
    // A step with no head after it, or a name with no closing quote, ends the scan; the ids found
    // so far are kept.
    if (head == std::string::npos) break;
    const auto nameStart = head + headTag.size();
    const auto nameEnd = text.find('"', nameStart);
    if (nameEnd == std::string::npos) break;
    int32_t id = -1;
    // from_chars leaves id at -1 when the attribute does not start with a number.
    std::from_chars(text.data() + idStart, text.data() + text.find('"', idStart), id);
    // emplace keeps the first id when two heads carry the same name.
    ids.emplace(text.substr(nameStart, nameEnd - nameStart), id);
  }
  return ids;
}

}  // namespace

// The table is read once per process, on the first call. An unknown name gives -1 and a test
// failure, or a stderr line when no test is running. WaitForPage refuses -1 at once instead of
// waiting out its time-out.
int32_t E2eStep(std::string_view name) {
  static const std::map<std::string, int32_t, std::less<>> ids = ReadScenarioStepIds();
  if (const auto found = ids.find(name); found != ids.end()) return found->second;
  const std::string why = "data/steps.xml names no step \"" + std::string(name) + "\"";
  if (::testing::UnitTest::GetInstance()->current_test_info())
    ADD_FAILURE() << why;
  else
    std::cerr << why << '\n';
  return -1;
}

// Only the scaled part of the wait is slept, and the rest is added to aheadMs_ so Now runs ahead
// by the time skipped. With a scale of 0.1, Sleep(1000) sleeps 100 ms and moves the clock 900 ms
// ahead.
void E2eClock::Sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  const int real = Real(milliseconds);
  aheadMs_ += milliseconds - real;
  std::this_thread::sleep_for(std::chrono::milliseconds(real));
}

// The skipped time is read through an atomic load, so threads other than the sleeper can take Now.
QDateTime E2eClock::Now() { return QDateTime::currentDateTime().addMSecs(aheadMs_.load()); }

// Any positive wait becomes at least 1 ms of real sleep. With a scale of 0.1, a 3 ms wait rounds
// to 0 and is then raised to 1.
int E2eClock::Real(int milliseconds) const {
  return milliseconds <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(milliseconds * scale_)));
}

// to_chars gives the shortest text that reads back as the same value. The wizard constructor
// writes this text into the component servers' ini files.
std::string E2eTimeScaleText() {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, kE2eTimeScale);
  return std::string(text, written.ptr);
}

// The journal, the release folder and the simulator's log are all named after the address, so
// several devices in one lab keep separate files. If "listening" does not appear in the log within
// 10 s, the constructor throws and passes on the log text.
E2eDevice::E2eDevice(NetLab& lab, const std::string& profile, const std::string& address) {
  journal_ = lab.WorkDirectory() + "/journal-" + address + ".txt";
  releases_ = lab.WorkDirectory() + "/releases-" + address;
  // The release folder exists before the simulator is started, because Release creates its files
  // there.
  std::filesystem::create_directories(releases_);
  const std::string log = lab.WorkDirectory() + "/devsim-" + address + ".log";
  lab.StartInDevice(
      {build_paths::kDevsim, "--listen", address + ":23", "--profile", profile, "--journal",
       journal_, "--time-scale", std::to_string(kE2eTimeScale), "--release-folder", releases_},
      {}, log);
  if (!netlab::WaitForFileText(log, "listening", std::chrono::seconds(10)))
    throw std::runtime_error("devsim did not start: " + netlab::ReadWholeFile(log));
}

// Spaces in the model name become underscores, so the model "A B" reads "A_B.profile" from the
// sample profile folder.
std::string E2eDevice::ModelProfile(const std::string& model) {
  std::string name = model;
  for (char& c : name)
    if (c == ' ') c = '_';
  return std::string(build_paths::kDevsimModelProfileDir) + "/" + name + ".profile";
}

// The file is re-read up to 20 times, 150 ms apart, about 3 s at most. It is taken as settled once
// two reads in a row match.
std::string E2eDevice::Journal() const {
  // devsim journals each read as it comes: the last lines of a session just closed may still be
  // on their way, so the file is read once it stopped growing.
  std::string text = netlab::ReadWholeFile(journal_);
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    std::string again = netlab::ReadWholeFile(journal_);
    if (again == text) break;
    text = std::move(again);
  }
  return text;
}

// The method counts the waits of this name that began minus those that ended, and reports true
// while more have begun. For example, held, released, held leaves 1, which gives true.
bool E2eDevice::Holding(const std::string& hold) const {
  // devsim notes each wait as it begins and as it ends: "+MS #N held NAME: LINE", then
  // "+MS #N released NAME" or "+MS #N hold NAME ..." (lapsed, or its client left).
  std::istringstream journal(netlab::ReadWholeFile(journal_));
  long waiting = 0;
  for (std::string line; std::getline(journal, line);) {
    const auto session = line.find(" #");
    // The note starts after the first space that follows the session number. Lines with no session
    // marker are skipped.
    const auto space = session == std::string::npos ? session : line.find(' ', session + 2);
    if (space == std::string::npos) continue;
    const std::string_view note = std::string_view(line).substr(space + 1);
    // The ": " after the name, and the trailing space in the ended form, keep a hold whose name is
    // a prefix of another's, such as A and AB, from counting the other's notes.
    if (note.rfind("held " + hold + ": ", 0) == 0)
      ++waiting;
    else if (note == "released " + hold || note.rfind("hold " + hold + " ", 0) == 0)
      --waiting;
  }
  return waiting > 0;
}

// The method creates an empty file, named after the hold, in the folder passed to devsim as
// --release-folder.
void E2eDevice::Release(const std::string& hold) const {
  std::ofstream(releases_ + "/" + hold).close();
}

namespace {

// The lines of a journal's text, of one session (0: all) in the order the sessions came.
std::vector<std::string> JournalLines(const std::string& journal, unsigned session) {
  // Each session's bytes are joined before being split. A line whose bytes arrived in several
  // journal entries therefore comes out whole. Sessions are listed in the order they first appear.
  std::map<unsigned, std::string> bytes;
  std::vector<unsigned> order;
  std::istringstream in(journal);
  for (std::string line; std::getline(in, line);) {
    unsigned s = 0;
    std::string b;
    if (!ParseJournalLine(line, s, b)) continue;
    if (session != 0 && s != session) continue;
    if (!bytes.count(s)) order.push_back(s);
    bytes[s] += b;
  }
  std::vector<std::string> lines;
  for (unsigned s : order)
    for (std::string& l : SplitLines(bytes[s])) lines.push_back(std::move(l));
  return lines;
}

}  // namespace

// Lines waits for the journal to settle, so it suits checks made after the run. LinesSoFar reads
// the file as it stands and does not hold the wizard's events.
std::vector<std::string> E2eDevice::Lines(unsigned session) const {
  return JournalLines(Journal(), session);
}

std::vector<std::string> E2eDevice::LinesSoFar() const {
  return JournalLines(netlab::ReadWholeFile(journal_), 0);
}

// Sessions are ordered by session number, not by first appearance as in Lines, and each one is
// split into lines on its own.
std::vector<std::vector<std::string>> E2eDevice::Sessions() const {
  std::map<unsigned, std::string> bytes;
  std::istringstream in(Journal());
  for (std::string line; std::getline(in, line);) {
    unsigned s = 0;
    std::string b;
    if (ParseJournalLine(line, s, b)) bytes[s] += b;
  }
  std::vector<std::vector<std::string>> sessions;
  for (auto& [s, b] : bytes) sessions.push_back(SplitLines(b));
  return sessions;
}

// App() comes first so that the application object exists before any widget is made. The default
// QLocale is set to Russian for every widget made afterwards.
E2eWizard::E2eWizard() {
  App();
  InitReplyLabels();
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  programDir_ = dir_.path() + "/program/";
  // The same program folder as the run command makes, Pelix.ini for the lab included; nothing
  // writes its programs, so they may be links to the build's.
  const auto prepared = platform::process::RunProcess(
      {{std::string(build_paths::kSourceDir) + "/scripts/prepare-program", "--link-programs",
        build_paths::kBinaryDir, programDir_.toStdString()},
       {}},
      std::chrono::seconds(60));
  // The constructor throws when the preparing script cannot run or exits with a non-zero code. The
  // message carries its output or the run status.
  if (!prepared || prepared.value().exitCode != 0)
    throw std::runtime_error("no program folder: " +
                             (prepared ? prepared.value().output : prepared.Status().Message()));
  // The component servers shorten their own waits by the clock's fraction too.
  for (const char* settings : {"Pelix.ini", "Kestrum.ini"})
    platform::win::IniFile((programDir_ + settings).toStdString())
        .WriteString(platform::win::TimeScale::kSection, platform::win::TimeScale::kKey,
                     E2eTimeScaleText());
  // These variables belong to the whole process and point the program at folders inside this run's
  // temporary directory. The destructor unsets them again.
  qputenv("ROUTELYNX_REGISTRY", (dir_.path() + "/registry").toUtf8());
  qputenv("ROUTELYNX_PELIX_HOST_DIR", programDir_.toUtf8());
  // The PC's DHCP state stays with this run (a test that started the PC's client has named it).
  ownNetcfgState_ = qEnvironmentVariableIsEmpty("ROUTELYNX_NETCFG_STATE");
  if (ownNetcfgState_) qputenv("ROUTELYNX_NETCFG_STATE", (dir_.path() + "/netcfg").toUtf8());
  // The desktop's proxy settings of this run: GNOME's in a key-file store of its own, KDE's in
  // the same private folder, and no other account: an empty password file, and no desktop user
  // who started the tests through sudo or pkexec (GLib keeps the folder for the process: each
  // walk runs in a process of its own).
  QDir().mkpath(ConfigHome());
  qputenv("XDG_CONFIG_HOME", ConfigHome().toUtf8());
  qputenv("GSETTINGS_BACKEND", "keyfile");
  qputenv("ROUTELYNX_PASSWD", "/dev/null");
  qunsetenv("SUDO_UID");
  qunsetenv("PKEXEC_UID");
  // From here on, relative file names in the process resolve inside the program folder.
  QDir::setCurrent(programDir_);
}

E2eWizard::~E2eWizard() {
  // The program is destroyed before LOG.TXT is read into the walk record, so the record is read
  // after the program's objects are gone.
  program_.reset();
  RecordTheWalk(programDir_ + "LOG.TXT");
  if (ownNetcfgState_) qunsetenv("ROUTELYNX_NETCFG_STATE");
  qunsetenv("ROUTELYNX_PELIX_HOST_DIR");
  qunsetenv("ROUTELYNX_REGISTRY");
  qunsetenv("ROUTELYNX_PASSWD");
}

void E2eWizard::SetSetting(const std::string& section, const std::string& key,
                           const std::string& value) {
  // The setting goes into SETUP.INI in this wizard's program folder.
  platform::win::IniFile((programDir_ + "SETUP.INI").toStdString())
      .WriteString(section, key, value);
}

bool E2eWizard::Start(const QStringList& arguments) {
  // Each call replaces any earlier program. The message and ask hooks collect their texts into
  // messages and asked. Each question is answered with the value answer holds when it is asked.
  program_ = std::make_unique<WizardProgram>();
  WizardProgram::Options options;
  options.message = [this](const QString&, const QString& text) { messages.push_back(text); };
  options.ask = [this](const QString&, const QString& text, const QString&, const QString&, int,
                       int) {
    asked.push_back(text);
    return answer;
  };
  QString reason;
  if (!program_->Build(programDir_, arguments, options, reason)) {
    ADD_FAILURE() << "the wizard did not start: " << reason.toStdString();
    return false;
  }
  // The folder picker is taken from folderAnswer only here, so it must be set before Start, as
  // PickArchiveFolder does.
  if (folderAnswer) program_->Services().pickers.folder = folderAnswer;
  Main().show();
  // Start succeeds only when both hold within 30 s: the window's first activation has run, and a
  // page shows a visible button.
  if (!QTest::qWaitFor([this] { return Main().FirstActivationDone() && Page() != nullptr; },
                       30000)) {
    ADD_FAILURE() << "no first page";
    return false;
  }
  return true;
}

TfmMAIN& E2eWizard::Main() { return program_->Main(); }

TStep* E2eWizard::Page() const {
  // The shown page is the step of the first visible navigation button. There is none before Start
  // or while no button is visible.
  if (!program_) return nullptr;
  for (const TRVButtonRec& r : program_->Main().NavButtons())
    if (r.Button && r.Button->isVisible()) return r.Step;
  return nullptr;
}

// 0 and an empty name stand for no page on the screen.
int32_t E2eWizard::PageId() const { return Page() ? Page()->StepId : 0; }
std::string E2eWizard::PageName() const { return Page() ? Page()->Name : std::string(); }

bool E2eWizard::WaitForPage(int32_t stepId, int timeoutMs) {
  // A negative id comes from a step name E2eStep did not find.
  if (stepId < 0) {
    ADD_FAILURE() << "waited for a step the scenario does not have";
    return false;
  }
  const bool ok = QTest::qWaitFor([&] { return PageId() == stepId; }, timeoutMs);
  if (!ok)
    ADD_FAILURE() << "waited for step " << stepId << ", the screen shows " << PageId() << " "
                  << PageName();
  return ok;
}

bool E2eWizard::WaitForCaption(const QString& caption, int timeoutMs) {
  // The caption may be a substring of either the device title line or the step title line.
  const bool ok = QTest::qWaitFor(
      [&] {
        return Page() && (Main().TitleLineText(TitleLine::MSName).contains(caption) ||
                          Main().TitleLineText(TitleLine::StepName).contains(caption));
      },
      timeoutMs);
  if (!ok)
    ADD_FAILURE() << "waited for \"" << caption.toStdString() << "\", the screen shows "
                  << PageName();
  return ok;
}

QWidget* E2eWizard::Field(const QString& name) const {
  // The first pass returns a visible widget of that name, which can be a top-level window itself.
  // Only if there is none does the second pass return a hidden one, so the field on the current
  // page wins over a hidden copy of the same name.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (QWidget* w = top->objectName() == name ? top : top->findChild<QWidget*>(name);
        w && w->isVisible())
      return w;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (QWidget* w = top->findChild<QWidget*>(name)) return w;
  return nullptr;
}

void E2eWizard::Fill(const QString& name, const QString& text) {
  // The field is cleared and then typed key by key, so the edit's handlers see the text as typing.
  auto* edit = qobject_cast<QLineEdit*>(Field(name));
  ASSERT_NE(edit, nullptr) << "no edit " << name.toStdString();
  edit->setFocus();
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
  if (edit->text() != text) edit->setText(text);  // characters a key click cannot carry (CR, LF)
}

void E2eWizard::Tick(const QString& name, bool on) {
  auto* box = qobject_cast<QAbstractButton*>(Field(name));
  ASSERT_NE(box, nullptr) << "no check box " << name.toStdString();
  // The box is clicked only when its state differs, so its toggle handlers run at most once.
  if (box->isChecked() != on) box->click();
}

void E2eWizard::Choose(const QString& comboName, const QString& itemText) {
  auto* combo = qobject_cast<QComboBox*>(Field(comboName));
  ASSERT_NE(combo, nullptr) << "no list " << comboName.toStdString();
  const int index = combo->findText(itemText);
  ASSERT_GE(index, 0) << "no item " << itemText.toStdString() << " in " << comboName.toStdString();
  combo->setCurrentIndex(index);
  // Setting the index alone does not send activated, the signal a user's pick sends.
  emit combo->activated(index);  // what a pick from the list does, beyond the index
  QApplication::processEvents();
}

bool E2eWizard::ChooseMenuItem(const std::string& transName) {
  // The global Setup lists the menu items, so a program must have been started. The first item
  // with that name whose label still exists is clicked.
  for (const MenuItem& item : TStepMenu::MenuItems(*Setup))
    if (item.Trans.NameTrans == transName && item.Label) {
      QTest::mouseClick(item.Label.data(), Qt::LeftButton);
      QApplication::processEvents();
      return true;
    }
  ADD_FAILURE() << "no menu line " << transName;
  return false;
}

QPushButton* E2eWizard::Button(const std::string& transName) const {
  // Names are compared without regard to case, and only visible buttons count. The result is null
  // when none matches.
  const QString wanted = QString::fromStdString(transName).toUpper();
  for (const TRVButtonRec& r : program_->Main().NavButtons())
    if (r.Button && r.Button->isVisible() &&
        QString::fromStdString(r.Trans.NameTrans).toUpper() == wanted)
      return r.Button;
  return nullptr;
}

bool E2eWizard::Press(const std::string& transName) {
  // A missing or disabled button is reported as a failure and returned as false, so the caller
  // decides whether the walk stops.
  QPushButton* button = Button(transName);
  if (!button) {
    ADD_FAILURE() << "no button " << transName << " on " << PageName();
    return false;
  }
  if (!button->isEnabled()) {
    ADD_FAILURE() << "button " << transName << " is disabled on " << PageName();
    return false;
  }
  button->click();
  QApplication::processEvents();
  return true;
}

void E2eWizard::Exit() {
  // The EXIT button is used when the page shows one; otherwise the window is closed directly.
  // Either way the window must be hidden within 30 s.
  if (QPushButton* exit = Button("EXIT"))
    exit->click();
  else
    Main().close();
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Main().isVisible(); }, 30000))
      << "EXIT closes the main window";
}

bool E2eWizard::HasFile(const QString& name) const { return QFile::exists(programDir_ + name); }

std::string E2eWizard::ReadFile(const QString& name) const {
  return netlab::ReadWholeFile((programDir_ + name).toStdString());
}

int E2eWizard::FileMode(const QString& name) const {
  struct stat st {};
  // Only the permission bits are returned, so 0644 gives 420. The result is -1 when stat fails.
  if (stat(QFile::encodeName(programDir_ + name).constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 0777);
}

void E2eWizard::Shot(const QString& name) {
  std::cerr << "e2e: " << name.toStdString() << " (step " << PageId() << ")" << std::endl;
  // shots_ counts per wizard and is padded to two digits, for example
  // "e2e-Diagnostics-X-03-login".
  Screenshot(Main(),
             QString("e2e-%1-%2-%3").arg(TestName()).arg(++shots_, 2, 10, QChar('0')).arg(name));
}

void E2eRun(const NetLab& lab, const std::function<void(E2eWizard&)>& clicks,
            std::chrono::milliseconds timeout) {
  // The wizard is made and destroyed inside the call passed to lab.InPc, so its destructor's
  // record and clean-up run before the time-out ends. A non-OK lab status fails the test.
  NETLAB_EXPECT_OK(lab.InPc(
      [&] {
        E2eWizard wizard;
        clicks(wizard);
      },
      timeout));
}

void E2eStartTheSearch(E2eWizard& wizard) {
  // An ASSERT in a helper returns only from that helper, so callers check HasFatalFailure before
  // going on, as E2eWalkToTheMenu does.
  ASSERT_TRUE(wizard.Start());
  ASSERT_EQ(wizard.PageId(), E2eStep("Start"));
  wizard.Shot("start");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("Preparation")));
  wizard.Shot("preparation");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("Notes")));
  wizard.Shot("notes");
  ASSERT_TRUE(wizard.Next());
}

void E2eWalkToTheMenu(E2eWizard& wizard) {
  E2eStartTheSearch(wizard);
  // A failed assertion in the search walk ends only that function, so the walk is stopped here.
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("DeviceFound")))
      << "the search finds and identifies the device";
  wizard.Shot("device-found");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eWaitForTheMainMenu(wizard));
  wizard.Shot("menu");
}

void E2eWalkToTheProvider(E2eWizard& wizard) {
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("Provider")));
}

void E2eWalkToTheTariff(E2eWizard& wizard, const QString& tariff) {
  // The walk ends with Next from the provider page and does not wait for the next page.
  // E2eEnterLogin, for one, waits for the PVC page itself.
  E2eWalkToTheProvider(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  E2eChooseTheTariff(wizard, tariff);
  wizard.Shot("provider");
  ASSERT_TRUE(wizard.Next());
}

void E2eChooseTheTariff(E2eWizard& wizard, const QString& tariff, const QString& provider) {
  // The country and town are fixed; only the provider and tariff vary.
  wizard.Choose("cbCOUNTRY", "Россия");
  wizard.Choose("cbTOWN", "Москва");
  wizard.Choose("cbPROVIDER", provider);
  wizard.Choose("cbTARIF", tariff);
}

void E2eWalkToTheGatewayProvider(E2eWizard& wizard, const QString& sipOperator) {
  // The gateway's Internet line (data/steps.xml).
  const int32_t kOperatorPage = E2eStep("GwInet_SipProvider"), kCodecPage = E2eStep("GwInet_Codec"),
                kFaxPage = E2eStep("GwInet_Fax"), kProviderPage = E2eStep("GwInet_Provider");
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Internet"));
  ASSERT_TRUE(wizard.WaitForPage(kOperatorPage)) << "the screen shows " << wizard.PageName();
  wizard.Choose("cbPROVIDER_SIP", sipOperator);
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(kCodecPage)) << "the screen shows " << wizard.PageName();
  ASSERT_TRUE(wizard.Next());
  // The fax page may or may not come before the provider page, so the wait accepts either for up
  // to 120 s and passes the fax page with Next.
  ASSERT_TRUE(E2eWaitUntil(
      [&] { return wizard.PageId() == kFaxPage || wizard.PageId() == kProviderPage; }, 120000))
      << "the screen shows " << wizard.PageName();
  if (wizard.PageId() == kFaxPage) {
    ASSERT_TRUE(wizard.Next());
  }
  ASSERT_TRUE(wizard.WaitForPage(kProviderPage)) << "the screen shows " << wizard.PageName();
}

void E2eSetUpThePlainUplink(E2eWizard& wizard, int surveyMs) {
  // surveyMs bounds the wait for the key page after the tariff is chosen. The walk ends by picking
  // "None" on the kind page and does not wait for what follows.
  E2eWalkToTheMenu(wizard);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(wizard.ChooseMenuItem("Device"));
  ASSERT_TRUE(E2eOnPage(wizard, "Branch_ETHERNET_WLAN"));
  ASSERT_TRUE(wizard.Press("WIFI_UPLINK"));
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Provider"));
  E2eChooseTheTariff(wizard, "Wi-Fi");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Key", surveyMs));
  wizard.Fill("edWAN_WLAN_KEY", "Upl1nk-Key!2024");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Address"));
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(E2eOnPage(wizard, "WifiUplink_Kind"));
  ASSERT_TRUE(wizard.ChooseMenuItem("None"));
}

QString E2eChooseTheSecondListedDevice(E2eWizard& wizard) {
  if (!E2eOnPage(wizard, "DeviceList")) return {};
  auto* list = dynamic_cast<TNEW_ListDevices*>(wizard.Page());
  // The list must hold exactly two devices. On any failure the result is an empty string.
  if (!list || list->Items().size() != 2) {
    ADD_FAILURE() << "the list shows two devices";
    return {};
  }
  // The label's text is read before the click, then the label is clicked 40 by 10 pixels into its
  // area.
  const QString listed = list->Items()[1]->Label()->text();
  QTest::mouseClick(list->Items()[1]->Label(), Qt::LeftButton, {}, QPoint(40, 10));
  return listed;
}

void E2eEnterLogin(E2eWizard& wizard, const QString& login, const QString& password) {
  // The PVC page is passed with its defaults. After the final Next nothing waits for the result,
  // which callers check themselves.
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("PVC")));
  wizard.Shot("ports");
  ASSERT_TRUE(wizard.Next());
  ASSERT_TRUE(wizard.WaitForPage(E2eStep("LoginPassword")));
  auto* passwordEdit = qobject_cast<QLineEdit*>(wizard.Field("edPASSWORD"));
  ASSERT_NE(passwordEdit, nullptr);
  EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password) << "the password is masked unless shown";
  wizard.Fill("edLOGIN", login);
  wizard.Fill("edPASSWORD", password);
  wizard.Shot("login");
  ASSERT_TRUE(wizard.Next());
}

bool E2eWaitForTheMainMenu(E2eWizard& wizard, int timeoutMs) {
  return E2eWaitUntil(
      [&] {
        const TStep* page = wizard.Page();
        // The main menu is recognised by the prefix kMainMenuName of the step name, so any step
        // whose name starts with it counts.
        return page && page->Name.rfind(kMainMenuName, 0) == 0;
      },
      timeoutMs);
}

bool E2eFromTheMenu(E2eWizard& wizard, const std::string& item, int32_t page) {
  // The steps short-circuit: the first one to fail ends the chain, and no later step runs.
  return wizard.Menu() && E2eWaitForTheMainMenu(wizard) && wizard.ChooseMenuItem(item) &&
         wizard.WaitForPage(page);
}

::testing::AssertionResult E2eOnPage(E2eWizard& wizard, std::string_view step, int timeoutMs) {
  // The AssertionResult lets ASSERT_TRUE print which page was on the screen.
  if (wizard.WaitForPage(E2eStep(step), timeoutMs)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "waited for " << step << ", the screen shows " << wizard.PageName();
}

QString E2eFolderPickingTest::PickArchiveFolder(E2eWizard& wizard) {
  // The folder sits beside the program folder. The picker answer takes effect only if this is
  // called before Start.
  const QString archives = wizard.ProgramDir() + "../archives";
  QDir().mkpath(archives);
  wizard.folderAnswer = [archives](QWidget*, const QString&) { return archives; };
  return archives;
}

QWidget& E2eMainWidget(E2eWizard& wizard) { return wizard.Main(); }

bool E2eWaitUntil(const std::function<bool()>& holds, int timeoutMs) {
  // The condition is checked first, so one that already holds returns without processing events.
  // Each later round handles up to 20 ms of events and sleeps 5 ms, so the wizard keeps running
  // while the test waits.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

E2eStopWhen::E2eStopWhen(E2eWizard& wizard, By by, std::function<bool()> ready)
    : wizard_(wizard), by_(by), ready_(std::move(ready)) {
  // The timer fires every 5 ms on the thread that made it, and timer_ owns it for the object's
  // lifetime.
  auto* timer = new QTimer;
  timer_.reset(timer);
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [this] { Check(); });
  timer->start();
}

E2eStopWhen::~E2eStopWhen() = default;

void E2eStopWhen::Check() {
  TfmMAIN& main = wizard_.Main();
  // First phase: once ready holds, the close box is clicked, or the Stop button when it is visible
  // (otherwise the next tick tries again). Second phase: when the stop question shows, its first
  // label's text is kept for Question(), and the question is answered Yes.
  if (!stopped_) {
    if (!ready_()) return;
    if (by_ == By::CloseBox) {
      QTest::mouseClick(wizard_.Field("imClose"), Qt::LeftButton);
    } else {
      if (!main.StopButton() || !main.StopButton()->isVisible()) return;
      main.StopButton()->click();
    }
    stopped_ = true;
  } else if (main.StopQuestion() && main.StopQuestion()->isVisible()) {
    if (auto* text = main.StopQuestion()->findChild<QLabel*>()) question_ = text->text();
    // The timer is stopped before Yes is clicked, so a tick during the click cannot answer the
    // question a second time.
    static_cast<QTimer*>(timer_.get())->stop();
    main.StopYesButton()->click();
  }
}

bool E2eStoppedChainEnded(E2eWizard& wizard, int timeoutMs) {
  TfmMAIN& main = wizard.Main();
  return E2eWaitUntil(
      [&main] {
        // The stopped chain counts as ended once the stop page's Back button is both visible and
        // enabled.
        return main.StopBackButton() && main.StopBackButton()->isVisible() &&
               main.StopBackButton()->isEnabled();
      },
      timeoutMs);
}

void E2eExpectFirmwareStopSaid(E2eWizard& wizard, const E2eStopWhen& user, const AddedText& held,
                               const char* version, const char* second) {
  ASSERT_TRUE(E2eStoppedChainEnded(wizard)) << "the chain ends after the stop";
  EXPECT_EQ(user.Question(), BuiltInText(addedtexts::kFirmwareStopQuestion, "RUSSIAN"))
      << "the wizard asked before stopping the transfer";
  QLabel* note = wizard.Main().StopNote();
  ASSERT_NE(note, nullptr);
  // The held text's first placeholder takes the version and the second placeholder takes second,
  // when second is given.
  QString said = BuiltInText(held, "RUSSIAN").arg(QString::fromUtf8(version));
  if (second) said = said.arg(QString::fromUtf8(second));
  EXPECT_EQ(note->text(), said);
}

bool E2eJournalHas(const E2eDevice& device, const std::string& text) {
  // The file as it stands: Journal() waits for it to settle, which would hold the wizard's
  // events.
  return netlab::ReadWholeFile(device.JournalPath()).find(text) != std::string::npos;
}

std::vector<std::string> E2eStepsRun(E2eWizard& wizard) {
  std::vector<std::string> steps;
  std::istringstream log(wizard.ReadFile("LOG.TXT"));
  const std::string marker = "Step:  ";
  for (std::string line; std::getline(log, line);)
    if (const auto at = line.find(marker); at != std::string::npos) {
      std::string name = line.substr(at + marker.size());
      // The name is cut at the first space, '<' or CR, so "Step:  PVC <time>" gives "PVC". Only
      // the first marker on each line is read.
      steps.push_back(name.substr(0, name.find_first_of(" <\r")));
    }
  return steps;
}

std::string E2eStepAfter(const std::vector<std::string>& steps, const std::string& step) {
  // Only the first occurrence counts. For the steps {A, B, A, C}, the step after A is B. The
  // result is empty when the step is absent or last.
  const auto at = std::find(steps.begin(), steps.end(), step);
  return at == steps.end() || at + 1 == steps.end() ? std::string() : *(at + 1);
}

void E2eTypeAddress(E2eWizard& wizard, const QString& name, const QString& address) {
  CEditIPAddr* edit = E2eNewest<CEditIPAddr>(wizard, name);
  ASSERT_NE(edit, nullptr) << "the address page shows " << name.toStdString();
  edit->SetText(address);
}

void E2eTypeInto(E2eWizard& wizard,
                 std::initializer_list<std::pair<const char*, const char*>> edits) {
  for (const auto& [name, text] : edits) {
    auto* edit = E2eNewest<QLineEdit>(wizard, name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }
}

void E2eTestHostsAreTheDevice(E2eWizard& wizard) {
  // Both REACH hosts point at 192.168.1.1.
  wizard.SetSetting("REACH", "HOME_SITE", "192.168.1.1");
  wizard.SetSetting("REACH", "QUERY_HOST", "192.168.1.1");
}

bool E2ePageShowsLabel(E2eWizard& wizard, const QString& text) {
  // Only visible labels count, and the text may be any part of a label.
  for (QLabel* label : wizard.Main().findChildren<QLabel*>())
    if (label->isVisible() && label->text().contains(text)) return true;
  return false;
}

void E2eExpectPageSays(E2eWizard& wizard, const std::vector<const char*>& words) {
  const QString page = wizard.Main().Browser()->toPlainText();
  for (const char* text : words)
    EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text << " not in:\n"
                                                        << page.toStdString();
}

std::string E2eMissingInOrder(const std::vector<std::string>& received,
                              const std::vector<std::string>& expected) {
  // Each expected line is searched for after the previous match, so the expected lines must appear
  // in order, with other lines allowed between. With received {a, x, b, a}, the expected list {a,
  // b, a} returns "" and {b, a, b} returns "b".
  std::size_t at = 0;
  for (const std::string& line : expected) {
    while (at < received.size() && received[at] != line) ++at;
    if (at == received.size()) return line;
    ++at;
  }
  return {};
}

std::vector<std::vector<std::string>> E2eSessionsWith(const E2eDevice& device,
                                                      const std::string& line) {
  std::vector<std::vector<std::string>> found;
  // Whole sessions are returned when any line equals the given line exactly.
  for (auto& session : device.Sessions())
    if (std::find(session.begin(), session.end(), line) != session.end())
      found.push_back(std::move(session));
  return found;
}

std::string E2eListing(const std::vector<std::string>& lines) {
  std::string out = "the device received:";
  for (const std::string& line : lines) out += "\n  " + line;
  return out;
}

std::string E2eProfileVariant(const std::string& model,
                              const std::vector<std::pair<std::string, std::string>>& replaced,
                              const std::string& path) {
  std::string profile = netlab::ReadWholeFile(E2eDevice::ModelProfile(model));
  // Each pair replaces only the first occurrence, and in order, so a later pair sees the text the
  // earlier ones left. If any text is missing, the result is "" and no file is written.
  for (const auto& [text, in] : replaced) {
    const std::size_t at = profile.find(text);
    EXPECT_NE(at, std::string::npos) << "the sample profile of " << model << " holds " << text;
    if (at == std::string::npos) return {};
    profile.replace(at, text.size(), in);
  }
  std::ofstream(path) << profile;
  return path;
}

std::string E2eProfileHolding(const std::string& profile, const std::string& line,
                              const std::string& hold, const std::string& path) {
  // A NUL every tenth of a second: Kestrum's session takes a second of silence for the end of a
  // reply, however long its line's time-out.
  constexpr int kPaddingMs = 100;
  std::string text = netlab::ReadWholeFile(profile);
  EXPECT_FALSE(text.empty()) << profile << " cannot be read";
  if (text.empty()) return {};
  // The hold section is appended at the end of a copy of the profile, which is written to the
  // given path.
  std::ofstream(path) << text << "\n[hold " << line << "]\nname = " << hold
                      << "\npadding = " << kPaddingMs << "\n";
  return path;
}

long E2eCount(const std::vector<std::string>& lines, const std::string& line) {
  return std::count(lines.begin(), lines.end(), line);
}

std::vector<std::string> E2eAfterTheSetUpsCheck(const std::vector<std::string>& all) {
  // Only the first "ip dns query" line counts. For {..., "ip dns query x", "wan adsl status"} the
  // result is {"wan adsl status"}, and it is empty when no query was received.
  const auto check = std::find_if(all.begin(), all.end(), [](const std::string& line) {
    return line.rfind("ip dns query ", 0) == 0;
  });
  return check == all.end() ? std::vector<std::string>()
                            : std::vector<std::string>(check + 1, all.end());
}

std::string E2ePcState(const NetLab& lab) {
  return lab.PcLinksAndAddresses() + lab.PcRoutesAndNeighbours();
}

netlab::LabOptions E2ePcWithMac(const std::string& mac) {
  netlab::LabOptions options;
  options.pcMac = mac;
  return options;
}

std::vector<std::string> E2eListedRoutes(E2eWizard& wizard) {
  std::vector<std::string> rows;
  auto* grid = E2eNewest<QAbstractItemView>(wizard, "sgSROUTE_LIST");
  if (!grid || !grid->model()) return rows;
  const QAbstractItemModel& model = *grid->model();
  for (int row = 0; row < model.rowCount(); ++row) {
    const QString network = model.index(row, 0).data().toString();
    const QString mask = model.index(row, 1).data().toString();
    // Rows whose network and mask are both empty are skipped. The others read "network/mask".
    if (!network.isEmpty() || !mask.isEmpty()) rows.push_back((network + "/" + mask).toStdString());
  }
  return rows;
}

std::string E2ePcDhcpClientLog(const NetLab& lab) { return lab.WorkDirectory() + "/udhcpc.log"; }

std::string E2eStartPcDhcpClient(NetLab& lab) {
  const std::string state = lab.WorkDirectory() + "/netcfg";
  // The PC namespace's own folder, where the wizard's network layer looks for the client.
  const std::string folder =
      platform::netcfg::NamespaceStateDirectory(state, lab.PcNamespaceFile());
  EXPECT_FALSE(folder.empty()) << "the PC namespace has no identity";
  std::filesystem::create_directories(folder);
  const std::string resolver = lab.WorkDirectory() + "/resolv.conf";
  ::setenv("ROUTELYNX_NETCFG_STATE", state.c_str(), 1);
  ::setenv("ROUTELYNX_NETCFG_RESOLVER", resolver.c_str(), 1);
  lab.StartInPc(
      {"busybox", "udhcpc", "-f", "-i", "pc0", "-p", folder + "/udhcpc-pc0.pid", "-s",
       std::string(build_paths::kProgramDir) + "/netcfg-dhcp-event", "-t", "10", "-T", "1"},
      {"ROUTELYNX_NETCFG_STATE=" + state, "ROUTELYNX_NETCFG_RESOLVER=" + resolver},
      E2ePcDhcpClientLog(lab));
  // The client counts as started only when its lease file holds an address in 192.168.1. within 20
  // s. The folder is returned even when that wait fails.
  EXPECT_TRUE(
      netlab::WaitForFileText(folder + "/pc0.lease", "192.168.1.", std::chrono::seconds(20)))
      << "pc0 took no lease\n"
      << netlab::ReadWholeFile(E2ePcDhcpClientLog(lab));
  return folder;
}
