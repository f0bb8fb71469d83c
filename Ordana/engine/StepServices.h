#pragma once
// Everything a step object reaches outside itself: the wizard state and the services it uses,
// never a global or the main window's class. The main program wires it to the real main
// window, scenario, log and wizard state; tests wire doubles. The device sessions and the
// Pelix clients join here as their layers land.

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/FamilyStores.h"

struct DeviceContext;
class IMainView;
class QObject;
class QWidget;
class IMessageBox;
class IPageHost;
class IScenarioReader;
class StepFactory;
class TSetup;
namespace platform::win {
class Registry;
}

// The waits a step asks for and the clock it reads. The wizard waits for real; tests answer
// at once or scaled down, and record what was asked.
class IStepWaits {
 public:
  virtual ~IStepWaits() = default;
  // A wait that keeps the window responsive; false when the user cancelled it (CancellableSleep)
  // or asked to end the wizard meanwhile.
  virtual bool Wait(int milliseconds) = 0;
  // A plain wait that pumps no messages.
  virtual void SleepNoPump(int milliseconds) = 0;
  virtual QDateTime Now() = 0;
};

// Waits that end at once: the default until the program or a test wires others.
IStepWaits& InstantWaits();
// The wizard's own: CancellableSleep, and the clock of WaitServices.
IStepWaits& WizardWaits();

// A service the wiring has not set: calling it fails loudly, naming it, so a step never silently
// gets nothing.
template <class Signature>
struct Unwired;
template <class R, class... Args>
struct Unwired<R(Args...)> {
  const char* name;
  R operator()(Args...) const { throw std::logic_error(std::string(name) + " is not set up"); }
};

// The dialogs that ask the user for a file or a folder: the chosen path, or an empty text when
// the user cancelled. The wizard's own are Qt's dialogs; tests answer for the user.
struct StepPickers {
  using SaveFile = QString(QWidget* parent, const QString& title, const QString& proposed);
  using Folder = QString(QWidget* parent, const QString& start);
  std::function<SaveFile> saveFile = Unwired<SaveFile>{"the save dialog"};
  std::function<Folder> folder = Unwired<Folder>{"the folder dialog"};
};

// What a step asks of the PC itself. The wizard's own act on the PC's network; tests stand in,
// or hand the real ones to a step inside a network namespace.
struct PcCalls {
  // Releases and renews the DHCP lease of the PC adapter with that interface identifier; false
  // when there is none.
  using RenewLease = bool(const std::string& adapterId);
  // Whether the Internet answers from the PC by name (name resolution, then pings).
  using InternetByName = bool();
  // Whether the Internet answers from the PC by address (pings to public addresses).
  using InternetByAddress = bool();
  // Whether one address answers a ping from the PC.
  using PingAddress = bool(const std::string& address);
  // The PC's own address on its way to a device at that address; empty when there is none.
  using AddressToward = std::string(const std::string& deviceAddress);
  std::function<RenewLease> renewLease = Unwired<RenewLease>{"the PC's lease renewal"};
  std::function<AddressToward> addressToward =
      Unwired<AddressToward>{"the PC's address toward the device"};
  std::function<InternetByName> internetByName =
      Unwired<InternetByName>{"the Internet check from the PC"};
  std::function<InternetByAddress> internetByAddress =
      Unwired<InternetByAddress>{"the Internet check by address from the PC"};
  std::function<PingAddress> pingAddress = Unwired<PingAddress>{"the ping from the PC"};
  // Adds a static route of the PC, network/prefixLength via gateway with the metric, where it
  // lasts; a route the PC has to that network stays. Empty unless it failed, else why.
  using AddRoute = std::string(const std::string& network, int prefixLength,
                               const std::string& gateway, int metric);
  std::function<AddRoute> addRoute = Unwired<AddRoute>{"the PC's route service"};
};

// Where a device answers. Plain values of the wizard's by default; tests on loopback point them
// at their simulated devices.
struct DeviceAddresses {
  // Where a device reset to its factory settings answers.
  std::string factory = "192.168.1.1";
  // The host[:port] a device's web side is reached on, from its address.
  std::function<std::string(const std::string& address)> web = [](const std::string& address) {
    return address;
  };
};

// What a stopped action left on the device.
enum class DeviceLeft {
  // The action had written nothing.
  Unchanged,
  // What it sent before the stop was written, the rest not.
  PartWritten,
  // The set-up under way was finished before the stop.
  SetupFinished,
};

