#include "Ordana/steps/adapters/TETH_SA_SET_LAN_IP.h"

#include "Ordana/device/search/PcAdapterRenewal.h"
#include "Ordana/engine/TSetup.h"

#include "Platform/net/Ipv4Address.h"

namespace {

// The address every device of the line leaves the factory with: a provider that names it
// wants no move.
constexpr const char* kFactoryAddress = "192.168.1.1";
constexpr int kReplyTimeOutMs = 20000;
constexpr int kApplyTimeOutMs = 30000;
constexpr int kSettleMs = 5000;

ConnectPolicy MovePolicy(const std::string& exitCommand) {
  return {.attempts = 2, .retries = 1, .exitCommand = exitCommand, .progress = PumpConsoleEvents};
}

}  // namespace

std::vector<std::string> TETH_SA_SET_LAN_IP::MoveLines(const std::string& model,
                                                       const std::string& address) {
  if (!SalvantoModel(model)) return {"ip lanip " + address};
  // The DHCP pool .33 to .62 of the new network.
  const std::string network = address.substr(0, address.rfind('.') + 1);
  return {"lan addr " + address, "lan dhcp client " + network + "33 " + network + "62",
          "sys apply"};
}

StepResult TETH_SA_SET_LAN_IP::Work() {
  const std::string target = Services().setup->DeviceLanIp;
  if (target.empty() || target == kFactoryAddress) return StepResult::Outcome("Next");
  // The provider's data goes into a console line: only a plain dotted address may.
  if (!platform::net::Ipv4Address::Parse(target))
    return LoggedOutcome(
        "Next",
        "The provider's LAN address is not a dotted IPv4 address; the device keeps its address.");
  TDev& device = Device();
  if (target == device.IP) return LoggedOutcome("Next", "The device is at " + target + " already.");

  const std::string exitCommand = ExitCommand();
  {
    KestrumConsole console = OpenConsole(MovePolicy(exitCommand));
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    std::vector<Line> lines;
    for (const std::string& line : MoveLines(device.Model, target))
      lines.push_back(
          {.text = line, .timeOutMs = line == "sys apply" ? kApplyTimeOutMs : kReplyTimeOutMs});
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
    DeviceMovedTo(target);
  }
  if (!Pause(kSettleMs)) return StepResult::None();

  if (!device.AdapterId.empty() && RenewPcAdapterLease(device.AdapterId)) Log("Release/Renew");
  if (Stopped()) return StepResult::None();

  KestrumConsole console = OpenConsole(MovePolicy(exitCommand));
  return StepResult::Outcome(console ? "Next" : "DeviceNotPresent");
}
