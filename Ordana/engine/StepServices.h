#pragma once
// Everything a step object reaches outside itself. The main program wires it
// to the real main window, scenario, log and wizard state; tests wire fakes.

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

class IMainView;
class IScenarioReader;
class StepFactory;

struct StepServices {
  IMainView* view = nullptr;
  IScenarioReader* scenario = nullptr;
  StepFactory* factory = nullptr;

  // Appends an entry to LOG.TXT.
  std::function<void(const std::string&)> writeLog = [](const std::string&) {};
  // A plain wait that does not pump messages.
  std::function<void(int ms)> sleepNoPump = [](int) {};
  // Whether the wizard runs in service mode.
  std::function<bool()> serviceMode = [] { return false; };
  // Value of a "[KEY]" placeholder of the step title (subTitle false) or the sub-title.
  std::function<QString(const QString& key, bool subTitle)> titleValue =
      [](const QString&, bool) { return QString(); };
  // The second official name of the current device's model; nullopt when no device is current.
  std::function<std::optional<QString>()> deviceOfficialName2 = [] { return std::optional<QString>(); };
  // Run by every step action as it starts: detaches the console session's step
  // events and clears the wizard state's CancelRequested.
  std::function<void()> actionStarting = [] {};
  // Sets the wizard state's EndRequested.
  std::function<void()> requestEnd = [] {};

  // Once set, RunStep does nothing; read by waits and the background thread.
  std::atomic<bool> exitFlag{false};
  // The last "Step:  " text written to the log.
  std::string lastLoggedStep;
};
