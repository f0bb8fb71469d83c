#pragma once
// Runs one step by its type name through the step factory, with the step services wired to
// doubles: a page host over a plain offscreen window, a recording main view, waits that are
// recorded and end at once (or scaled down), the wizard state and registry in a private folder,
// and devsim devices in-process on 127.0.0.1 ephemeral ports. A family's test is then one
// parametrised test over its dialect profiles:
//
//     StepRig rig;
//     devsim::ConsoleServer& device = rig.AddDevice(profile);
//     rig.UseStandIns(family);                     // only for classes not built yet
//     StepRun run = rig.Run("global_sa_check_device_model", {"Next", "DeviceNotResponse"});
//     EXPECT_EQ(run.outcome, "Next");
//     EXPECT_EQ(run.waits, std::vector<int>{500});
//     EXPECT_EQ(ConsoleLines(device, 1), (std::vector<std::string>{"admin", "6381", "sys atsh"}));

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/devsim/ConsoleServer.h"
#include "tests/Ordana/engine/FakeStepWorld.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/StepFactory.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/shell/IPageHost.h"
#include "Platform/win/Registry.h"

class QWidget;

// What one run of a step did.
struct StepRun {
  TStep* step = nullptr;               // the step object; nullptr when its Execute() failed
  std::optional<std::string> outcome;  // the outcome an action named
  bool awaiting = false;   // an action still waited for its handler when the rig gave up
  std::vector<int> waits;  // the waits the step asked for, in milliseconds, in order
  std::string error;       // an error that reached the entry point
};

// Waits that are recorded, then end at once or after the asked time times the scale, with the
// events pumped (devices answer meanwhile). Now() runs ahead by the time of every wait asked.
class RecordingWaits : public IStepWaits {
 public:
  double scale = 0;
  std::vector<int> asked;
  bool Wait(int milliseconds) override;
  void SleepNoPump(int) override {}
  QDateTime Now() override;
};

// Waits that raise a flag as the step asks for its n-th wait (the user clicking cancel or Exit
// meanwhile), then wait as the inner waits do and end early, as the wizard's do, once the
// wizard state says cancel or end.
class StopAtWait : public IStepWaits {
 public:
  StopAtWait(IStepWaits& inner, const TSetup& state, int at, std::function<void()> stop)
      : inner_(inner), state_(state), at_(at), stop_(std::move(stop)) {}
  bool Wait(int milliseconds) override {
    if (++count_ == at_) stop_();
    const bool whole = inner_.Wait(milliseconds);
    return whole && !state_.CancelRequested && !state_.EndRequested;
  }
  void SleepNoPump(int milliseconds) override { inner_.SleepNoPump(milliseconds); }
  QDateTime Now() override { return inner_.Now(); }

 private:
  IStepWaits& inner_;
  const TSetup& state_;
  int at_;
  std::function<void()> stop_;
  int count_ = 0;
};

// Waits that raise the user's cancel as the step asks for a wait of the given length (one of its
// own fixed waits, among the short ones its session asks meanwhile), then end as the wizard's do.
class CancelAtWaitOf : public IStepWaits {
 public:
  CancelAtWaitOf(IStepWaits& inner, TSetup& state, int milliseconds)
      : inner_(inner), state_(state), at_(milliseconds) {}
  bool Wait(int milliseconds) override {
    if (milliseconds == at_) state_.CancelRequested = true;
    inner_.Wait(milliseconds);
    return !state_.CancelRequested;
  }
  void SleepNoPump(int milliseconds) override { inner_.SleepNoPump(milliseconds); }
  QDateTime Now() override { return inner_.Now(); }

 private:
  IStepWaits& inner_;
  TSetup& state_;
  int at_;
};

// What ends a running step from outside: the user's cancel, the wizard asked to end, or the
// program's exit flag alone (a window closed another way).
enum class StopKind { Cancel, End, Exit };
inline const char* StopName(StopKind kind) {
  return kind == StopKind::Cancel ? "Cancel" : kind == StopKind::End ? "End" : "Exit";
}
inline void RaiseStop(TSetup& state, StepServices& services, StopKind kind) {
  switch (kind) {
    case StopKind::Cancel:
      state.CancelRequested = true;
      break;
    case StopKind::End:
      state.EndRequested = true;
      break;
    case StopKind::Exit:
      services.exitFlag = true;
      break;
  }
}

