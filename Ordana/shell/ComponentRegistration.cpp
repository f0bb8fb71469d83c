#include "ComponentRegistration.h"

#include <QFileInfo>

#include "PcUtilities.h"

void RegisterComponentServers(const QString& programDir, const std::function<void(int ms)>& wait,
                              const std::function<void(const std::string&)>& writeLog) {
  const QString dir = programDir.endsWith('/') ? programDir : programDir + '/';
  // The registration tool ships beside the program; a system-wide one serves otherwise.
  const QString tool = QFileInfo(dir + "regsvr32").isExecutable() ? dir + "regsvr32" : QString("regsvr32");
  bool first = true;
  for (const char* server : {"Pelix.so", "Kestrum.so"}) {
    if (!first) wait(50);
    first = false;
    const std::string path = (dir + server).toStdString();
    if (RunAndWait(std::vector<std::string>{tool.toStdString(), "/s", path}) != 0)
      writeLog("regsvr32 could not be started for " + path);
  }
}
