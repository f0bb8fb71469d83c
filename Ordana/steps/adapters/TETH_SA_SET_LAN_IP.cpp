/*
 * Moves the device to the provider's LAN address over the console. Work does nothing when the
 * setup's DeviceLanIp is the factory address or when LanAddressToMoveTo gives no target. Otherwise
 * it sends the model's move lines and records the move with LanMovedTo. It then waits for the
 * device to settle and shows that the device answers at the new address by opening a new session.
 */
#include "Ordana/steps/adapters/TETH_SA_SET_LAN_IP.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/device/store/ModelGroup.h"

namespace {

// The address every device of the line leaves the factory with: a provider that names it
// wants no move.
constexpr const char* kFactoryAddress = "192.168.1.1";
constexpr int kReplyTimeOutMs = 20000;
constexpr int kApplyTimeOutMs = 30000;
constexpr int kSettleMs = 5000;

}  // namespace

std::vector<std::string> TETH_SA_SET_LAN_IP::MoveLines(const std::string& model,
                                                       const std::string& address) {
  if (!IsSalvantoFamily(model)) return {"ip lanip " + address};
  // The DHCP pool .33 to .62 of the new network.
  const std::string network = address.substr(0, address.rfind('.') + 1);
  return {"lan addr " + address, "lan dhcp client " + network + "33 " + network + "62",
          "sys apply"};
}

StepResult TETH_SA_SET_LAN_IP::Work() {
  if (Services().setup->DeviceLanIp == kFactoryAddress) return StepResult::Outcome("Next");
  const std::optional<std::string> target = LanAddressToMoveTo(".");
  if (!target) return StepResult::Outcome("Next");

  {
    // This session lives only in the block, so it is closed before the settle wait; the last check
    // logs in again at the new address.
    KestrumConsole console = OpenConsole(UsualPolicy(1));
    if (!console) return StepResult::Outcome("DeviceNotPresent");
    std::vector<Line> lines;
    for (const std::string& line : MoveLines(Device().Model, *target))
      lines.push_back(
          {.text = line, .timeOutMs = line == "sys apply" ? kApplyTimeOutMs : kReplyTimeOutMs});
    SendLines(console, lines, {.onCancel = OnCancel::Finish});
    // LanMovedTo runs whatever SendLines returned.
    LanMovedTo(*target);
  }
  // A false return ends the step with no outcome of its own.
  if (!SettleAfterMove(kSettleMs)) return StepResult::None();

  KestrumConsole console = OpenConsole(UsualPolicy(1));
  return StepResult::Outcome(console ? "Next" : "DeviceNotPresent");
}
