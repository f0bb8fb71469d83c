/*
 * Reads the MAC the router's WAN port uses now by sending the dialect's own query over an already
 * open console and handing the last reply to that dialect's reader from HqlWan.h. Each query waits
 * up to 10 s for its reply.
 */
#include "Ordana/steps/hql/HqlWanMacAction.h"

#include "Ordana/steps/hql/HqlWan.h"

namespace {

constexpr int kReadMs = 10000;

}  // namespace

std::optional<std::string> HqlWanMacAction::ReadWanMacNow(KestrumConsole& console,
                                                          ModelGroup dialect) {
  const SendPolicy read{.read = true, .timeOutMs = kReadMs};
  switch (dialect) {
    case ModelGroup::R720W: {
      const std::string query(GroupDialectOf(ModelGroup::R720W).cloneQuery);
      const SentLines sent = SendLines(console, std::vector<std::string>{query}, read);
      const std::optional<std::string> digits = hqlwan::ReadClone720(sent.lastReply);
      // A reply without the R-720W's label, or without a MAC after it, yields no digits, so
      // nothing is formatted.
      if (!digits) return std::nullopt;
      return hqlwan::FormatCloneMacLower(*digits);
    }
    case ModelGroup::Salvanto: {
      // A model without this command gives an empty marker.
      const std::string marker = ModelCommand("WAN_CLONE", "REPLY_CLONE").value_or("");
      return hqlwan::ReadCloneSlv(
          SendModelCommand(console, "WAN_CLONE", "STATUS", {}, read).lastReply, marker);
    }
    // The ordinary dialect leaves the switch and takes the "MAC"/"DISP" display below.
    case ModelGroup::Ordinary:
      break;
  }
  return hqlwan::ReadMacDisp(SendModelCommand(console, "MAC", "DISP", {}, read).lastReply);
}
