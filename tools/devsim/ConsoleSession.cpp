#include "tools/devsim/ConsoleSession.h"

#include "tools/devsim/ConsoleText.h"
#include "tools/devsim/Fetch.h"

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
// The longest a fetch command takes before it counts as failed.
constexpr std::chrono::milliseconds kFetchLimit{60000};
// How often a held reply looks for its release when it has no wake event.
constexpr std::chrono::milliseconds kHoldLookMs{50};

std::string Block(const std::string& text) { return text.empty() ? std::string() : text + "\r\n"; }

}  // namespace

ConsoleSession::ConsoleSession(int socket, int stopEvent, unsigned id, DeviceState& device,
                               Journal& journal, Holds& holds)
    : socket_(socket),
      stopEvent_(stopEvent),
      id_(id),
      device_(device),
      profile_(device.Profile()),
      journal_(journal),
      holds_(holds) {}

ConsoleSession::~ConsoleSession() { ::close(socket_); }

void ConsoleSession::Run() {
  if (LogIn()) Commands();
  if (endReason_.empty())
    End(stopped_ ? "server stopped" : failed_ ? "write failed" : "client closed");
  journal_.RecordClose(id_, endReason_);
}

void ConsoleSession::End(const std::string& reason) {
  if (endReason_.empty()) endReason_ = reason;
}

bool ConsoleSession::LogIn() {
  const auto& p = profile_;
  LineReader::Line line;
  switch (p.loginStyle) {
    case LoginStyle::Silent:
      // Says nothing more; what the client sends is still read and recorded.
      if (!p.greeting.empty() && !Send(Block(p.greeting))) return false;
      while (NextLine(line)) {
      }
      return false;
    case LoginStyle::None:
      journal_.RecordLoggedIn(id_);
      return SendWithPrompt(Block(p.greeting) + Block(p.welcome), p.prompt);
    case LoginStyle::LoginPassword:
    case LoginStyle::PasswordOnly:
    case LoginStyle::Menu:
      break;
  }

  const bool askLogin = p.loginStyle == LoginStyle::LoginPassword;
  if (!SendWithPrompt(Block(p.greeting), askLogin ? p.loginPrompt : p.passwordPrompt)) return false;
  for (int attempt = 1;; ++attempt) {
    std::string name;
    if (askLogin) {
      if (!NextLine(line)) return false;
      name = line.text;
      if (!SendWithPrompt(p.echo ? line.text + "\r\n" : std::string(), p.passwordPrompt))
        return false;
    }
    if (!NextLine(line)) return false;
    const bool accepted =
        (!askLogin || name == p.login) && !line.tooLong && line.text == device_.Password();
    if (accepted) {
      journal_.RecordLoggedIn(id_);
      break;
    }
    if (!Send(p.RefusalText())) return false;
    if (attempt >= p.loginAttempts) {
      End("too many bad logins");
      return false;
    }
  }

  if (p.loginStyle == LoginStyle::Menu) return Send(Block(p.welcome) + p.MenuText()) && Menu();
  return SendWithPrompt("\r\n" + Block(p.welcome), p.prompt);
}

// The menu screens hold neither '>' nor '#', so clients never take them for the command prompt.
bool ConsoleSession::Menu() {
  bool maintenance = false;
  LineReader::Line line;
  while (NextLine(line)) {
    const auto choice = TrimBlanks(line.text);
    if (!maintenance && choice == "24") {
      maintenance = true;
      if (!Send(profile_.MaintenanceMenuText())) return false;
    } else if (!maintenance && choice == "99") {
      End("menu exit");
      return false;
    } else if (maintenance && choice == "8") {
      return SendWithPrompt("\r\n", profile_.prompt);
    } else if (!Send(maintenance ? profile_.MaintenanceMenuText() : profile_.MenuText())) {
      return false;
    }
  }
  return false;
}

void ConsoleSession::Commands() {
  LineReader::Line line;
  while (NextLine(line))
    if (Command(line) == Outcome::End) return;
}

