#pragma once
// Registration of the wizard's component servers at every start.

#include <QString>
#include <functional>
#include <string>

// Runs "regsvr32 /s" for Pelix.so and then Kestrum.so of the program folder,
// with a short wait between the two. The results are only logged (a failure with
// the tool's exit code): a server that did not register shows when its objects
// cannot be created. A tool that others could change is not run at all.
void RegisterComponentServers(const QString& programDir, const std::function<void(int ms)>& wait,
                              const std::function<void(const std::string&)>& writeLog);
