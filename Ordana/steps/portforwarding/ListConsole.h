#pragma once
// What the port-forwarding lists need of the device's console: a line sent with its time-out and
// its reply back, the model's commands, the log. Qt-free: the steps hand in the session's sending,
// so the lists read and write the same over a session or a test's table.

#include <functional>
#include <optional>
#include <string>

class ConsoleChannel;

struct ListConsole {
  // Sends the line; its reply, read up to the prompt or, when waitFor is given, until that text
  // shows. None when the line went unanswered (time-out, dropped session). An empty line is a
  // line end alone (a listing's pager's "next page").
  std::function<std::optional<std::string>(const std::string& line, int timeOutMs,
                                           const std::string& waitFor)>
      send;
  // Sends the line, once more when the first sending went unanswered (the line sender's
  // ResendOnce); its reply, none when both went unanswered.
  std::function<std::optional<std::string>(const std::string& line, int timeOutMs)> sendResending;
  // The model's command (section, key) as its console line; none when the model lacks it.
  std::function<std::optional<std::string>(const std::string& section, const std::string& key)>
      command;
  std::function<void(const std::string&)> log;

  void Log(const std::string& text) const {
    if (log) log(text);
  }
  // The line sent, and sent once more when the first sending went unanswered; the reply logged.
  std::optional<std::string> SendWithOneRetry(const std::string& line, int timeOutMs) const {
    const std::optional<std::string> reply = sendResending(line, timeOutMs);
    if (reply) Log(*reply);
    return reply;
  }
};

namespace portforwarding {
class RuleConsole;
}

// The lists' console over a channel (either scope, or a test's table), through the line
// sender: a line the channel leaves unanswered (time-out, dropped connection) comes back as
// none, a wait for a text that never showed reads what came; the model's commands come from
// command.
ListConsole ListConsoleOver(
    ConsoleChannel& console,
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>
        command,
    std::function<void(const std::string&)> log);

// The lists' console over the rule dialects' console of a step: the lines count toward its
// unanswered lines (a device gone quiet stops the lists' sending as it stops the rules'), nothing
// is sent once the step is to stop, and the lists log the replies themselves.
ListConsole ListConsoleOver(portforwarding::RuleConsole& console);
