#include "Ordana/steps/wifi/TSAWLANsetup.h"

#include <optional>
#include <stdexcept>

#include "Ordana/device/report/StatReport.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/device/store/ModelGroup.h"
#include "Ordana/device/DeviceContext.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/TXMLDevice.h"
#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/device/store/WlanSettingsFile.h"
#include "Ordana/steps/shared/WifiKeys.h"
#include "Ordana/steps/shared/WifiSummary.h"
#include "Ordana/steps/wifi/OwnWifiLines.h"

namespace {

constexpr int kCommandMs = 60000;
const char* const kKeys[] = {"WPA2", "WPA", "WEP", "OPEN", "OFF"};
const int kGauge[] = {60, 60, 60, 30, 20};

}  // namespace

std::string TSAWLANsetup::CommandKey(int mode) {
  return mode >= 0 && mode < 5 ? kKeys[mode] : std::string();
}

StepResult TSAWLANsetup::Work() {
  TSetup& state = *Services().setup;
  state.WlanFileWritten.clear();
  const TDev& device = Device();
  const ModelDialect& dialect = ModelDialectOf(device.Model);
  TComList& commands = Devices().Commands();
  const int mode = state.WlanSecurity;
  const std::string key = CommandKey(mode);
  if (key.empty())
    throw std::runtime_error("Wi-Fi security mode " + std::to_string(mode) + " is unknown");
  // Built before the session opens: a value the console cannot take, a key the lines do not take
  // as typed among them, stops the step with nothing sent.
  const std::optional<std::vector<std::string>> built = BuiltLines(
      [&] {
        std::vector<std::string> wlan = commands.AddCommands("WLAN", key);
        wifikeys::CheckKey(wifikeys::KindOfOwnMode(mode), state.WlanKey,
                           wifikeys::OwnKeyLines(Lookup()));
        return wlan;
      },
      "The Wi-Fi settings");
  if (!built) return RefusedBeforeWrite(FailureOutcome(), "Nothing was written to the device");
  const std::vector<std::string>& lines = *built;
  if (lines.empty()) {
    Log("No command WLAN/" + key + " for " + device.Model + ": nothing to send");
    return StepResult::Outcome(
        AddedOutcome("DeviceNotSupported", FailureOutcome(), "the model has no command for it"));
  }

  ExitCommand = ConsoleStep::ExitCommand();
  IStepWaits& waits = *Services().waits;
  {
    KestrumConsole console = OpenConsole({.attempts = 2,
                                          .retries = 1,
                                          .webLogout = true,
                                          .exitCommand = ExitCommand,
                                          .progress = PumpConsoleEvents});
    if (!console) return StepResult::Outcome("DeviceNotResponse");
    if (dialect.wlanModeNBySetwmode) waits.Wait(5000);
    SetGaugeMax(kGauge[mode]);
    const std::vector<Line> sending =
        ownwifi::SetupLines(dialect, state.WlanModeN, lines, kCommandMs);
    // A line the device leaves unanswered (it hung up, say) stops the step: nothing is kept and
    // no summary claims a network the device may not have.
    if (const SentLines sent = SendLines(console, sending, {.onCancel = OnCancel::Finish}); !sent)
      return LoggedOutcome("DeviceNotResponse", "No answer to \"" + sent.failedLine +
                                                    "\": the Wi-Fi settings are not kept");
    if (!device.Device.WLAN_SCAN) GrowGauge(35);
    if (dialect.wlanModeNBySetwmode) waits.Wait(15000);
  }
  if (dialect.wlanModeNBySetwmode) waits.Wait(10000);
  Finish(mode);
  return StepResult::None();
}

void TSAWLANsetup::Finish(int mode) {
  TSetup& state = *Services().setup;
  const TDev& device = *state.CurrentDevice;
  state.WlanStatusOpen = false;
  try {
    Devices().Wlan().Save();
  } catch (const std::exception& e) {
    // The device has its settings; only the offer of them on the next run is lost.
    Log(std::string("Wi-Fi settings not kept: ") + e.what());
  }
  if (!SalvantoModel()) PostUsageReport(StatReport::kWlan);
  if (mode == 4) {
    NameOutcome("Off");
    return;
  }
  FillSummary(mode);
  if (!device.Device.WLAN_SCAN) Services().waits->Wait(35000);
  // Before the outcome, so that the result page its chain shows can say whether it was written.
  WriteSettingsFile();
  NameOutcome("Next");
}

void TSAWLANsetup::FillSummary(int mode) {
  TSetup& state = *Services().setup;
  const auto security = wifisummary::SecurityOfOwnMode(mode);
  if (!security) return;
  wifisummary::FillSummary(Services(), *security, state.WlanSsid, state.WlanKey);
  if (mode == 3) state.WlanStatusOpen = true;
}

std::string TSAWLANsetup::SettingsFileText(const TSetup& state,
                                           const std::function<QString(const QString&)>& text) {
  return ownwifi::SettingsFileText(state, text);
}

// A file the user may do without: a failure is logged and said on the result page.
void TSAWLANsetup::WriteSettingsFile() {
  TSetup& state = *Services().setup;
  wifisummary::WriteSettingsFile(state, SettingsFileText(state, Services().languageText),
                                 Services().writeLog);
}
