#include "tests/Ordana/steps/StepRig.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/console/TFTP.h"
#include "Ordana/device/console/TOvTel.h"
#include "Ordana/device/console/TTelnet2.h"
#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/search/TADS4.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLChannel.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/TStepAlgoritm.h"
#include "Ordana/shell/StepServicesWiring.h"
#include "Ordana/engine/DesktopProxy.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "steps_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The forms of a line that changes no setting of the device, as the rig tells them apart on its
// own, whatever the step declared: the session's own lines (an empty line, a pager's next page, a
// menu choice, the session's end and the keep-alive before it); a read (a status, a display, a
// listing, a question "?", a value got, a query, a ping, a survey of the air, the cable or the
// link, the line's data, a state or statistics, the registration's state, an interface shown, the
// idle time or the host name asked, the device's firmware "sys atsh", a NAT set loaded into the
// console to be shown); and the line's own actions a check takes (a dial, a drop), which leave
// every setting as it was.
bool ReadForm(const std::string& line) {
  static const std::regex kSession(R"(\s*(\d+|exit|quit|logout|sys quit|blank command)?\s*)",
                                   std::regex::icase);
  static const std::regex kReadWord(
      R"((^|\s)(status|state|stat|show|disp|display|list|\?|get|query|ping|scan|survey|cable|)"
      R"(link|linedata|regstatus|sigreg|dial|drop)(\s|$))",
      std::regex::icase);
  static const std::regex kReadLine(
      R"(\s*(sys atsh|sys stdio|sys hostname|ip ifconf(ig)? \S+|ip nat server lo(ad)? \d+)\s*)",
      std::regex::icase);
  return std::regex_match(line, kSession) || std::regex_match(line, kReadLine) ||
         std::regex_search(line, kReadWord);
}

bool HoldsOtherSettings(const ChainRecord& record) {
  return std::any_of(record.Acts().begin(), record.Acts().end(), [](const ChainAct& act) {
    return act.kind == ChainAct::Kind::Written && act.what == ChainWrite::Settings;
  });
}

constexpr int32_t kDeadEnd = 1;  // a step of type progress: nothing is built, the chain stops
constexpr int kHandlerBoundMs = 10000;

}  // namespace

bool RecordingWaits::Wait(int milliseconds) {
  asked.push_back(milliseconds);
  if (scale > 0) QTest::qWait(static_cast<int>(milliseconds * scale));
  return true;
}

// The clock moves on by every wait asked, so a step that waits for minutes by the clock ends
// as soon as it would in the wizard.
QDateTime RecordingWaits::Now() {
  qint64 waited = 0;
  for (int ms : asked) waited += ms;
  return QDateTime::currentDateTime().addMSecs(waited);
}

RigPageHost::RigPageHost(const QString& programDir)
    : programDir_(programDir), window_(new QWidget) {
  window_->resize(640, 480);
  webPanel_ = new QWidget(window_.get());
  webPanel_->setGeometry(141, 170, 473, 245);
  browser_ = new QTextBrowser(webPanel_);
  textPanel_ = new QWidget(window_.get());
  textPanel_->setGeometry(141, 173, 473, 237);
  textView_ = new QTextEdit(textPanel_);
  logo_ = new QLabel(window_.get());
  // The node grid of the progress panel: two columns, kept hidden as the search leaves it.
  nodeGrid_ = new QTableWidget(1, 2, window_.get());
  nodeGrid_->setGeometry(166, 180, 440, 229);
  nodeGrid_->hide();
}

RigPageHost::~RigPageHost() = default;

void RigPageHost::CreatePagePanels(QWidget*& outer, QWidget*& inner) {
  outer = new QWidget(window_.get());
  outer->setGeometry(140, 162, 475, 261);
  inner = new QWidget(outer);
  inner->setGeometry(1, 1, 473, 259);
}

void RigPageHost::RunLater(std::function<void()> work) {
  QTimer::singleShot(0, window_.get(), [this, work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      errors.push_back(e.what());
    }
  });
}

