#include "Ordana/steps/powerline/THQL_PW3_A_READ_NMK.h"

#include "Ordana/engine/TSetup.h"
#include "Ordana/steps/powerline/NetworkPassword.h"

using namespace powerline;

namespace {

constexpr int kReadNmkRetryDelayMs = 5000;

}  // namespace

StepResult THQL_PW3_A_READ_NMK::Work() {
  TSetup& state = *Services().setup;
  state.PowerlineCheck = 0;
  KestrumConsole console = OpenConsole(UsualPolicy(1, kReadNmkRetryDelayMs));
  if (Stopped()) return LoggedStop("before the powerline network password was read");
  if (!console) return StepResult::Outcome("DeviceNotResponse");
  const std::vector<std::string> lines = ModelLines(kKeySection, kGetNmk, {}, IfMissing::Log);
  bool answered = false;
  std::string reply;
  if (!lines.empty()) {
    // The reply holds the password: logged only once the log knows to cut it.
    const SentLines sent =
        SendLines(console, lines, {.read = true, .timeOutMs = kQueryMs, .logReplies = false});
    // A line lost under the sender's "ignore" still ends the list whole: failedLine tells.
    answered = static_cast<bool>(sent) && sent.failedLine.empty();
    reply = answered ? sent.lastReply : sent.failedReply;
  }
  // What came is read even when the line failed: the password it holds is the part's.
  TakeNmkReply(state, reply);
  if (!reply.empty()) Log(reply);
  const bool open = state.Nmk == state.DefaultNmk;
  state.HpavMode = open ? 1 : 0;
  console.Close();
  if (!answered) return LoggedOutcome("DeviceNotResponse", "the password query went unanswered");
  return StepResult::Outcome(open ? "Opend" : "Secured");
}
