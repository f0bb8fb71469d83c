#include "Ordana/device/console/TTelnet2.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/device/store/ReplyLabels.h"
#include "Ordana/device/search/TDev.h"
#include "Ordana/engine/TSetup.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/net/ConsoleText.h"

TTelnet2* Telnet2 = nullptr;

using platform::inet::TelnetComponent;
using platform::inet::TelnetError;

namespace {

constexpr const char* kPasswordPrompt = "Password:";

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// Terminals' save-cursor pairs (ESC "7") are noise in the log.
std::string WithoutSaveCursor(std::string text) {
  for (auto at = text.find("\x1b"
                           "7");
       at != std::string::npos; at = text.find("\x1b"
                                               "7",
                                               at))
    text.erase(at, 2);
  return text;
}

// A handler may clear or replace the session's events (a step that named its outcome, the next
// step's frame): it runs from a copy, so the one running is not destroyed under it.
template <class Handler, class... Args>
void Fire(const Handler& handler, Args... args) {
  if (!handler) return;
  const Handler running = handler;
  running(args...);
}

}  // namespace

void DetachStepEvents(TTelnet2& session) {
  session.OnValues = nullptr;
  session.OnFinish = nullptr;
  session.OnLoginFailed = nullptr;
  session.OnData = nullptr;
  session.OnError = nullptr;
  session.OnTimeout = nullptr;
}

bool ExtractValueAfter(const std::string& text, const std::string& label, std::string& value) {
  const auto at = text.find(label);
  if (at == std::string::npos) return false;
  const auto start = std::min(text.size(), at + label.size() + 1);
  const auto end = text.find('\r', start);
  value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

TTelnet2::TTelnet2(TSetup& state, int timeoutMs) : state_(state) {
  timer_.setSingleShot(true);
  timer_.setInterval(timeoutMs);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerFired(); });
  quietTimer_.setSingleShot(true);
  quietTimer_.setInterval(kLoginQuietMs);
  connect(&quietTimer_, &QTimer::timeout, this, [this] { LoginQuiet(); });
  connect(&telnet_, &TelnetComponent::DataIn, this,
          [this](const QByteArray& chunk) { DataIn(chunk); });
  connect(&telnet_, &TelnetComponent::Disconnected, this, [this] { DoDisconnected(); });
  connect(&telnet_, &TelnetComponent::ConnectedToHost, this, [this] { LoggedIn(); });
  connect(&telnet_, &TelnetComponent::Error, this, [this](int code) { DoError(code); });
}

TTelnet2::~TTelnet2() {
  timer_.stop();
  // The events belong to step actions that may already be gone.
  OnDisconnected = nullptr;
  OnError = nullptr;
  Disconnect();
}

void TTelnet2::Connect() {
  received_.clear();
  if (telnet_.Connected()) return;
  passwordPrompts_ = 0;
  try {
    telnet_.SetTimeoutSec(3);
    const bool reset = state_.FactoryPasswordReset;
    const std::string password = state_.CurrentDevice ? state_.CurrentDevice->Password : "";
    // The passwords are typed as console lines: a line end or another control character in one
    // would type lines of its own. Refused as a failed login, with nothing sent.
    if (platform::net::HasControlCharacter(password) ||
        (reset && platform::net::HasControlCharacter(state_.FactoryPassword))) {
      WriteLogLine("The device password holds a control character: the login is not tried");
      FailLoginLater();
      return;
    }
    loginLines_ = (reset ? state_.FactoryPassword : password) + "\r24\r8\r";
    if (reset) {
      loginLines_ += "sys password " + password + "\r";
      state_.FactoryPasswordReset = false;
    }
    busy_ = true;
    telnet_.ConnectTo(QString::fromStdString(state_.CurrentDevice ? state_.CurrentDevice->IP : ""),
                      port_);
  } catch (const TelnetError& e) {
    DoError(e.Code());
  }
}

