#include "Ordana/shell/ComponentRegistration.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "Ordana/engine/PcUtilities.h"
#include "Platform/com/ComRuntime.h"

void RegisterComponentServers(const QString& programDir, const std::function<void(int ms)>& wait,
                              const std::function<void(const std::string&)>& writeLog) {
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
    if (!first) wait(50);
    first = false;
    const std::string path = (dir + server).toStdString();
    const int code = RunForExitCode(std::vector<std::string>{tool.toStdString(), "/s", path});
    if (code < 0)
      writeLog("regsvr32 could not be started for " + path);
    else if (code != 0)
      writeLog("regsvr32 failed for " + path + " with code " + std::to_string(code));
  }
}
