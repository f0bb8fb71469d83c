/*
 * Picks key A or B from the setup's AnnexB flag and takes the model's ANNEX lines for that key. It
 * sends them over one blocking login. Every path ends in "Next", including no lines and no login,
 * and the log records which path was taken.
 */
#include "Ordana/steps/adsl/TSA_SET_ANNEX.h"

#include "Ordana/device/store/TComList.h"
#include "Ordana/engine/TSetup.h"

StepResult TSA_SET_ANNEX::Work() {
  const std::string key = Services().setup->AnnexB ? "B" : "A";
  const std::vector<std::string> lines = Devices().Commands().AddCommands("ANNEX", key);
  if (lines.empty())
    return LoggedOutcome("Next",
                         "No command ANNEX/" + key + " for the model: the annex is not written");
  // The current device's address and password: the session may still hold another device's.
  BlockingConsole console = OpenConsole({.attempts = 1,
                                         .retries = 2,
                                         .logConnection = true,
                                         .probe = ConnectPolicy::Probe::AfterConnect,
                                         .exitCommand = kQuit});
  if (!console)
    return LoggedOutcome("Next", "Annex " + key + " not written: no login to the device");
  // The sender's result is turned into a bool; false only changes the log wording to the no-answer
  // text.
  const bool sent = static_cast<bool>(
      SendLines(console, lines, {.onFailure = LineFailure::Stop, .onCancel = OnCancel::Finish}));
  Log(sent ? "Annex " + key + " written"
           : "Annex " + key + ": the device did not answer the command");
  return StepResult::Outcome("Next");
}
