#include "Ordana/steps/portforwarding/ListConsole.h"

#include "Ordana/device/console/ConsoleScope.h"
#include "Ordana/steps/portforwarding/RuleConsole.h"

ListConsole ListConsoleOver(
    ConsoleChannel& console,
    std::function<std::optional<std::string>(const std::string& section, const std::string& key)>
        command,
    std::function<void(const std::string&)> log) {
  return {.send = [&console](const std::string& line, int timeOutMs,
                             const std::string& waitFor) -> std::optional<std::string> {
            std::string reply;
            const ConsoleChannel::Reply got = console.Exchange(
                portforwarding::LineOf({.line = line, .timeOutMs = timeOutMs, .waitFor = waitFor}),
                reply);
            if (got == ConsoleChannel::Reply::Unanswered) return std::nullopt;
            return reply;
          },
          .command = std::move(command),
          .log = std::move(log)};
}

ListConsole ListConsoleOver(portforwarding::RuleConsole& console) {
  return {
      .send = [&console](const std::string& line, int timeOutMs,
                         const std::string& waitFor) -> std::optional<std::string> {
        return console.Send(
            {.line = line, .timeOutMs = timeOutMs, .waitFor = waitFor, .quiet = true});
      },
      .command = [&console](const std::string& section,
                            const std::string& key) { return console.ModelCommand(section, key); },
      .log = [&console](const std::string& text) { console.Log(text); }};
}