// Writes to the device under way (TStepAlgoritm::DeviceWrite). A stop asked meanwhile waits for
// the last of them to end, so the device is left whole.
struct DeviceWrites {
  // Writes open now, how many of them are a whole set-up rather than one batch of lines, how many
  // a firmware image going to the device, and how many a reset or mode switch with the restart
  // that follows it.
  int open = 0, setups = 0, firmware = 0, restarts = 0;
  // The running action has begun writing; cleared once it names its outcome.
  bool begun = false;
  // The stop that waits for the writes' end, and what the device is then left with.
  std::function<void(DeviceLeft)> pending;
  DeviceLeft pendingLeft = DeviceLeft::PartWritten;
};

struct StepServices {
  IMainView* view = nullptr;
  IScenarioReader* scenario = nullptr;
  StepFactory* factory = nullptr;
  // The wizard state.
  TSetup* setup = nullptr;
  // Where pages build their controls and run their deferred transitions (the main window).
  IPageHost* pages = nullptr;
  IStepWaits* waits = &InstantWaits();
  StepPickers pickers;
  PcCalls pc;
  DeviceAddresses addresses;
  IMessageBox* messages = nullptr;
  platform::win::Registry* registry = nullptr;
  // The device layer's stores and console sessions (Ordana/device/DeviceContext.h); steps reach
  // them through TStep::Devices().
  DeviceContext* device = nullptr;
  // Each step family's own stores, made by its store maker when the program is built
  // (MakeFamilyStores); steps reach them through TStep::FamilyStoresOf<...>().
  FamilyStoreSet familyStores;

  // Appends an entry to LOG.TXT.
  std::function<void(const std::string&)> writeLog = [](const std::string&) {};
  // Starts a program with an argument vector and waits for its end: 0 when it ran, -1 when it
  // could not be started.
  std::function<int(const std::vector<std::string>& argv)> runProgram =
      [](const std::vector<std::string>&) { return -1; };
  // The same with input as the program's standard input; stop is asked while it runs and ends
  // it: 0 when it ran to its end, -1 when it could not be started, -2 when it was stopped or
  // ended otherwise.
  std::function<int(const std::vector<std::string>& argv, const std::string& input,
                    const std::function<bool()>& stop)>
      runProgramWithInput = [](const std::vector<std::string>&, const std::string&,
                               const std::function<bool()>&) { return -1; };
  // Opens an http or https address in the user's browser, or "mailto:" and one mail address in
  // the user's mail program (ShellStart's check); false for any other or on failure.
  std::function<bool(const QString& url)> openUrl = [](const QString&) { return false; };
  // Sets a control's caption from the language text named like the control.
  std::function<void(QObject& control)> translateControl = [](QObject&) {};
  // A language text by its key.
  std::function<QString(const QString& key)> languageText = [](const QString&) {
    return QString();
  };
  // A text of the wizard's own beyond the scenario's keys (AddedTexts.h): the scenario's text
  // when it has one, else the built-in one; never the missing-text message.
  std::function<QString(const AddedText& text)> addedText = [](const AddedText& text) {
    return BuiltInText(text);
  };
  // Value of a "[KEY]" placeholder of the step title (subTitle false) or the sub-title.
  std::function<QString(const QString& key, bool subTitle)> titleValue = [](const QString&, bool) {
    return QString();
  };
  // The second official name of the current device's model; nullopt when no device is current.
  std::function<std::optional<QString>()> deviceOfficialName2 = [] {
    return std::optional<QString>();
  };
  // Run by every step action as it starts: detaches the console session's step
  // events and clears the wizard state's CancelRequested.
  std::function<void()> actionStarting = [] {};
  // Sets the wizard state's EndRequested.
  std::function<void()> requestEnd = [] {};
  // Sets the wizard state's CancelRequested: the running action ends at its next wait or check.
  std::function<void()> requestCancel = [] {};
  // Returns once no question whether to stop waits for the user's answer (answered, or the wizard
  // ends): a write that ended while the question stands lets no step run before the answer.
  std::function<void()> awaitStopAnswer = [] {};

  // Once set, RunStep does nothing; read by waits and the background thread.
  std::atomic<bool> exitFlag{false};
  // A stop the user asked has come: RunStep runs no further step until the way back clears it.
  bool chainStopped = false;
  DeviceWrites writes;
  // What the chain running now did to the device (ChainRecord.h).
  ChainRecord chain;
  // Step actions whose Execute() is under way (nested chains count each).
  int actionsRunning = 0;
  // The last "Step:  " text written to the log.
  std::string lastLoggedStep;
};