// The component connects in the background: the blind login goes out as soon as it is up.
void TTelnet2::LoggedIn() {
  try {
    telnet_.Send(QByteArray::fromStdString(loginLines_));
    // Each typed line brings an answer, a prompt for some: none of them is the release of a
    // queued line, which waits until the console has said all it has to say.
    settling_ = true;
    quietTimer_.start();
  } catch (const TelnetError& e) {
    DoError(e.Code());
  }
  loginLines_.clear();
}

void TTelnet2::LoginQuiet() {
  // Quiet before any prompt: a slow console, still answering; the next chunk restarts the wait.
  if (!settling_ || !PromptReceived()) return;
  settling_ = false;
  PromptArrived();
  if (queue_.empty()) commandsPending_ = false;
}

void TTelnet2::Disconnect() {
  EndOperation();
  busy_ = false;
  if (telnet_.Connected()) telnet_.DisconnectFromHost();
}

void TTelnet2::EndOperation() {
  ++operation_;
  queue_.clear();
  lastLineSent_ = false;
  commandsPending_ = false;
  settling_ = false;
  quietTimer_.stop();
}

// Posted, so the caller that asked for the batch has set up before it hears the outcome.
void TTelnet2::FailLoginLater() {
  timer_.stop();
  EndOperation();
  busy_ = false;
  QTimer::singleShot(0, this, [this, operation = operation_] {
    if (operation == operation_) Fire(OnLoginFailed);
  });
}

void TTelnet2::SendCommand(const std::string& command) { SendCommands({command}); }

