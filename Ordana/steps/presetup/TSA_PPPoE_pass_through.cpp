/*
 * Switches pass-through on through the console or through the companion program. The choice
 * depends on whether the model's POE_PASS_SEL INDEX line exists and is not empty; a missing line
 * and an empty one both lead to the companion.
 */
#include "Ordana/steps/presetup/TSA_PPPoE_pass_through.h"

#include "Ordana/shell/IPageHost.h"
#include "Ordana/steps/presetup/PassThroughCompanion.h"

namespace {

constexpr int kDeviceGaugeSeconds = 10;
constexpr int kAfterLinesMs = 1000;
constexpr const char* kLogout = "logout";

}  // namespace

StepResult TSA_PPPoE_pass_through::Work() {
  // Freed with the model's exit command, also where the companion program does the work.
  Consoles().EndBusyEvents(ExitCommand());
  if (ModelCommand("POE_PASS_SEL", "INDEX").value_or("").empty())
    StartCompanion();
  else
    SetOnDevice();
  return StepResult::Outcome("Next");
}

void TSA_PPPoE_pass_through::SetOnDevice() {
  // The gauge is cut to 10 s for the console path, against the step's 15.
  SetGaugeMax(kDeviceGaugeSeconds);
  BlockingConsole console =
      OpenConsole({.attempts = 1, .logConnection = true, .exitCommand = kLogout});
  // With no login the lines are not sent and the pause is skipped; the step still ends in "Next".
  if (!console) return;
  // The three lines belong together: a cancel does not cut them apart.
  SendLines(
      console,
      ModelLinesOf({{"POE_PASS_SEL", "INDEX"}, {"POE_PASS_SEL", "YES"}, {"POE_PASS_SEL", "SAVE"}}),
      {.onCancel = OnCancel::Finish});
  Services().waits->Wait(kAfterLinesMs);
}

void TSA_PPPoE_pass_through::StartCompanion() {
  const TDev& device = Device();
  IPageHost* host = Services().pages;
  // Without a page host there is no program folder to find the companion in, so the step throws.
  if (!host)
    throw std::runtime_error("no program folder to start " + std::string(passthrough::kCompanion));
  const passthrough::CompanionStart started =
      passthrough::StartCompanion(host->ProgramDir().toStdString(), device.IP, device.Password);
  Log(started.log);
  if (started.running) Services().waits->Wait(passthrough::kCompanionMs);
}
