/*
 * Builds the ordered (section, key) list; PPPoA on a rebooting model gets only the log-off pair.
 */
#include "Ordana/steps/router/NailedUpLines.h"

namespace nailedup {

std::vector<CommandKey> Commands(bool pppoa, bool rebootingModel, bool nailedUp) {
  std::vector<CommandKey> commands{{"DIAG2", "SYS_LOG_OFF"}};
  if (pppoa && rebootingModel) return commands;
  // Example: PPPoE, nailed-up gives SYS_LOG_OFF, POE_DROP, NODE_INDEX, NAILED_UP/TRUE, NODE_SAVE.
  commands.push_back({"DIAG2", pppoa ? "MPOA_DROP" : "POE_DROP"});
  commands.push_back({"NODE_INDEX", "NODE_INDEX"});
  commands.push_back({"NAILED_UP", nailedUp ? "TRUE" : "FALSE"});
  commands.push_back({"NODE_SAVE", "NODE_SAVE"});
  return commands;
}

}  // namespace nailedup