ConsoleSession::Outcome ConsoleSession::Command(const LineReader::Line& line) {
  const auto& p = profile_;
  const std::string echo = p.echo ? line.text + "\r\n" : std::string();
  const auto text = TrimBlanks(line.text);
  if (line.tooLong)
    return Reply(echo, p.unknownReply, p.promptMode) ? Outcome::Continue : Outcome::End;
  // An empty line counts as no line: only [empty-line] rules answer it (no prefix rule does),
  // and without one that holds it gets the bare prompt.
  const bool empty = text.empty();
  if (!empty) {
    const int lineNumber = device_.NoteLine(std::string(text));
    if (lineNumber == p.dropOnLine) {
      End("dropped on line " + std::to_string(lineNumber));
      return Outcome::End;
    }
  }
  const CommandRule* rule = nullptr;
  std::vector<std::string> groups;  // of the rule's match
  for (const CommandRule* candidate : p.FindCommands(text)) {
    if (empty && candidate->prefix) continue;
    auto found = MatchGroups(*candidate, text);
    if (found && device_.Holds(GuardsWithGroups(candidate->guards, *found))) {
      rule = candidate;
      groups = std::move(*found);
      break;
    }
  }
  const ReplyHold* hold = empty ? nullptr : p.FindHold(text);
  if (!rule) {
    if (hold && !Hold(*hold)) return Outcome::End;
    return Reply(echo, empty ? std::string() : p.unknownReply, p.promptMode) ? Outcome::Continue
                                                                             : Outcome::End;
  }

  const bool firstRun = runs_[rule]++ == 0;
  const int call = device_.CountCall(rule);
  if (call == rule->dropOnCall) {
    End("dropped on call " + std::to_string(call));
    return Outcome::End;
  }
  if (rule->delayMs > 0 && !Pause(rule->delayMs)) return Outcome::End;
  if (hold && !Hold(*hold)) return Outcome::End;

  // Values first, so that the reply can show what the line just set.
  const std::string addressBefore = device_.Variable("address");
  const std::string macBefore = device_.Variable("mac");
  const auto moved = [&] {
    return device_.Variable("address") != addressBefore || device_.Variable("mac") != macBefore;
  };
  const std::string rest(TrimBlanks(text.substr(std::min(rule->command.size(), text.size()))));
  if (rule->action == CommandAction::SetPassword) device_.SetPassword(rest);
  if (!rule->capture.empty()) device_.Set(rule->capture, rest);
  const auto name = [&](const std::string& n) { return FillGroups(n, groups, GroupText::Plain); };
  const auto expand = [&](const std::string& t) {
    return device_.Expand(FillGroups(t, groups, GroupText::Template));
  };
  for (const auto& [n, value] : rule->sets) device_.Set(name(n), expand(value));
  for (const auto& [n, value] : rule->rebootSets) device_.SetOnReboot(name(n), expand(value));

  if (rule->action == CommandAction::Fetch)
    Fetch(*rule, expand(rule->fetchUrl), expand(rule->fetchUser), expand(rule->fetchPassword));

  const std::string* template_ = firstRun && rule->firstReply ? &*rule->firstReply : &rule->reply;
  for (const auto& [number, numbered] : rule->numberedReplies)
    if (number == call) template_ = &numbered;
  const std::string body = expand(*template_);
  switch (rule->action) {
    case CommandAction::Drop:
      End("dropped on command");
      return Outcome::End;
    case CommandAction::Close:
    case CommandAction::Reboot:
      if ((echo.empty() && body.empty()) || Send(echo + Block(body))) {
        // Close gently: the client reads the farewell before it sees the end of the stream.
        ::shutdown(socket_, SHUT_WR);
        ReadFor(1000, true);
      }
      if (rule->action == CommandAction::Reboot) {
        End("rebooting");
        device_.RequestReboot();
      } else {
        End("closed on command");
        // A logout that set the address moves the device once its farewell has gone out.
        if (moved()) device_.RequestMove();
      }
      return Outcome::End;
    case CommandAction::OpenFtp:
      device_.RequestFtp();
      break;
    case CommandAction::SetPassword:
    case CommandAction::Reply:
    case CommandAction::Fetch:
      break;
  }
  const bool answered = Reply(echo, body, rule->promptMode.value_or(p.promptMode));
  // The device takes its new address once the reply that confirms it has gone out.
  if (moved()) device_.RequestMove();
  return answered ? Outcome::Continue : Outcome::End;
}

void ConsoleSession::Fetch(const CommandRule& rule, const std::string& url, const std::string& user,
                           const std::string& password) {
  const Fetched fetched = FetchFile(url, user, password, kFetchLimit, [this] {
    pollfd stop{stopEvent_, POLLIN, 0};
    return ::poll(&stop, 1, 0) > 0;
  });
  if (fetched.ok) {
    device_.Set(rule.fetchInto, fetched.firstLine);
    device_.SetOnReboot(profile_.ftp.imageVariable, fetched.firstLine);
    journal_.RecordFetch(id_, NoteText(url) + " " + std::to_string(fetched.bytes) +
                                  " bytes, first line: " + NoteText(fetched.firstLine));
  } else {
    device_.Set(rule.fetchInto, "error: " + fetched.error);
    journal_.RecordFetch(id_, NoteText(url) + " failed: " + NoteText(fetched.error));
  }
}

