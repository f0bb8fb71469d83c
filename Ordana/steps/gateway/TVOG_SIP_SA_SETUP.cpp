/*
 * Builds the chosen provider's SIP account and sends it to the gateway console in five batches:
 * the FXO and signal preparation, the account, ip ifconfig, the network lines planned from the WAN
 * address that ifconfig shows, and the model's signal and FXS lines. The account and model lines
 * are built before the console opens, so a value that cannot be formatted refuses the step with
 * nothing sent. Every batch that fails ends the step as DeviceNotPresent. SipDiagFlag is zeroed
 * first and later set from plan.stunUsed.
 */
#include "Ordana/steps/gateway/TVOG_SIP_SA_SETUP.h"

#include <optional>
#include <vector>

#include "Ordana/engine/StepServiceAccess.h"
#include "Ordana/device/store/TXMLProviderSIP.h"
#include "Ordana/engine/RegistryStore.h"
#include "Ordana/engine/ChainRecord.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/gateway/GatewaySip.h"
#include "Ordana/steps/shared/GatewayConsole.h"
#include "Ordana/steps/shared/SipAccount.h"

namespace {

// Sent first and in this order, with the same policy as the later batches.
const std::vector<std::string> kPrepareLines = {
    "voice config fxo index 1", "voice config fxo pstnimpedance 1 1", "voice config fxo save 1",
    "voice config signal index 1", "voice config signal active 1 1"};
constexpr const char* kIfconfig = "ip ifconfig";
// The gateway saves its SIP line before the session ends.
constexpr int kSaveMs = 3000;

// The model's signal and phone-port lines, in order; the rfc2833 DTMF line only for the operators
// that need it.
std::vector<std::pair<std::string, std::string>> OtherCommands(const std::string& provider) {
  // Each pair names a model command's section and key; ModelLinesOf turns them into lines and logs
  // any the model lacks.
  std::vector<std::pair<std::string, std::string>> keys;
  const auto add = [&keys](const char* key) { keys.emplace_back("OTHER_COMMANDS", key); };
  for (const char* key : {"SIGNAL_MUS", "SIGNAL_REG_TIMEOUT", "SIGNAL_RATE"}) add(key);
  // For kMtt or kLoginDomainOperator the list has 11 keys, with the DTMF key fourth, after
  // SIGNAL_RATE and before SIGNAL_SAVE; for any other provider it has 10.
  if (provider == gatewaysip::kMtt || provider == SipTemplate::kLoginDomainOperator)
    add("SIGNAL_DTMF_RFC2833");
  for (const char* key : {"SIGNAL_SAVE", "FXS_INDEX", "FXS_FAX", "FXS_FLASHMIN", "FXS_FLASHMAX",
                          "FXS_VAD", "FXS_SAVE"})
    add(key);
  return keys;
}

}  // namespace

