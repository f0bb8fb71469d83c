#include "Ordana/steps/router/TSADiagADSLSpeed.h"

#include "Ordana/device/DeviceContext.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/steps/base/ReplyText.h"
#include "Ordana/steps/router/DiagSessions.h"

bool TSADiagADSLSpeed::ValueAfterLabel(const std::string& reply, const std::string& label,
                                       std::string& target) {
  if (label.empty()) return false;
  const auto found = replytext::ValueAfter(reply, label, replytext::LineEnd::Optional);
  if (found) target = *found;
  return found.has_value();
}

StepResult TSADiagADSLSpeed::Work() {
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;

  waits.Wait(500);
  Device();
  waits.Wait(2000);
  BlockingConsole console = OpenConsole(diag::BlockingPolicy(diag::ExitCommand(Devices())));
  if (!console) {
    console.Close();
    return RoutingTest();
  }

  const std::pair<const char*, std::string*> rates[] = {
      {"Cnear_end_bit_rate", &state.NearRate},
      {"Cfar_end_bit_rate", &state.FarRate},
      {"Cnear_end_interleaved_channel_bit_rate", &state.NearInterleavedRate},
      {"Cnear_end_fast_channel_bit_rate", &state.NearFastRate},
      {"Cfar_end_interleaved_channel_bit_rate", &state.FarInterleavedRate},
      {"Cfar_end_fast_channel_bit_rate", &state.FarFastRate}};
  for (const auto& [key, target] : rates) *target = "0 ";
  state.DslNotUp = false;
  std::string reply;
  diag::SendLines(console, diag::DeviceCommand(Devices(), "DIAG", "ADSL_SPEED"), reply, 10000);
  for (const auto& [key, target] : rates) ValueAfterLabel(reply, ReplyConstant(key), *target);
  if (!diag::Contains(reply, ReplyConstant("Cnear_end_bit_rate"))) {
    ValueAfterLabel(reply, "DownstreamRate:", state.NearRate);
    ValueAfterLabel(reply, "UpstreamRate:", state.FarRate);
    ValueAfterLabel(reply, "Downstream Attainable Rate:", state.NearInterleavedRate);
    ValueAfterLabel(reply, "Upstream Attainable Rate:", state.FarInterleavedRate);
  }

  if (diag::Contains(reply, ReplyConstant("Cdsl_modem_not_up"))) {
    state.DslNotUp = true;
    return StepResult::Outcome("dsl_modem_not_up");
  }
  console.Close();
  if (state.PppoePassThrough || state.SkipLineDiag) {
    diag::SetConsoleIdleTimeout(Devices(), state, waits);
    return StepResult::Outcome(state.PppoePassThrough ? "PPPoE_pass_through" : "Skip");
  }
  return RoutingTest();
}

StepResult TSADiagADSLSpeed::RoutingTest() {
  TSetup& state = *Services().setup;
  bool routing = false;
  for (const auto& channel : Devices().Providers().ChannelList)
    routing = routing || AsciiLower(channel->MODE) == "routing";
  if (routing) {
    state.NailedUp = false;
    return StepResult::Outcome("NextStep");
  }
  diag::SetConsoleIdleTimeout(Devices(), *Services().setup, *Services().waits);
  return StepResult::Outcome("InternetConnectionBridge");
}