StepRig::StepRig() {
  App();
  programDir_ = dir_.path() + "/program/";
  QDir().mkpath(programDir_);
  registry_ = std::make_unique<platform::win::Registry>((dir_.path() + "/registry").toStdString());
  setup_ = std::make_unique<TSetup>("SETUP.INI", programDir_.toStdString(),
                                    dir_.path().toStdString(), registry_.get());
  pages_ = std::make_unique<RigPageHost>(programDir_);
  ConnectStepServices(services_, *setup_);
  services_.registry = registry_.get();
  services_.waits = &waits_;
  services_.view = &view_;
  services_.pages = pages_.get();
  services_.scenario = &scenario_;
  services_.messages = &messages_;
  services_.writeLog = [this](const std::string& line) { log_.push_back(line); };
  services_.runProgram = [](const std::vector<std::string>&) { return -1; };
  services_.openUrl = [](const QString&) { return false; };
  // No dialog and no call on the PC: a test that reaches one answers it itself.
  services_.pickers = StepPickers();
  services_.pc = PcCalls();
  // Nor the PC's desktop: a test that reaches its proxy settings puts its own call in place.
  InstallDirectInternet([](bool, std::vector<platform::desktop::AccountProxies>&) -> bool {
    throw std::logic_error("the desktop's proxy settings are not set up");
  });
  LastDesktopProxy() = {};
  factory_ = std::make_unique<StepFactory>(services_);
  factory_->RegisterLinkedFamilies();
  scenario_.Add(0, "StepZero", 6);
  scenario_.Add(kDeadEnd, "DeadEnd", 6);
}

namespace {

// The parts rigs have pointed globals at: a later rig takes such a global over, but leaves one a
// test set itself.
std::set<const void*>& BridgedParts() {
  static std::set<const void*> parts;
  return parts;
}

template <class T>
void Bridge(T* wired, T*& part, T*& global) {
  part = wired ? wired : global;
  if (!wired || global == wired) return;
  if (global && !BridgedParts().count(global)) return;
  BridgedParts().erase(global);
  BridgedParts().insert(wired);
  global = wired;
}

// No global outlives a part the test wired, whoever pointed it there.
template <class T>
void Forget(T* wired, T*& part, T*& global) {
  part = nullptr;
  if (!wired) return;
  BridgedParts().erase(wired);
  if (global == wired) global = nullptr;
}

}  // namespace

template <class Each>
void StepRig::ForEachPart(Each each) {
  each(wired_.models, device_.models, XMLDevice);
  each(wired_.providers, device_.providers, XMLProvider);
  each(wired_.channels, device_.channels, XMLChannel);
  each(wired_.sipProviders, device_.sipProviders, XMLProviderSIP);
  each(wired_.commands, device_.commands, ComList);
  each(wired_.wlan, device_.wlan, XmlWlan);
  each(wired_.search, device_.search, ADS4);
  each(wired_.ftp, device_.ftp, FTP);
  each(wired_.kestrum, device_.kestrum, OvTel);
  each(wired_.blocking, device_.blocking, Telnet3R);
  each(wired_.events, device_.events, Telnet2);
}

StepRig::~StepRig() {
  ForEachPart([](auto* wired, auto*& part, auto*& global) { Forget(wired, part, global); });
  InstallDirectInternet({});
  LastDesktopProxy() = {};
}

void StepRig::WireDevices() {
  ForEachPart([](auto* wired, auto*& part, auto*& global) { Bridge(wired, part, global); });
  device_.replyLabels = wired_.replyLabels ? wired_.replyLabels : &::ReplyLabels;
  services_.device = &device_;
}

void StepRig::UseStandIns(const StepFamily& family) {
  for (const StepRow& row : family.rows) factory_->Substitute(row.className, row.create);
}

devsim::ConsoleServer& StepRig::AddDevice(devsim::DeviceProfile profile) {
  devices_.push_back(std::make_unique<devsim::ConsoleServer>(std::move(profile)));
  devices_.back()->Start();
  return *devices_.back();
}

