#include "Ordana/steps/macclone/TSA_WAN_CLONE.h"

#include "Ordana/device/console/WebForms.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/MacClone.h"

std::vector<std::string> TSA_WAN_CLONE::MoveLines(const std::string& address) {
  const std::string network = address.substr(0, address.rfind('.') + 1);
  return {"ip addr " + address, "ip dhcp client " + network + "33 " + network + "66"};
}

StepResult TSA_WAN_CLONE::Work() {
  // Freed ahead of the web session's time-out and the address move.
  Consoles().EndBusyEvents(ExitCommand());
  if (!MoveLanAddress()) return StepResult::None();
  return WriteClone();
}

bool TSA_WAN_CLONE::MoveLanAddress() {
  const std::optional<std::string> target = LanAddressToMoveTo("");
  if (!target) return true;
  // A web session left open on the device would hold it at its old address: shortened to a
  // minute, else the device is given longer to come back. The window stays live meanwhile and
  // the program's end stops the post.
  const TDev& device = Device();
  StepServices& services = Services();
  const auto ending = [&services] { return services.setup->EndRequested || services.exitFlag; };
  const int afterMoveMs = WebSetSessionTimeout(device.IP, device.Login, device.Password, 1, ending)
                              ? kAfterMoveMs
                              : kAfterMoveLongMs;
  if (ending()) return false;
  {
    BlockingConsole console =
        OpenConsole({.attempts = kMoveLogins, .logConnection = true, .exitCommand = "exit"});
    if (!console) {
      Log("No login for the address move: the device keeps its address");
      return true;
    }
    std::vector<Line> lines;
    for (const std::string& line : MoveLines(*target)) lines.push_back({line});
    if (const std::string reload = ModelCommand("RELOAD", "RELOAD").value_or(""); !reload.empty())
      lines.push_back({reload, LineFailure::Ignore, 0, kAfterReloadMs});
    // The device must take the whole move once begun: a cancel does not cut it in two.
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
  }
  LanMovedTo(*target);
  if (IMainView* view = Services().view)
    view->SetTitleLine(TitleLine::MSName, QStringLiteral("Изменение адреса устройства..."));
  return SettleAfterMove(afterMoveMs);
}

StepResult TSA_WAN_CLONE::WriteClone() {
  TSetup& state = *Services().setup;
  if (!Pause(kBeforeCloneMs)) return StepResult::None();
  // The MAC typed from the contract is held to the MAC page's rule: one that is no device's own
  // address is not written, and the device keeps the MAC it has.
  if (state.MacSource == 1 &&
      macclone::OwnMacFaultOf(state.CloneMac) != macclone::OwnMacFault::kNone)
    return LoggedOutcome("Next", "No clone MAC is written: \"" + state.CloneMac +
                                     "\" is no device's own address (a group address, zeros or "
                                     "no hexadecimal digits)");
  state.WanMac = macclone::BareMac(state.CloneMac);
  if (macclone::SameMac(state.WanMac, state.DeviceWanMac))
    return LoggedOutcome("Next", "The device clones this MAC already");
  BlockingConsole console =
      OpenConsole({.attempts = kCloneLogins, .logConnection = true, .exitCommand = ExitCommand()});
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  const std::optional<std::string> shown = ReadDeviceCloneMac(console);
  const std::string write = ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("");
  if (!shown || macclone::SameMac(*shown, state.WanMac)) {
    Log(shown ? "The device clones this MAC already"
              : "The device shows no clone MAC: nothing is written");
  } else if (!macclone::IsMacDigits(state.WanMac) || write.empty()) {
    // A MAC typed or taken from elsewhere reaches the console only as twelve digits.
    Log("No clone MAC is written: \"" + state.WanMac +
        "\" is not twelve hexadecimal digits or the model has no clone command");
  } else {
    std::string reply;
    if (console.Send(write + " " + state.WanMac, reply))
      state.CheckMac = macclone::FormatMacColons(state.WanMac);
    // The WAN side takes the new MAC on its reload, also after a write the device did not answer.
    if (const std::string reload = ModelCommand("RELOAD", "RELOAD_WAN").value_or("");
        !reload.empty())
      console.Send(reload, reply);
  }
  return StepResult::Outcome("Next");
}
