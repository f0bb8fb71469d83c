/*
 * Reads the redial trace's replies and builds its console lines. Labels::Of fills the reply texts
 * through a key lookup, and RoundVerdict checks one reply against them in a fixed priority.
 * QueryHost and Filled/OnDemandLines prepare the texts the trace sends. TraceConsole wraps a
 * KestrumConsole with one resend after a reconnect, and a restore sequence.
 */
#include "Ordana/steps/router/DialTrace.h"

#include <QRegularExpression>
#include <QString>

#include "Ordana/steps/router/DiagSessions.h"

namespace dialtrace {

using diag::Contains;

Labels Labels::Of(const std::function<std::string(const char* key)>& constant) {
  return {.chap = constant("CCHAP_login_to_remote_failed"),
          .ipAddress = constant("CIP_address"),
          .callOutNotAllowed = constant("CCall_out_is_not_allowed"),
          .ipcpOpened = constant("CIPCP_opened"),
          .pppReady = constant("CINFO_PPP_READY"),
          .dialFailed = {constant("CDial_no_answer"), constant("CINFO_Call_Failed"),
                         constant("CLCP_stopped")}};
}

std::optional<std::string> RoundVerdict(const std::string& reply, const Labels& labels, int round) {
  // The order sets the priority: a reply holding both the IP address label and the CHAP failure
  // label counts as success.
  if (Contains(reply, labels.ipAddress)) return "InternetConnectionSuccess";
  if (Contains(reply, labels.chap)) return "IncorrectLoginPassword";
  if (Contains(reply, labels.callOutNotAllowed)) return "CALL_OUT_IS_NOT_ALLOWED";
  if (Contains(reply, labels.ipcpOpened) || Contains(reply, labels.pppReady))
    return "InternetConnectionSuccess";
  bool failedDial = false;
  for (const std::string& label : labels.dialFailed)
    failedDial = failedDial || Contains(reply, label);
  // A failed dial in rounds 0 to 2 gives nullopt so the rounds go on; from round 3 on it ends
  // them. No match at all also gives nullopt.
  if (failedDial && round >= kFirstFailureThatEnds) return "InternetConnectionNotSuccess";
  return std::nullopt;
}

std::string QueryHost(const std::string& provider, const std::function<std::string()>& fallback,
                      const std::function<void(const std::string&)>& log) {
  // Starts with a letter or digit followed by at most 252 letters, digits, dots or hyphens, so 253
  // characters at most; spaces and other punctuation fail.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9.-]{0,252}$"));
  // An empty address goes to the fallback without a log line.
  if (provider.empty()) return fallback();
  if (plain.match(QString::fromStdString(provider)).hasMatch()) return provider;
  log("The provider's ping address is not a host name and is not used: " + provider);
  return fallback();
}

std::string Filled(std::string command, const std::string& mark, const std::string& value) {
  // Only the first occurrence is replaced; a command without the mark comes back unchanged.
  if (const auto at = command.find(mark); at != std::string::npos)
    command.replace(at, mark.size(), value);
  return command;
}

std::vector<std::string> OnDemandLines(
    const std::function<std::string(const std::string& section, const std::string& key)>& command) {
  // Gives 3 or 4 lines in order: node index with <NODE_INDEX> set to 1, the on-demand line with
  // <MAX_IDLE_TIME> set to 300 (split only at its first "$"), then the save line.
  std::vector<std::string> lines{Filled(command("NODE_INDEX", "NODE_INDEX"), "<NODE_INDEX>", "1")};
  const std::string onDemand = Filled(command("NAILED_UP", "FALSE"), "<MAX_IDLE_TIME>", "300");
  const auto dollar = onDemand.find('$');
  lines.push_back(onDemand.substr(0, dollar));
  if (dollar != std::string::npos) lines.push_back(onDemand.substr(dollar + 1));
  lines.push_back(command("NODE_SAVE", "NODE_SAVE"));
  return lines;
}

std::string TraceConsole::Send(const std::string& command) {
  std::string reply;
  // A zero return with a non-empty reply counts as answered; an empty reply is treated like a
  // failure.
  if (console_.Send(command, 20000, reply) == 0 && !reply.empty()) return reply;
  // The second send's status is not checked; the caller gets whatever reply it left.
  if (console_.Reconnect(3000)) console_.Send(command, 20000, reply);
  return reply;
}

void TraceConsole::Dial(const std::string& command) {
  std::string reply;
  // Uses an 8 s timeout against the 20 s of Send, and makes no reconnect attempt.
  if (console_.Send(command, 8000, reply) != 0 || reply.empty()) console_.Send("\r", 8000);
}

bool TraceConsole::Restore(const std::string& logOff,
                           const std::function<void(const std::string&)>& log) {
  console_.Send(logOff, 10000);
  log(logOff);
  bool answered = true;
  for (const auto& [line, timeOut] :
       {std::pair{"wan node index 1", 40000}, std::pair{"wan node nailedup on", 40000},
        std::pair{"wan node ppp idletime 0", 40000}, std::pair{"wan node save", 50000}}) {
    std::string reply;
    // The send comes before "&& answered", so every node line is sent even after one fails; the
    // log-off status is not part of the result.
    answered = console_.Send(line, timeOut, reply) == 0 && answered;
    log(reply);
  }
  return answered;
}

}  // namespace dialtrace
