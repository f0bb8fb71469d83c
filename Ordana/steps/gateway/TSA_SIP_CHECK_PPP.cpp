/*
 * Sets SipPppState to none before anything else, so every early "Next" leaves it at none. It then
 * asks the search server once: answer 1 goes on as "PPTP" and answer 2 as "PPPOE". A server that
 * fails to start or to answer, or any other value, goes on as "Next".
 */
#include "Ordana/steps/gateway/TSA_SIP_CHECK_PPP.h"

#include "Ordana/device/search/PelixClient.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"

namespace {

// The server's answers.
constexpr uint32_t kVpn = 1;
// The server's numbers and SipPppState's differ: server 2 (PPPoE) is stored as 0, server 1 (VPN)
// as 1.
constexpr uint32_t kPppoe = 2;
// SipPppState's values.
constexpr uint8_t kStatePppoe = 0;
constexpr uint8_t kStateVpn = 1;
constexpr uint8_t kStateNone = 2;

}  // namespace

StepResult TSA_SIP_CHECK_PPP::Work() {
  TSetup& state = *Services().setup;
  state.SipPppState = kStateNone;
  PelixDse server;
  if (!server.CreateError().empty()) {
    Services().writeLog("The PC's dial-up connections are not known: " + server.CreateError());
    return StepResult::Outcome("Next");
  }
  const PelixResult<uint32_t> kind = server.LIB_CheckPPP();
  if (!kind) {
    Services().writeLog("The PC's dial-up connections are not known: " + kind.Error);
    return StepResult::Outcome("Next");
  }
  if (kind.Value == kVpn) {
    state.SipPppState = kStateVpn;
    return StepResult::Outcome("PPTP");
  }
  if (kind.Value == kPppoe) {
    state.SipPppState = kStatePppoe;
    return StepResult::Outcome("PPPOE");
  }
  return StepResult::Outcome("Next");
}
