#include "Ordana/steps/shared/InternetCheckAction.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/steps/shared/InternetCheck.h"

namespace {

constexpr int kBeforeLinkMs = 5000;
constexpr int kRetryMs = 5000;
constexpr int kCableMs = 20000;
constexpr int kAfterLinkMs = 1000;
constexpr int kPcPingBoundMs = 90000;
constexpr int kPcPingWaitMs = 10000;
constexpr int kAddressMs = 5000;

}  // namespace

ConnectPolicy InternetCheckAction::WithRetry() const { return UsualPolicy(1, kRetryMs); }

std::optional<StepResult> InternetCheckAction::CableLinked(const LinkShown& linked) {
  if (!Pause(kBeforeLinkMs)) return LoggedStop("before the router's WAN cable was checked");
  KestrumConsole console = OpenConsole(WithRetry());
  if (Stopped()) return LoggedStop("before the router's WAN cable was checked");
  if (!console) return LoggedOutcome("DeviceNotResponse", "The router does not answer");
  const SentLines cable =
      SendModelCommand(console, "CH_INTERNET", "CH_CABLE", {}, {.timeOutMs = kCableMs});
  if (!linked(cable.lastReply))
    return LoggedOutcome("WAN_CableNotConnected", "The router's WAN cable shows no link");
  Pause(kAfterLinkMs);
  return std::nullopt;
}

bool InternetCheckAction::PcReachesByName() {
  return internetcheck::PcReachesByNameWithin(
      Services(), kPcPingBoundMs, kPcPingWaitMs, [this](const std::string& text) { Log(text); },
      [this](int ms) { return Pause(ms); });
}

std::string InternetCheckAction::ReadWanAddress(const std::string& section, const std::string& key,
                                                bool ppp, const AddressReader& read) {
  if (!Pause(kRetryMs)) return "-";
  KestrumConsole console = OpenConsole(WithRetry());
  if (!console) {
    Log("The router does not answer: its WAN address is not read");
    return "-";
  }
  const SentLines status = SendModelCommand(console, section, key, {}, {.timeOutMs = kAddressMs});
  return read(status.lastReply, ppp);
}
