#include "Ordana/steps/macclone/TSA_WAN_CLONE.h"

#include "Ordana/device/console/TTelnet3.h"
#include "Ordana/device/console/WebForms.h"
#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/engine/IMainView.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/macclone/MacClone.h"
#include "Platform/net/Ipv4Address.h"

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
  StepServices& services = Services();
  TDev& device = Device();
  const std::string target = services.setup->DeviceLanIp;
  if (target.empty()) return true;
  // The provider's data goes into a console line: only a plain dotted address may.
  if (!platform::net::Ipv4Address::Parse(target)) {
    services.writeLog(
        "The provider's LAN address is not a dotted IPv4 address; the device keeps its "
        "address");
    return true;
  }
  if (target == device.IP) {
    services.writeLog("The device is at " + target + " already");
    return true;
  }
  // A web session left open on the device would hold it at its old address: shortened to a
  // minute, else the device is given longer to come back. The window stays live meanwhile and
  // the program's end stops the post.
  const auto ending = [&services] { return services.setup->EndRequested || services.exitFlag; };
  const int afterMoveMs = WebSetSessionTimeout(device.IP, device.Login, device.Password, 1, ending)
                              ? kAfterMoveMs
                              : kAfterMoveLongMs;
  if (ending()) return false;
  {
    BlockingConsole console =
        OpenConsole({.attempts = kMoveLogins, .logConnection = true, .exitCommand = "exit"});
    if (!console) {
      services.writeLog("No login for the address move: the device keeps its address");
      return true;
    }
    std::vector<Line> lines;
    for (const std::string& line : MoveLines(target)) lines.push_back({line});
    if (const std::string reload = ModelCommand("RELOAD", "RELOAD").value_or(""); !reload.empty())
      lines.push_back({reload, LineFailure::Ignore, 0, kAfterReloadMs});
    // The device must take the whole move once begun: a cancel does not cut it in two.
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
    console.Close();
  }
  DeviceMovedTo(target);
  if (services.view)
    services.view->SetTitleLine(TitleLine::MSName,
                                QStringLiteral("Изменение адреса устройства..."));
  if (!Pause(afterMoveMs)) return false;
  if (!device.AdapterId.empty() && RenewPcAdapterLease(device.AdapterId))
    services.writeLog("Release/Renew");
  return !Stopped();
}

StepResult TSA_WAN_CLONE::WriteClone() {
  StepServices& services = Services();
  TSetup& state = *services.setup;
  if (!Pause(kBeforeCloneMs)) return StepResult::None();
  state.WanMac = macclone::BareMac(state.CloneMac);
  if (macclone::SameMac(state.WanMac, state.DeviceWanMac)) {
    services.writeLog("The device clones this MAC already");
    return StepResult::Outcome("Next");
  }
  BlockingConsole console =
      OpenConsole({.attempts = kCloneLogins, .logConnection = true, .exitCommand = ExitCommand()});
  if (!console) return StepResult::Outcome("DeviceNotPresent");
  const std::optional<std::string> shown = ReadDeviceCloneMac(console);
  const std::string write = ModelCommand("WAN_CLONE", "WAN_CLONE").value_or("");
  if (!shown || macclone::SameMac(*shown, state.WanMac)) {
    services.writeLog(shown ? "The device clones this MAC already"
                            : "The device shows no clone MAC: nothing is written");
  } else if (!macclone::IsMacDigits(state.WanMac) || write.empty()) {
    // A MAC typed or taken from elsewhere reaches the console only as twelve digits.
    services.writeLog("No clone MAC is written: \"" + state.WanMac +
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
  console.Close();
  return StepResult::Outcome("Next");
}