// A window with the places of the HTML and text pages; work run later goes through the event
// loop and its errors are kept.
class RigPageHost : public IPageHost {
 public:
  explicit RigPageHost(const QString& programDir);
  ~RigPageHost() override;
  QWidget& HostWindow() override { return *window_; }
  const QString& ProgramDir() const override { return programDir_; }
  void CreatePagePanels(QWidget*& outer, QWidget*& inner) override;
  NotePanels& Notes() override { return notes_; }
  QTextBrowser* Browser() const override { return browser_; }
  QWidget* WebPanel() const override { return webPanel_; }
  QWidget* TextPanel() const override { return textPanel_; }
  QTextEdit* TextView() const override { return textView_; }
  QLabel* ProviderLogo() const override { return logo_; }
  QTableWidget* NodeGridWidget() const override { return nodeGrid_; }
  void RegisterTemporaryFile(const QString&) override {}
  void RunLater(std::function<void()> work) override;

  std::vector<std::string> errors;

 private:
  QString programDir_;
  std::unique_ptr<QWidget> window_;
  QWidget* webPanel_;
  QTextBrowser* browser_;
  QWidget* textPanel_;
  QTextEdit* textView_;
  QLabel* logo_;
  QTableWidget* nodeGrid_;
  NotePanels notes_;
};

class StepRig {
 public:
  StepRig();
  ~StepRig();

  // The program folder (ends with "/"), where a page finds its files.
  const QString& ProgramDir() const { return programDir_; }
  TSetup& Setup() { return *setup_; }
  StepServices& Services() { return services_; }
  // The factory, with the device layer as the test has wired it so far.
  StepFactory& Factory() {
    WireDevices();
    return *factory_;
  }
  FakeMainView& View() { return view_; }
  // The scenario Run adds its steps to; a chain of steps can be laid out here by hand.
  FakeScenario& Scenario() { return scenario_; }
  RigPageHost& Pages() { return *pages_; }
  RecordingWaits& Waits() { return waits_; }
  // The device layer the steps reach: a test wires the parts its steps use
  // (rig.Devices().models = &database;). Until every step and page reads the context, Run and
  // Factory() fill a part left null from the program's globals, and point a global left null
  // at the part the test wired, for the rig's life (the shell's forms read the globals).
  DeviceContext& Devices() { return wired_; }
  const std::vector<std::string>& Log() const { return log_; }
  // What a stop would say now (stopped), or the window's close on a page, of the chain's record.
  std::string LastWords(bool stopped);
  const std::vector<QString>& Messages() const { return messages_.shown; }
  // The message box: the questions asked and the answer they get.
  RecordingMessageBox& MessageBox() { return messages_; }

  // Stand-ins for classes a family has not built yet (or doubles of built ones), by class name.
  void UseStandIns(const StepFamily& family);
  // Starts a device of the profile on 127.0.0.1 and a free port.
  devsim::ConsoleServer& AddDevice(devsim::DeviceProfile profile);
  devsim::ConsoleServer& Device(std::size_t index) { return *devices_.at(index); }

  // Runs a step of the type named typeName. Its transitions are the outcome names given (each
  // leads to a dead end, so the chain stops there); fileName is its page file. An action that
  // leaves its outcome to a handler is given the events until it names one (at most ten
  // seconds, so a silent device fails the test instead of hanging it).
  StepRun Run(std::string_view typeName, const std::vector<std::string>& outcomes = {},
              const std::string& fileName = {});

 private:
  QTemporaryDir dir_;
  QString programDir_;
  std::unique_ptr<platform::win::Registry> registry_;
  std::unique_ptr<TSetup> setup_;
  FakeScenario scenario_;
  FakeMainView view_;
  RecordingMessageBox messages_;
  RecordingWaits waits_;
  std::unique_ptr<RigPageHost> pages_;
  StepServices services_;
  // The parts the test wired, and what the steps see (those and the globals' for the rest).
  DeviceContext wired_;
  DeviceContext device_;
  std::unique_ptr<StepFactory> factory_;
  std::vector<std::string> log_;
  std::vector<std::unique_ptr<devsim::ConsoleServer>> devices_;
  int32_t nextStepId_ = 100;

  void WireDevices();
  // Fails the test where the action run sent lines that change a device while the chain's
  // record stays empty, or only read and yet the record took settings as written.
  void CheckTheChainsRecord(std::string_view typeName,
                            const std::vector<std::map<unsigned, std::size_t>>& linesBefore,
                            bool settingsBefore);
  // Runs each(wired part, part the steps see, global) for every pointer part of the context.
  template <class Each>
  void ForEachPart(Each each);
};

// The lines the device received in one session (1 for the first connection), split at line ends.
std::vector<std::string> ConsoleLines(const devsim::ConsoleServer& device, unsigned session);
// The same after the session's login (none while the device has taken no login).
std::vector<std::string> CommandLines(const devsim::ConsoleServer& device, unsigned session);
// Bytes a console received, split at line ends (CR LF and CR NUL end one line).
std::vector<std::string> SplitConsoleLines(const std::string& bytes);
