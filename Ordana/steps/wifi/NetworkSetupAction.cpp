/*
 * Helpers shared by the set-ups of a chosen Wi-Fi network. Each failure is logged here before the
 * caller returns its own outcome.
 */
#include "Ordana/steps/wifi/NetworkSetupAction.h"

#include "Ordana/engine/TSetup.h"

const TWLAN* NetworkSetupAction::ChosenNetwork(const std::string& forWhat) const {
  const std::optional<TWLAN>& chosen = Services().setup->CurrentWlan;
  if (!chosen) Log("No Wi-Fi network was chosen for " + forWhat + ": nothing is set up");
  // The pointer points into the state's optional, so it is valid only while CurrentWlan keeps its
  // value.
  return chosen ? &*chosen : nullptr;
}

BlockingConsole NetworkSetupAction::OpenSetupConsole() {
  // One attempt and no progress callback, so no window events run while connecting.
  return OpenConsole({.attempts = 1, .exitCommand = ExitCommand(), .progress = {}});
}

bool NetworkSetupAction::SendWhole(ConsoleChannel& console, const std::vector<std::string>& lines,
                                   const std::string& what) {
  if (SendLines(console, lines, kWhole)) return true;
  Log("The router did not answer a line of " + what + ": the rest is not sent");
  return false;
}