StepRun StepRig::Run(std::string_view typeName, const std::vector<std::string>& outcomes,
                     const std::string& fileName) {
  const auto& table = StepTypeTable();
  std::size_t code = 0;
  while (code < table.size() && table[code].typeName != typeName) ++code;
  if (code == table.size()) throw std::invalid_argument("no step type " + std::string(typeName));
  WireDevices();

  const int32_t id = nextStepId_++;
  FakeStepRecord& record = scenario_.Add(id, std::string(typeName), static_cast<uint16_t>(code));
  record.fileName = fileName;
  for (const std::string& outcome : outcomes)
    record.trans.push_back(FakeScenario::Button(outcome, kDeadEnd));

  StepRun run;
  // What every device had received after its logins, session by session, before the step.
  std::vector<std::map<unsigned, std::size_t>> linesBefore;
  for (const auto& device : devices_) {
    auto& sessions = linesBefore.emplace_back();
    for (unsigned session = 1; session <= device->SessionCount(); ++session)
      sessions[session] = CommandLines(*device, session).size();
  }
  const bool settingsBefore = HoldsOtherSettings(services_.chain);
  const std::size_t waitsBefore = waits_.asked.size();
  TStep* before = factory_->CurrentStep();
  try {
    factory_->RunStep(id);
  } catch (const std::exception& e) {
    run.error = e.what();
  }
  if (factory_->CurrentStep() != before) run.step = factory_->CurrentStep();
  if (auto* action = dynamic_cast<TStepAlgoritm*>(run.step)) {
    if (action->AwaitsOutcome())
      (void)QTest::qWaitFor([action] { return !action->AwaitsOutcome(); }, kHandlerBoundMs);
    run.outcome = action->NamedOutcome();
    run.awaiting = action->AwaitsOutcome();
  }
  QCoreApplication::processEvents();  // work the step left for later
  run.waits.assign(waits_.asked.begin() + static_cast<std::ptrdiff_t>(waitsBefore),
                   waits_.asked.end());
  if (table[code].kind == StepKind::Action)
    CheckTheChainsRecord(typeName, linesBefore, settingsBefore);
  return run;
}

std::string StepRig::LastWords(bool stopped) {
  const ChainWords words = stopped ? ChainLastWords(services_.chain, services_.addedText, true)
                                   : ClosingWords(services_.chain, services_.addedText, false);
  return words.shown.toStdString();
}

void StepRig::CheckTheChainsRecord(std::string_view typeName,
                                   const std::vector<std::map<unsigned, std::size_t>>& linesBefore,
                                   bool settingsBefore) {
  // The rig's own oracle, outside the steps: a line that changes the device enters the chain's
  // record; a step that only read it adds no settings to the record, unless the device hung up on
  // it (what the step went on to send then met no device, and the record may count it).
  std::vector<std::string> changing, read;
  bool hungUp = false;
  for (std::size_t index = 0; index < devices_.size(); ++index) {
    const devsim::ConsoleServer& device = *devices_[index];
    for (unsigned session = 1; session <= device.SessionCount(); ++session) {
      const std::vector<std::string> lines = CommandLines(device, session);
      std::size_t from = 0;
      if (index < linesBefore.size()) {
        const auto before = linesBefore[index].find(session);
        if (before != linesBefore[index].end()) from = before->second;
      }
      for (std::size_t line = from; line < lines.size(); ++line)
        (ReadForm(lines[line]) ? read : changing).push_back(lines[line]);
      if (lines.size() > from && device.Journal().CloseReason(session).starts_with("dropped"))
        hungUp = true;
    }
  }
  const auto listed = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
  };
  if (!changing.empty() && services_.chain.Empty() && !services_.chain.SetBack())
    ADD_FAILURE() << "step " << typeName
                  << " sent lines that change the device, but the chain's record is empty:"
                  << listed(changing);
  if (changing.empty() && !read.empty() && !settingsBefore && !hungUp &&
      HoldsOtherSettings(services_.chain))
    ADD_FAILURE() << "step " << typeName
                  << " only read the device, but the chain's record took settings as written:"
                  << listed(read);
}

std::vector<std::string> ConsoleLines(const devsim::ConsoleServer& device, unsigned session) {
  return SplitConsoleLines(device.Journal().Received(session));
}

std::vector<std::string> CommandLines(const devsim::ConsoleServer& device, unsigned session) {
  return SplitConsoleLines(device.Journal().ReceivedAfterLogin(session));
}

std::vector<std::string> SplitConsoleLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
    // CR LF and CR NUL end one line, as the console reads them.
    if (c == '\r' && i + 1 < bytes.size() && (bytes[i + 1] == '\n' || bytes[i + 1] == '\0')) ++i;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
