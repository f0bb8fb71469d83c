/*
 * Logs in once, asks the model's IPTV section for its state and stores the LAN port set aside for
 * the IPTV receiver in the shared wizard state (IptvConnector), where the port page reads it. A
 * SALVANTO model is sent STATUS and its reply is parsed as a whole. Other models are sent DISP and
 * the reply is matched against each marker in turn.
 */
#include "Ordana/steps/iptv/THQL_SA_PortMapping_PREPARE.h"

#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/iptv/IptvPorts.h"

namespace {

constexpr int kRetryDelayMs = 2000;
constexpr int kQueryMs = 5000;

}  // namespace

StepResult THQL_SA_PortMapping_PREPARE::Work() {
  TSetup& state = *Services().setup;
  KestrumConsole console = OpenConsole(LoggedLogin(1, kRetryDelayMs));
  if (Stopped()) return LoggedStop("before the IPTV port was read");
  // Stopped is checked before the console so a stopped step logs a stop instead of naming
  // DeviceNotResponse.
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  const bool salvanto = SalvantoModel();
  const SentLines sent = SendModelCommand(console, iptv::kSection, salvanto ? "STATUS" : "DISP", {},
                                          {.read = true, .timeOutMs = kQueryMs});
  // Set before parsing so a reply that matches no marker leaves kNone rather than a value from an
  // earlier run.
  state.IptvConnector = iptv::kNone;
  if (salvanto) {
    state.IptvConnector = iptv::PortOfSalvantoStatus(sent.lastReply);
  } else {
    const std::vector<std::string>& markers = iptv::ReplyMarkers();
    for (std::size_t i = 0; i < markers.size(); ++i) {
      if (ReplyShows(sent.lastReply, iptv::kSection, markers[i])) {
        // Ports count from 1 and the first match wins: a match at marker index 0 gives port 1, and
        // one at index 2 gives port 3.
        state.IptvConnector = static_cast<uint8_t>(i + 1);
        break;
      }
    }
  }
  Log("IPTV port read: " + std::to_string(state.IptvConnector));
  return StepResult::Outcome("Next");
}
