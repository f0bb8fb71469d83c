#include "Ordana/steps/shared/WanSetupAction.h"

#include "Ordana/engine/IMessageBox.h"
#include "Ordana/engine/StepServices.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/shared/WanText.h"

namespace {

constexpr int kQueryMs = 10000;

}  // namespace

wan::WanTexts WanSetupAction::ResultTexts() const {
  const auto text = [this](const char* key) { return Services().languageText(key).toStdString(); };
  return {text("NOT_USED"), text("AUTOMATICLY"), text("yes"), text("no")};
}

StepResult WanSetupAction::UnknownType(int type, const std::string& device) {
  Log(std::string(wan::kUnknownTypeMessage) + " (" + std::to_string(type) +
      "): nothing was written to the " + device);
  if (Services().messages) Services().messages->Show(QString(), QString(wan::kUnknownTypeMessage));
  return StepResult::Outcome("DeviceNotResponse");
}

std::optional<StepResult> WanSetupAction::CableLinkedBeforeWrite(ConsoleChannel& console,
                                                                 const LinkShown& linked) {
  if (Stopped()) return LoggedStop("before the router's Internet connection was written");
  if (!console.Connected())
    return LoggedOutcome("DeviceNotResponse",
                         "The router does not answer: nothing was written to it");
  if (!ReadCable(console, {.timeOutMs = kQueryMs, .linked = linked}).linked)
    return LoggedOutcome("CheckWAN", "The router's WAN cable shows no link: nothing is changed");
  return std::nullopt;
}

void WanSetupAction::SettlePlan(const wan::WanPlan& plan, const wan::RenderedPlan& rendered) {
  wan::ApplyWanPlan(*Services().setup, plan);
  for (const std::string& leftOut : plan.leftOut) Log(leftOut);
  NoModelCommands(rendered.missing);
}

void WanSetupAction::KeepResultMac(ConsoleChannel& console) {
  const SentLines mac = SendModelCommand(console, "MAC", "DISP", {}, {.timeOutMs = kQueryMs});
  if (const std::optional<std::string> wanMac = wan::ReadResultMac(mac.lastReply))
    Services().setup->WanMac = *wanMac;
}
