/*
 * Finds the dial channel and builds the line list: a lone line break first, then the nailed-up
 * sections for its encapsulation, then a closing line break unless the model reboots for PPPoA.
 * All lines go out over the blocking session, each ignoring its own failure. With no dial channel
 * the step waits, leaves the kept session with the exit command and goes on to the Internet check.
 */
#include "Ordana/steps/router/TSASetNailedUp.h"

#include "Ordana/steps/router/DiagSessions.h"
#include "Ordana/steps/router/NailedUpLines.h"
#include "Ordana/engine/TextCase.h"
#include "Ordana/device/store/TComList.h"
#include "Ordana/device/store/TXMLProvider.h"
#include "Ordana/engine/TSetup.h"

StepResult TSASetNailedUp::Work() {
  TComList& commands = Devices().Commands();
  TSetup& state = *Services().setup;
  IStepWaits& waits = *Services().waits;
  const ConnectPolicy policy = diag::BlockingPolicy(ExitCommand());
  const int channel = diag::DialChannelIndex(Devices());
  if (channel < 0) {
    waits.Wait(5000);
    Consoles().LeaveKeptBlocking(policy.exitCommand);
    return StepResult::Outcome("ACheckInternetConnection");
  }
  const TPVC& dial = *diag::DialChannel(Devices());
  const bool pppoa = AsciiLower(dial.ENCAPSULATION) == "pppoa";
  // A PPPoA channel on a model flagged to reboot takes the reboot path, which skips the closing
  // line and then goes straight to the Internet check instead of the PPPoE page.
  pppoaReboot_ = state.CurrentDevice && state.CurrentDevice->Device.FLAG_SYS_REBOOT && pppoa;
  state.PvcName = diag::DialChannelName(channel);
  commands.CurrentChannel = channel;

  lines_ = {{"\n\r", LineFailure::Ignore, 10000, 200}};
  for (const auto& [section, key] : nailedup::Commands(pppoa, pppoaReboot_, state.NailedUp))
    for (const std::string& line : commands.AddCommands(section, key))
      lines_.push_back({line, LineFailure::Ignore, 10000, 200});
  if (!pppoaReboot_) lines_.push_back({"\r\n", LineFailure::Ignore, 10000, 200});

  BlockingConsole console = OpenConsole(policy);
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  // The node is changed whole once its first line went out.
  SendLines(console, lines_, {.onCancel = OnCancel::Finish});
  waits.Wait(5000);
  return StepResult::Outcome(pppoaReboot_ ? "ACheckInternetConnection" : "PPPOE");
}