// The device is busy with the line: nothing more is answered on this session, though what comes
// in is still read and journaled (and answered after the reply). The wait is journaled as it
// begins ("held NAME: LINE"), so a test acts while the client waits, and as it ends.
bool ConsoleSession::Hold(const ReplyHold& hold) {
  const std::string& name = hold.name;
  if (holds_.Released(name)) return true;
  using clock = std::chrono::steady_clock;
  const Holds::Wait wait(holds_, name);
  journal_.RecordHold(id_, "held " + name + ": " + NoteText(hold.line));
  const auto start = clock::now();
  const auto deadline = start + std::chrono::milliseconds(profile_.holdLimitMs);
  const auto padding = std::chrono::milliseconds(hold.paddingMs);
  auto nextPad = start + padding;
  for (;;) {
    if (holds_.Released(name)) {
      journal_.RecordHold(id_, "released " + name);
      return true;
    }
    if (peerClosed_) {
      journal_.RecordHold(id_, "hold " + name + " ended: the client left");
      return false;
    }
    const auto now = clock::now();
    if (now >= deadline) {
      // Nobody released it: the device answers after all, and the hold holds nothing more.
      journal_.RecordHold(id_, "hold " + name + " lapsed after " +
                                   std::to_string(profile_.holdLimitMs) + " ms: released");
      holds_.Release(name);
      return true;
    }
    if (padding.count() > 0 && now >= nextPad) {
      if (!Send(std::string_view("\0", 1))) return false;
      nextPad = now + padding;
      continue;
    }
    auto until = padding.count() > 0 ? std::min(deadline, nextPad) : deadline;
    // Without a wake event (none to be had) the release is looked for now and then.
    if (wait.Descriptor() < 0) until = std::min(until, now + kHoldLookMs);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    if (!Pump(static_cast<int>(left), wait.Descriptor())) return false;
    wait.Drain();
  }
}

bool ConsoleSession::Reply(const std::string& echo, const std::string& body, PromptMode mode) {
  const std::string& prompt = profile_.prompt;
  const std::string text = echo + body + "\r\n";
  switch (mode) {
    case PromptMode::Same:
      return Send(text + prompt);
    case PromptMode::None:
      return Send(text);
    case PromptMode::Split:
      return SendSplit(text, prompt);
  }
  return false;
}

bool ConsoleSession::SendWithPrompt(const std::string& text, const std::string& prompt) {
  return profile_.promptMode == PromptMode::Split ? SendSplit(text, prompt) : Send(text + prompt);
}

// Neither write holds the whole prompt, so a client that matches within one read misses it.
bool ConsoleSession::SendSplit(const std::string& text, const std::string& prompt) {
  const std::size_t cut = prompt.size() / 2;
  return Send(text + prompt.substr(0, cut)) && Pause(profile_.splitDelayMs) &&
         Send(prompt.substr(cut));
}

bool ConsoleSession::NextLine(LineReader::Line& line) {
  while (!reader_.HasLine()) {
    if (peerClosed_ || !Pump(-1)) return false;
  }
  line = reader_.Take();
  // A slow device: every line, however many came in one read, is answered after the delay.
  return profile_.answerDelayMs <= 0 || Pause(profile_.answerDelayMs);
}

// Waits up to timeoutMs (-1: without end) for input, the stop event or the wake event, and takes
// in what came.
// False when the server stops or the connection fails; a client that closed its side is noted
// and the wait then runs on the stop event alone.
bool ConsoleSession::Pump(int timeoutMs, int wakeEvent) {
  // A negative descriptor (no wake event) is passed over by poll.
  pollfd fds[3] = {{stopEvent_, POLLIN, 0}, {wakeEvent, POLLIN, 0}, {socket_, POLLIN, 0}};
  const int count = poll(fds, peerClosed_ ? 2 : 3, timeoutMs);
  if (count < 0) return errno == EINTR;
  if (fds[0].revents) {
    stopped_ = true;
    return false;
  }
  if (peerClosed_ || !fds[2].revents) return true;
  char buffer[4096];
  const ssize_t received = ::recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
  if (received > 0) {
    const std::string_view bytes(buffer, static_cast<std::size_t>(received));
    journal_.RecordBytes(id_, bytes);
    reader_.Feed(bytes);
    return true;
  }
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  peerClosed_ = true;
  return true;
}

// Sleeps, reading all the while, so that the journal keeps the time each byte arrived.
bool ConsoleSession::Pause(int milliseconds) { return ReadFor(milliseconds, false); }

// Reads until the time passes (or, when asked, until the client closes its side). False when the
// server stops or the connection fails.
bool ConsoleSession::ReadFor(int milliseconds, bool untilPeerCloses) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(milliseconds);
  while (!(untilPeerCloses && peerClosed_)) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
    if (left <= 0) return true;
    if (!Pump(static_cast<int>(left))) return false;
  }
  return true;
}

bool ConsoleSession::Send(std::string_view bytes) {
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
