/*
 * Prepares the R-720W's Wi-Fi state. Values loaded from WLAN.xml end the step at once. Otherwise
 * the channel defaults to 6, a console opens through the 720 line's log-in with a web logout, and
 * Survey reads the neighbouring networks into the wizard state. If the radio is off, Survey
 * switches it on around the read and sets the channel from BestWlanChannel. A restart of the
 * bridge that goes unanswered is followed by a new log-in, and a router that cannot be reached
 * again ends the step with "DeviceNotResponse".
 */
#include "Ordana/steps/line720/T720_SA_WLAN_INIT.h"

#include "Ordana/device/store/TXML_WLAN.h"
#include "Ordana/engine/AddedTexts.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/line720/Line720Console.h"
#include "Ordana/steps/shared/WifiSurvey.h"

namespace {

constexpr int kLineMs = 30000;
constexpr int kReloadBridgeMs = 60000;
constexpr int kAfterReloadMs = 5000;
constexpr int kDefaultChannel = 6;
constexpr const char* kSurvey = "wlan survey";
constexpr const char* kRadioOff = "Now: wlan off";
// The header of the survey table.
constexpr const char* kSurveyHeader = "Signal";

}  // namespace

StepResult T720_SA_WLAN_INIT::Work() {
  TSetup& state = *Services().setup;
  // A successful load means values from an earlier run are in place, and the router is not asked.
  if (Devices().Wlan().Load()) return StepResult::Outcome("Next");
  // Channel 6 stands if no survey sets one, as when the log-in fails below.
  state.WlanChannelNo = kDefaultChannel;
  std::optional<KestrumConsole> console =
      line720::LogInWithWebLogout<KestrumConsole>(line720::WlanPolicy(ExitCommand()), Opener());
  if (!*console) return StepResult::Outcome("DeviceNotResponse");
  if (!Survey(console))
    return LoggedOutcome("DeviceNotResponse", "The router stopped answering during the survey");
  return StepResult::Outcome("Next");
}

std::function<KestrumConsole(const ConnectPolicy&)> T720_SA_WLAN_INIT::Opener() {
  // The lambda holds this step, so it is only good while the step lives.
  return [this](const ConnectPolicy& policy) { return OpenConsole(policy); };
}

bool T720_SA_WLAN_INIT::SwitchRadio(std::optional<KestrumConsole>& console, bool on) {
  Send(*console, on ? "wlan active on" : "wlan active off", kLineMs);
  // A zero from Send is taken as the bridge restart answered; anything else may mean a dropped
  // session, so a new log-in is tried.
  const bool reloaded = Send(*console, "reload bridge", kReloadBridgeMs) == 0;
  // The 5 s pause is taken in both cases, before the session is trusted or opened again.
  Pause(kAfterReloadMs);
  if (reloaded) return true;
  // The bridge's restart may drop the session.
  line720::LogInAgain(console, line720::WlanPolicy(ExitCommand()), Opener());
  return static_cast<bool>(*console);
}

bool T720_SA_WLAN_INIT::ReadSurvey(KestrumConsole& console) {
  TSetup& state = *Services().setup;
  std::string reply;
  Read(console, kSurvey, kLineMs, &reply);
  // Without the "Signal" header, both lists are reset to present but empty, so no list from an
  // earlier read remains.
  if (reply.find(kSurveyHeader) == std::string::npos) {
    state.WlanNetworks.emplace();
    state.WlanScanResult.emplace();
    return false;
  }
  // The same reply is parsed twice: the network list leaves ad-hoc networks out, the scan result
  // keeps them.
  state.WlanNetworks = wifi::ParseSurveyTable(reply, wifi::AdHoc::LeaveOut);
  state.WlanScanResult = wifi::ParseSurveyTable(reply, wifi::AdHoc::Keep);
  return true;
}

bool T720_SA_WLAN_INIT::Survey(std::optional<KestrumConsole>& console) {
  TSetup& state = *Services().setup;
  std::string reply;
  Read(*console, kSurvey, kLineMs, &reply);
  // This first read only shows whether the radio is off ("Now: wlan off"); its table is not kept.
  const bool radioWasOff = reply.find(kRadioOff) != std::string::npos;
  // The radio is on for the survey only: from its switch on to its switch off the survey is one
  // write, which a stop lets end, and the record names the radio on until it is off again.
  const NamedLines named(*this);
  if (radioWasOff) {
    Log("The router's radio is off: it is switched on for the survey");
    WritingUntilDone(DeviceWrite::Kind::Batch);
    Chain().Holds(addedtexts::kChainRadioOnForSurvey);
    if (!SwitchRadio(console, true)) return false;
  }
  // At most two reads: the second only when the first showed no table. If both fail, the lists
  // stay empty and the channel is chosen as if there were no neighbours.
  if (!ReadSurvey(*console) && !ReadSurvey(*console))
    Log("The router shows no survey table: the channel is chosen from no neighbours");
  state.WlanChannelNo = state.BestWlanChannel();
  if (radioWasOff) {
    // A failed switch-off returns before Released, so the chain keeps naming the radio on, as it
    // may still be.
    if (!SwitchRadio(console, false)) return false;
    Chain().Released(addedtexts::kChainRadioOnForSurvey);
  }
  return true;
}