StepResult TVOG_SIP_SA_SETUP::Work() {
  TSetup& state = *Services().setup;
  state.SipDiagFlag = 0;
  const TProviderSIP* provider = Devices().SipProviders().GetByNumber(state.SipProviderIndex);
  if (!provider)
    return LoggedOutcome(FailureOutcome(), "No SIP operator is chosen: nothing was sent");
  // The number meets the gateway's account line here: held to the operator's rule, as its page.
  if (const std::string problem = sipaccount::SipNumberProblem(*provider, state.SipPhone);
      !problem.empty())
    return RefusedBeforeWrite(
        FailureOutcome(), "The SIP account cannot be written: " + problem + "; nothing was sent");
  const std::string name = provider->NAME_PROVIDER;
  const std::string p8 = provider->DIAL_RULES_P8, p = provider->DIAL_RULES_P;
  // values is built once and used twice: for the account lines now, and for the network plan once
  // the WAN address is known.
  const SipTemplate::Values values = gatewaysip::GatewayAccountOf(*provider, state);
  const auto account =
      BuiltLines([&] { return gatewaysip::SipAccountLines(values, {.provider = name}).account; },
                 "The SIP account");
  const auto others = BuiltLines([&] { return ModelLinesOf(OtherCommands(name), IfMissing::Log); },
                                 "The model's signal lines");
  if (!account || !others)
    return RefusedBeforeWrite(FailureOutcome(), "Nothing was sent to the gateway");

  const GatewayConsole gateway = GatewayConsoleOf(Device(), ExitCommand(), *Services().waits);
  KestrumConsole console = OpenConsole(gateway.device, gateway.policy);
  if (Stopped()) return LoggedStop("before the SIP account was written");
  if (!console) return StepResult::Outcome("DeviceNotPresent");

  // Runs only after the console has opened and before any line is sent.
  if (name == SipTemplate::kLoginDomainOperator)
    SipTemplate::KeepLoginServer(Devices().SipProviders(), *provider, values.server);
  RememberDialCodes(p8, p);
  // From here the gateway's line is written whole; a gateway that stops answering ends the
  // write after a few lines rather than a time-out for each.
  WritingUntilDone(DeviceWrite::Kind::Setup, ChainWrite::SipAccount);
  // write and its copy masked both hold this one address, so all five batches count into the same
  // int.
  int unanswered = 0;
  const SendPolicy write{.timeOutMs = gatewayconsole::kLineTimeOutMs,
                         .onCancel = OnCancel::Finish,
                         .countIgnored = true,
                         .unansweredInARow = &unanswered};
  const auto silent = [this](const SentLines& sent) {
    return LoggedOutcome("DeviceNotPresent", "The gateway stopped answering at \"" +
                                                 sent.failedLine +
                                                 "\": its SIP account is not written whole");
  };
  SentLines sent = SendLines(console, kPrepareLines, write);
  if (!sent) return silent(sent);

  // A copy of write with the same counter and time-out; onReply logs instead, and any line
  // starting with kPasswordLine is logged as the masked text in place of its reply.
  SendPolicy masked = write;
  masked.logReplies = false;
  masked.onReply = [this](const std::string& line, const std::string& reply) {
    Log(line.rfind(gatewaysip::kPasswordLine, 0) == 0 ? gatewaysip::kMaskedPasswordLine : reply);
  };
  sent = SendLines(console, *account, masked);
  if (!sent) return silent(sent);

  sent = SendLines(console, {kIfconfig}, write);
  if (!sent) return silent(sent);
  // An empty address still plans the network lines; the log then says none shown.
  const std::string wan = ParseEnif1Address(sent.lastReply);
  const gatewaysip::SipAccountPlan plan = gatewaysip::SipAccountLines(
      values,
      {.provider = name, .wanAddress = wan, .fax = state.FaxMode, .bridge = state.BridgeMode != 0});
  Log("The gateway's WAN address: " + (wan.empty() ? std::string("none shown") : wan) +
      (plan.stunUsed ? "; STUN is used" : "; STUN is not used"));
  state.SipDiagFlag = plan.stunUsed ? 1 : 0;
  sent = SendLines(console, plan.network, write);
  if (!sent) return silent(sent);
  sent = SendLines(console, *others, write);
  if (!sent) return silent(sent);
  // Recorded only after all five batches were sent.
  Chain().Written(ChainWrite::SipAccount);
  // Pause returns false on a stop; the step then ends as stopped although the account is already
  // recorded as written.
  if (!Pause(kSaveMs)) return LoggedStop("while the gateway saved its SIP line");
  return StepResult::Outcome("Next");
}

// A registry failure is only logged, so the step still goes on to the console writes.
void TVOG_SIP_SA_SETUP::RememberDialCodes(const std::string& p8, const std::string& p) {
  try {
    platform::win::Registry& registry = RegistryOrDefault(Services());
    RegWriteSipProviderCodes(p8, p, registry);
  } catch (const std::exception& e) {
    Log(std::string("The operator's dial-rule codes cannot be stored: ") + e.what());
  }
}
