/*
 * Registers the two component servers by running the registration tool with "/s" on each of them.
 * It can run directly, with the caller's wait and log callbacks, or on a worker thread. On the
 * worker, log lines are gathered into a vector that the future returns. Finish takes that vector
 * once and passes its lines to the caller's log in order. The destructor waits for the worker to
 * end.
 */
#include "Ordana/shell/ComponentRegistration.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <thread>

#include "Ordana/engine/PcUtilities.h"
#include "Platform/com/ComRuntime.h"

void RegisterComponentServers(const QString& programDir, const std::function<void(int ms)>& wait,
                              const std::function<void(const std::string&)>& writeLog) {
  // A trailing slash is added so that "dir + server" and "dir + regsvr32" form paths whether or
  // not the folder ends in one.
  const QString dir = programDir.endsWith('/') ? programDir : programDir + '/';
  // The registration tool ships beside the program; a system-wide one serves otherwise.
  const QString tool = QFileInfo(dir + "regsvr32").isExecutable()
                           ? dir + "regsvr32"
                           : QStandardPaths::findExecutable("regsvr32");
  // The tool runs as the wizard does (root): only one that nobody else can change.
  std::string distrust;
  if (!platform::com::IsTrustedServerFile(tool.toStdString(), &distrust)) {
    writeLog("regsvr32 \"" + tool.toStdString() +
             "\" is not run: " + (tool.isEmpty() ? "not found" : distrust));
    return;
  }
  bool first = true;
  for (const char* server : {"Pelix.so", "Kestrum.so"}) {
    // The wait falls only between the two runs, never before the first one.
    if (!first) wait(50);
    first = false;
    const std::string path = (dir + server).toStdString();
    const int code = RunForExitCode(std::vector<std::string>{tool.toStdString(), "/s", path});
    // A negative code means the tool did not start; any other nonzero code is logged with its
    // value; zero logs nothing.
    if (code < 0)
      writeLog("regsvr32 could not be started for " + path);
    else if (code != 0)
      writeLog("regsvr32 failed for " + path + " with code " + std::to_string(code));
  }
}

ComponentRegistrationRun::ComponentRegistrationRun(const QString& programDir)
    : run_(std::async(std::launch::async, [programDir] {
        std::vector<std::string> log;
        RegisterComponentServers(
            programDir,
            [](int ms) {
              // The wizard's sleep waits in whole slices of 100 ms.
              constexpr int kSlice = 100;
              // Rounds up to whole slices, at least one: 50 ms gives (50 + 99) / 100 = 1 slice, so
              // 100 ms, and 0 ms also gives 100 ms.
              const int slices = std::max(1, (ms + kSlice - 1) / kSlice);
              std::this_thread::sleep_for(std::chrono::milliseconds(slices * kSlice));
            },
            [&log](const std::string& line) { log.push_back(line); });
        return log;
      })) {}

ComponentRegistrationRun::~ComponentRegistrationRun() {
  if (run_.valid()) run_.wait();
}

void ComponentRegistrationRun::Finish(const std::function<void(const std::string&)>& writeLog) {
  // After the first get the future is no longer valid, so a second call returns at once.
  if (!run_.valid()) return;
  std::vector<std::string> log;
  try {
    log = run_.get();
  } catch (const std::exception& e) {
    log.push_back(std::string("the component servers were not registered: ") + e.what());
  }
  for (const std::string& line : log) writeLog(line);
}
