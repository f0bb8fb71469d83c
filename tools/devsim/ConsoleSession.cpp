#include "tools/devsim/ConsoleSession.h"

#include "tools/devsim/ConsoleText.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace devsim {

namespace {

// A client that reads nothing for this long while the console writes is given up.
constexpr int writeStallMs = 10000;

std::string block(const std::string& text) { return text.empty() ? std::string() : text + "\r\n"; }

}  // namespace

ConsoleSession::ConsoleSession(int socket, int stopEvent, unsigned id, DeviceState& device,
                               Journal& journal)
    : socket_(socket),
      stopEvent_(stopEvent),
      id_(id),
      device_(device),
      profile_(device.profile()),
      journal_(journal) {}

ConsoleSession::~ConsoleSession() { ::close(socket_); }

void ConsoleSession::run() {
  if (logIn()) commands();
  if (endReason_.empty())
    end(stopped_ ? "server stopped" : failed_ ? "write failed" : "client closed");
  journal_.recordClose(id_, endReason_);
}

void ConsoleSession::end(const std::string& reason) {
  if (endReason_.empty()) endReason_ = reason;
}

bool ConsoleSession::logIn() {
  const auto& p = profile_;
  LineReader::Line line;
  switch (p.loginStyle) {
    case LoginStyle::Silent:
      // Says nothing more; what the client sends is still read and recorded.
      if (!p.greeting.empty() && !send(block(p.greeting))) return false;
      while (nextLine(line)) {
      }
      return false;
    case LoginStyle::None:
      return send(block(p.greeting) + block(p.welcome) + p.prompt);
    case LoginStyle::LoginPassword:
    case LoginStyle::PasswordOnly:
    case LoginStyle::Menu:
      break;
  }

  const bool askLogin = p.loginStyle == LoginStyle::LoginPassword;
  if (!send(block(p.greeting) + (askLogin ? p.loginPrompt : p.passwordPrompt))) return false;
  for (int attempt = 1;; ++attempt) {
    std::string name;
    if (askLogin) {
      if (!nextLine(line)) return false;
      name = line.text;
      if (!send((p.echo ? line.text + "\r\n" : std::string()) + p.passwordPrompt)) return false;
    }
    if (!nextLine(line)) return false;
    const bool accepted =
        (!askLogin || name == p.login) && !line.tooLong && line.text == device_.password();
    if (accepted) break;
    if (!send(p.refusalText())) return false;
    if (attempt >= p.loginAttempts) {
      end("too many bad logins");
      return false;
    }
  }

  if (p.loginStyle == LoginStyle::Menu) return send(block(p.welcome) + p.menuText()) && menu();
  return send("\r\n" + block(p.welcome) + p.prompt);
}

// The menu screens hold neither '>' nor '#', so clients never take them for the command prompt.
bool ConsoleSession::menu() {
  bool maintenance = false;
  LineReader::Line line;
  while (nextLine(line)) {
    const auto choice = trimBlanks(line.text);
    if (!maintenance && choice == "24") {
      maintenance = true;
      if (!send(profile_.maintenanceMenuText())) return false;
    } else if (!maintenance && choice == "99") {
      end("menu exit");
      return false;
    } else if (maintenance && choice == "8") {
      return send("\r\n" + profile_.prompt);
    } else if (!send(maintenance ? profile_.maintenanceMenuText() : profile_.menuText())) {
      return false;
    }
  }
  return false;
}

void ConsoleSession::commands() {
  LineReader::Line line;
  while (nextLine(line))
    if (command(line) == Outcome::End) return;
}

