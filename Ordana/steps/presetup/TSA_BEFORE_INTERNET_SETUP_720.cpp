#include "Ordana/steps/presetup/TSA_BEFORE_INTERNET_SETUP_720.h"

#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/CloneMacReader.h"
#include "Ordana/steps/shared/WanPlan.h"
#include "Ordana/steps/shared/WanText.h"

StepResult TSA_BEFORE_INTERNET_SETUP_720::Work() {
  // The Internet set-up after the reset checks the same values; a value it would refuse is found
  // here, while the router still has the user's settings.
  if (const std::optional<std::string> refused =
          wan::WanValuesRefused(*Services().setup, Lookup())) {
    Log("The WAN settings cannot be sent: " + *refused + "; the router is not reset");
    return StepResult::Outcome(
        AddedOutcome("ValuesRefused", "DeviceNotPresent",
                     "the scenario has no page for values the router refuses"));
  }
  const Reset reset = ReadMacAndReset();
  if (reset == Reset::RoutesNamed) return StepResult::Outcome(kRouterRoutes);
  if (reset == Reset::Sent) {
    Services().waits->Wait(kResetMs);
    DeviceResetToFactory();
  } else {
    Log("No reset was sent: the later logins use the device record as it is");
  }
  return StepResult::Outcome(LeaveClientMode() ? "Next" : "DeviceNotPresent");
}

TSA_BEFORE_INTERNET_SETUP_720::Reset TSA_BEFORE_INTERNET_SETUP_720::ReadMacAndReset() {
  TSetup& state = *Services().setup;
  BlockingConsole console = OpenConsole({.attempts = 3,
                                         .waitBeforeMs = kBeforeLoginMs,
                                         .endBusyEvents = true,
                                         .logConnection = true,
                                         .webLogout = true,
                                         .exitCommand = ExitCommand()});
  if (!console) return Reset::NotSent;
  std::optional<std::string> mac;
  {
    const Reading reading(*this);
    mac = clonemac::ReadCloneMac(console, Devices(), Services().writeLog);
  }
  state.CheckMac = mac && !clonemac::IsZeroMac(*mac) ? *mac : std::string();
  const std::string reset = ModelCommand("SYS_RESET", "SYS_RESET", IfMissing::Log).value_or("");
  if (reset.empty()) return Reset::NotSent;
  // The router's own static routes, where the scenario has the page that names them before the
  // reset erases them.
  std::vector<TDeviceRoute> own;
  if (HasTransition(kRouterRoutes)) {
    own =
        wan::StaticRoutesListed(
            SendLines(console, {Line{kRouteStatus, LineFailure::Ignore}}, {.read = true}).lastReply)
            .routes;
    if (!own.empty() && own != state.RouterRoutesShown) {
      state.RouterRoutesShown = own;
      Log("The router holds static routes of its own: they are named before the reset erases "
          "them");
      console.Close();
      return Reset::RoutesNamed;
    }
  }
  // From the reset on, the router restarts and is logged in to again: a stop asked meanwhile
  // waits for that and then says the router was reset.
  WritingUntilDone(DeviceWrite::Kind::Restart);
  Chain().Reset(ChainDevice::Router, ChainWrite::Internet);
  // The device restarts on the line and drops the session: the line is sent once, never again
  // on the device coming back.
  console.SendLast(reset);
  // The routes the reset erased, for the result page.
  state.RouterRoutesShown = own;
  return Reset::Sent;
}

bool TSA_BEFORE_INTERNET_SETUP_720::LeaveClientMode() {
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = kLaterLogins - 1,
                                         .retryDelayMs = kBetweenLoginsMs,
                                         .waitBeforeMs = kBetweenLoginsMs,
                                         .logConnection = true,
                                         .exitCommand = ExitCommand()});
  if (!console) return false;
  if (ReplyShows(console, {"WLAN_GATE", "MODE"}, {"CH_INTERNET_ANSWER", "WLAN_MODE_CLIENT"})) {
    Log("The router is a Wi-Fi client: it goes back to router mode");
    SendLines(console, ModelLinesOf({{"WAN_CLONE", "SYS_OPERATION_0"}, {"RELOAD", "RELOAD"}}),
              {.onCancel = OnCancel::Finish, .logReplies = false});
  }
  return true;
}
