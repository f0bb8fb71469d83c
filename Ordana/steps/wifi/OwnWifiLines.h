#pragma once
// What the own Wi-Fi set-up (TSAWLANsetup) builds: its console lines with the model's way of
// switching 802.11n, and the settings text file left for the user.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "Ordana/steps/base/ConsoleStep.h"

struct ModelDialect;
class TSetup;

namespace ownwifi {

// The security mode's lines, each stopping the list where it fails, with 802.11n switched as the
// model does it: a mode line before them, or the radio after them (five seconds after the last).
std::vector<consolelines::Line> SetupLines(const ModelDialect& dialect, bool modeN,
                                           const std::vector<std::string>& lines, int timeOutMs);

// The settings text file for the state's summary: CR LF line ends.
std::string SettingsFileText(const TSetup& state,
                             const std::function<QString(const QString&)>& text);

}  // namespace ownwifi