ConsoleSession::Outcome ConsoleSession::command(const LineReader::Line& line) {
  const auto& p = profile_;
  const std::string echo = p.echo ? line.text + "\r\n" : std::string();
  const auto text = trimBlanks(line.text);
  if (line.tooLong)
    return reply(echo, p.unknownReply, p.promptMode) ? Outcome::Continue : Outcome::End;
  if (text.empty()) return reply(echo, {}, p.promptMode) ? Outcome::Continue : Outcome::End;
  const int lineNumber = device_.noteLine(std::string(text));
  if (lineNumber == p.dropOnLine) {
    end("dropped on line " + std::to_string(lineNumber));
    return Outcome::End;
  }
  const CommandRule* rule = nullptr;
  for (const CommandRule* candidate : p.findCommands(text))
    if (device_.holds(candidate->guards)) {
      rule = candidate;
      break;
    }
  if (!rule) return reply(echo, p.unknownReply, p.promptMode) ? Outcome::Continue : Outcome::End;

  const bool firstRun = runs_[rule]++ == 0;
  const int call = device_.countCall(rule);
  if (call == rule->dropOnCall) {
    end("dropped on call " + std::to_string(call));
    return Outcome::End;
  }
  if (rule->delayMs > 0 && !pause(rule->delayMs)) return Outcome::End;

  // Values first, so that the reply can show what the line just set.
  const std::string rest(trimBlanks(text.substr(std::min(rule->command.size(), text.size()))));
  if (rule->action == CommandAction::SetPassword) device_.setPassword(rest);
  if (!rule->capture.empty()) device_.set(rule->capture, rest);
  for (const auto& [name, value] : rule->sets) device_.set(name, device_.expand(value));
  for (const auto& [name, value] : rule->rebootSets)
    device_.setOnReboot(name, device_.expand(value));

  const std::string* template_ = firstRun && rule->firstReply ? &*rule->firstReply : &rule->reply;
  for (const auto& [number, numbered] : rule->numberedReplies)
    if (number == call) template_ = &numbered;
  const std::string body = device_.expand(*template_);
  switch (rule->action) {
    case CommandAction::Drop:
      end("dropped on command");
      return Outcome::End;
    case CommandAction::Close:
    case CommandAction::Reboot:
      if ((echo.empty() && body.empty()) || send(echo + block(body))) {
        // Close gently: the client reads the farewell before it sees the end of the stream.
        ::shutdown(socket_, SHUT_WR);
        readFor(1000, true);
      }
      if (rule->action == CommandAction::Reboot) {
        end("rebooting");
        device_.requestReboot();
      } else {
        end("closed on command");
      }
      return Outcome::End;
    case CommandAction::OpenFtp:
      device_.requestFtp();
      break;
    case CommandAction::SetPassword:
    case CommandAction::Reply:
      break;
  }
  return reply(echo, body, rule->promptMode.value_or(p.promptMode)) ? Outcome::Continue
                                                                    : Outcome::End;
}

bool ConsoleSession::reply(const std::string& echo, const std::string& body, PromptMode mode) {
  const std::string& prompt = profile_.prompt;
  const std::string text = echo + body + "\r\n";
  switch (mode) {
    case PromptMode::Same:
      return send(text + prompt);
    case PromptMode::None:
      return send(text);
    case PromptMode::Split: {
      // Neither write holds the whole prompt, so a client that matches within one read misses it.
      const std::size_t cut = prompt.size() / 2;
      return send(text + prompt.substr(0, cut)) && pause(profile_.splitDelayMs) &&
             send(prompt.substr(cut));
    }
  }
  return false;
}

bool ConsoleSession::nextLine(LineReader::Line& line) {
  while (!reader_.hasLine()) {
    if (peerClosed_ || !pump(-1)) return false;
  }
  line = reader_.take();
  return true;
}

// Waits up to timeoutMs (-1: without end) for input or the stop event, and takes in what came.
// False when the server stops or the connection fails; a client that closed its side is noted
// and the wait then runs on the stop event alone.
bool ConsoleSession::pump(int timeoutMs) {
  pollfd fds[2] = {{stopEvent_, POLLIN, 0}, {socket_, POLLIN, 0}};
  const int count = poll(fds, peerClosed_ ? 1 : 2, timeoutMs);
  if (count < 0) return errno == EINTR;
  if (fds[0].revents) {
    stopped_ = true;
    return false;
  }
  if (peerClosed_ || !fds[1].revents) return true;
  char buffer[4096];
  const ssize_t received = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (received > 0) {
    const std::string_view bytes(buffer, static_cast<std::size_t>(received));
    journal_.recordBytes(id_, bytes);
    reader_.feed(bytes);
    return true;
  }
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  peerClosed_ = true;
  return true;
}

// Sleeps, reading all the while, so that the journal keeps the time each byte arrived.
bool ConsoleSession::pause(int milliseconds) { return readFor(milliseconds, false); }

// Reads until the time passes (or, when asked, until the client closes its side). False when the
// server stops or the connection fails.
bool ConsoleSession::readFor(int milliseconds, bool untilPeerCloses) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(milliseconds);
  while (!(untilPeerCloses && peerClosed_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) return true;
    if (!pump(static_cast<int>(left))) return false;
  }
  return true;
}

bool ConsoleSession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(sent));
      continue;
    }
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd fds[2] = {{stopEvent_, POLLIN, 0}, {socket_, POLLOUT, 0}};
      const int count = poll(fds, 2, writeStallMs);
      if (fds[0].revents && count > 0) {
        stopped_ = true;
        return false;
      }
      if (count > 0 || (count < 0 && errno == EINTR)) continue;
    }
    failed_ = true;
    return false;
  }
  return true;
}

}  // namespace devsim