bool TTelnet2::SendCommands(std::vector<std::string> lines) {
  try {
    if (!CancellableSleep(3000) || state_.EndRequested) {
      WriteLogLine("Commands not sent: stopped before the first line");
      return false;
    }
    commandsPending_ = true;
    masksActive_ = false;
    queue_.assign(lines.begin(), lines.end());
    lastLineSent_ = false;
    ++operation_;
    ArmTimer();
    if (telnet_.Connected()) {
      // A console still answering the login releases the first line itself.
      if (!settling_) {
        WriteLogLine("Begin commands sending...");
        SendNext();
      }
    } else {
      Connect();
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TTelnet2::SendWithMasks(const std::string& command, const std::vector<std::string>& labels) {
  commandsPending_ = true;
  masksActive_ = true;
  masks_.clear();
  for (const auto& label : labels) masks_.push_back({label, "", false});
  queue_.assign(1, command);
  lastLineSent_ = false;
  ++operation_;
  ArmTimer();
  if (busy_) {
    // Still connecting or answering the login: the line goes out once the console is ready.
    if (telnet_.Connected() && !settling_) {
      WriteLogLine("Begin commands sending...");
      SendNext();
    }
  } else {
    Connect();
  }
}

void TTelnet2::Abort() {
  timer_.stop();
  Disconnect();
  Fire(OnLoginFailed);
}

// One line in flight: what arrives during the pause still answers the line before (a late
// prompt would otherwise release a second line), so it is dropped before the next goes out. A
// batch that ended during the pause (time-out, close) sends nothing more.
void TTelnet2::SendNext() {
  received_.clear();
  lastLineSent_ = false;
  const unsigned operation = operation_;
  waitingToSend_ = true;
  const bool waited = CancellableSleep(200) && !state_.EndRequested;
  waitingToSend_ = false;
  if (operation != operation_ || queue_.empty()) return;
  if (!waited) {
    Cancelled();
    return;
  }
  received_.clear();
  const std::string line = queue_.front();
  queue_.pop_front();
  telnet_.Send(QByteArray::fromStdString(line + "\r"));
  lastLineSent_ = queue_.empty();
}

// Every operation is bounded: a device that never shows the prompt ends in OnTimeout.
void TTelnet2::ArmTimer() { timer_.start(); }

// A time-out ends the batch: the lines left are dropped and the session closes, so nothing of
// it reaches the device or fires after OnTimeout.
void TTelnet2::TimerFired() {
  timer_.stop();
  Disconnect();
  Fire(OnTimeout);
}

// As a time-out does: the lines left are dropped and the session closes before the step hears.
void TTelnet2::Cancelled() {
  WriteLogLine(QString::fromStdString("Commands sending stopped: " + std::to_string(queue_.size()) +
                                      " lines not sent"));
  timer_.stop();
  Disconnect();
  // Posted: the first line goes out from inside SendCommands, whose caller is still setting up.
  QTimer::singleShot(0, this, [this, operation = operation_] {
    if (operation == operation_) Fire(OnError, kCancelled);
  });
}

void TTelnet2::DoError(int code) {
  timer_.stop();
  busy_ = false;
  Fire(OnError, code);
}

void TTelnet2::DoFinish() {
  // A masked command stays bounded until its values come.
  if (!masksActive_) timer_.stop();
  WriteLogLine("Finish commands sending");
  Fire(OnFinish);
}

void TTelnet2::DoValues(bool found) {
  timer_.stop();
  if (found)
    for (const auto& mask : masks_)
      if (mask.found) ParseReplyLine(state_, mask.label, mask.value);
  Fire(OnValues, found);
}

void TTelnet2::DoData() { Fire(OnData); }

void TTelnet2::DoDisconnected() {
  received_.clear();
  EndOperation();
  if (busy_) DoError(platform::inet::kTelnetDroppedWhileBusy);
  timer_.stop();
  Fire(OnDisconnected);
}

bool TTelnet2::PromptReceived() const {
  const std::string& opened = ReplyConstant("CIPCP_opened");
  return (!state_.RasPrompt.empty() && received_.find(state_.RasPrompt) != std::string::npos) ||
         (!opened.empty() && received_.find(opened) != std::string::npos);
}

void TTelnet2::DataIn(const QByteArray& bytes) {
  // Only a chunk that came after the last line went out answers it: the prompt that releases
  // the last line does not also end the batch.
  const bool lastLineAnswered = lastLineSent_;
  const std::string chunk = bytes.toStdString();
  const std::size_t chunkStart = received_.size();
  received_ += chunk;
  WriteLogRaw(QString::fromStdString(WithoutSaveCursor(chunk)));
  // The console asks again when it refused the password typed blind, in the same read or a later
  // one; after the login, a reply that asks twice in one read still means a refused password.
  if (settling_)
    CountPasswordPrompts(chunkStart);
  else
    passwordPrompts_ = static_cast<int>(CountOf(chunk, kPasswordPrompt));
  if (passwordPrompts_ >= 2) {
    Abort();
    return;
  }
  if (settling_) {
    quietTimer_.start();
    return;
  }
  if (waitingToSend_) return;
  if (PromptReceived()) PromptArrived();
  if (queue_.empty()) commandsPending_ = false;
  // Once per batch: the first chunk after the last line ends it.
  if (lastLineAnswered && lastLineSent_) {
    lastLineSent_ = false;
    DoFinish();
  }
}

void TTelnet2::CountPasswordPrompts(std::size_t from) {
  const std::string_view prompt = kPasswordPrompt;
  // A prompt that began in an earlier read and ends in this one counts now, and only now.
  const std::size_t start = from >= prompt.size() - 1 ? from - (prompt.size() - 1) : 0;
  for (auto at = received_.find(prompt, start); at != std::string::npos;
       at = received_.find(prompt, at + prompt.size()))
    ++passwordPrompts_;
}

void TTelnet2::PromptArrived() {
  bool found = false;
  if (masksActive_)
    for (auto& mask : masks_)
      if (ExtractValueAfter(received_, mask.label, mask.value)) {
        mask.found = true;
        found = true;
      }
  DoData();
  if (found) DoValues(true);
  if (!queue_.empty()) {
    try {
      SendNext();
    } catch (const TelnetError& e) {
      DoError(e.Code());
    }
  }
}
