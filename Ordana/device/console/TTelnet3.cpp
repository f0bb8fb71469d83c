#include "Ordana/device/console/TTelnet3.h"

#include "Ordana/engine/CancellableSleep.h"
#include "Ordana/engine/WriteLog.h"

#include "Platform/net/ConsoleText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <cmath>
#include <utility>

TTelnet3R* Telnet3R = nullptr;

using platform::inet::TelnetComponent;

namespace {

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

void Log(const std::string& text) { WriteLogLine(QString::fromStdString(text)); }

}  // namespace

TTelnet3::TTelnet3() {
  timer_.setSingleShot(true);
  timer_.setInterval(10000);
  connect(&timer_, &QTimer::timeout, this, [this] { Finish("time_out"); });
  connect(&telnet_, &TelnetComponent::DataIn, this, [this](const QByteArray& b) { DataIn(b); });
  connect(&telnet_, &TelnetComponent::Error, this, [this](int) {
    if (operation_ == Operation::Connect) Finish("connect_error");
  });
  // A line that drops in the middle of a command ends it at once instead of at the time-out.
  connect(&telnet_, &TelnetComponent::Disconnected, this, [this] {
    if (operation_ == Operation::Command) Finish("send_error");
  });
}

TTelnet3::~TTelnet3() { telnet_.DisconnectFromHost(); }

std::function<bool()> TTelnet3::SetStop(std::function<bool()> stop) {
  return std::exchange(stop_, std::move(stop));
}

void TTelnet3::Finish(const std::string& reply) {
  if (done_) return;
  timer_.stop();
  reply_ = reply;
  done_ = true;
}

bool TTelnet3::Execute(Operation operation, const std::string& pending) {
  if (running_) {
    Log("Telnet3_busy");
    return false;
  }
  running_ = true;
  operation_ = operation;
  done_ = false;
  received_.clear();
  reply_.clear();
  timer_.setInterval(params_.TimeOut > 0 ? params_.TimeOut : 10000);
  // Asked before anything goes out: the device's answer may be what raises the stop.
  const bool stopHeld = StopAsked();
  try {
    if (operation == Operation::Connect) {
      timer_.start();
      telnet_.ConnectTo(QString::fromStdString(params_.Host), port_);
    } else if (operation == Operation::Command) {
      timer_.start();
      if (Has(pending, "@")) {
        for (char c : pending) {
          telnet_.Send(QByteArray(1, c));
          QElapsedTimer pause;
          pause.start();
          while (pause.elapsed() < 5) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
      } else {
        telnet_.Send(QByteArray::fromStdString(pending));
      }
    } else {
      telnet_.Send(QByteArray::fromStdString(pending));
      done_ = true;
    }
  } catch (const std::exception&) {
    Finish(operation == Operation::Connect ? "connect_error" : "send_error");
  }
  // The event loop sleeps until something comes: the poll wakes it to ask the stop.
  QTimer stopPoll;
  if (stop_ && !done_ && !stopHeld) {
    connect(&stopPoll, &QTimer::timeout, this, [this] {
      if (StopAsked()) Finish(kStoppedReply);
    });
    stopPoll.start(kStopPollMs);
  }
  while (!done_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  running_ = false;
  return true;
}

void TTelnet3::DataIn(const QByteArray& bytes) {
  if (done_) return;
  const std::size_t chunkStart = received_.size();
  received_ += platform::net::WithoutNul(std::string_view(bytes.constData(), bytes.size()));
  // TCP may cut a text of the device over two reads: a text counts when this chunk completes it.
  const auto arrived = [&](const std::string& text) {
    return platform::net::CompletedIn(received_, chunkStart, text);
  };
  const bool connecting = operation_ == Operation::Connect;
  if (connecting) {
    // Only the last line received can be the prompt: a banner line with ">" is not one.
    const auto lineStart = received_.rfind('\n');
    const std::string last = received_.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
    if (const auto gt = last.find('>'); gt != std::string::npos)
      prompt_ = last.substr(0, gt + 1);
    else if (Has(last, "#"))
      prompt_.assign(1, '#');
  }
  if (arrived(prompt_)) {
    Finish(received_);
    return;
  }
  // Credentials only while logging in: a command's output may show such texts too.
  if (!connecting) return;
  try {
    if (arrived("ogin:")) {
      telnet_.Send(QByteArray::fromStdString(params_.Login + "\r"));
      ++loginPrompts_;
    } else if (arrived("Password:") || arrived("password:") || arrived("Password :")) {
      telnet_.Send(QByteArray::fromStdString(params_.Password + "\r"));
      ++passwordPrompts_;
    } else if (arrived("Communications")) {
      telnet_.Send("24\r8\r");
    }
  } catch (const std::exception&) {
    Finish("connect_error");
    return;
  }
  if (loginPrompts_ > 1 || passwordPrompts_ > 1) {
    loginFailed_ = true;
    Finish(received_);
  }
}

bool TTelnet3::IsConnected() {
  std::string reply;
  // One line end, one prompt: a second one would come in after this reply and end the next
  // command early, and each reply after it would then be the one before.
  return telnet_.Connected() && SendCommand("", reply) && Has(reply, prompt_.c_str());
}

bool TTelnet3::Connect(const TTelnetParams& params) {
  if (running_) return false;
  // Credentials go into the console as typed lines: a line end or another control character in
  // them would type lines of their own. Refused as a failed login; nothing is sent.
  if (platform::net::HasControlCharacter(params.Login) ||
      platform::net::HasControlCharacter(params.Password)) {
    Log("Telnet3_LoginError: the login or password holds a control character");
    return false;
  }
  if (IsConnected()) {
    Log("Telnet3_already_connected!");
    return true;
  }
  // A connection that no longer answers is dropped before a new one starts.
  if (telnet_.Connected()) telnet_.DisconnectFromHost();
  params_ = params;
  loginPrompts_ = passwordPrompts_ = 0;
  loginFailed_ = false;
  if (!Execute(Operation::Connect, "")) return false;
  if (reply_ != "connect_error" && reply_ != "time_out" && reply_ != kStoppedReply &&
      !loginFailed_) {
    Log("Telnet3_connected");
    return true;
  }
  Log(loginFailed_ ? "Telnet3_LoginError" : "Telnet3_" + reply_);
  if (telnet_.Connected()) telnet_.DisconnectFromHost();
  return false;
}

bool TTelnet3::SendCommand(const std::string& command, std::string& reply, bool logReply) {
  if (running_) return false;
  Log("Telnet3_command: " + command);
  CancellableSleep(100);
  if (!Execute(Operation::Command, command + "\r")) return false;
  reply = reply_;
  const bool failed = reply == "send_error" || reply == "time_out" || reply == kStoppedReply;
  if (logReply || failed) Log("Telnet3_reply: " + ReplyLogText(reply));
  return !failed;
}

void TTelnet3::Exit(const std::string& exitCommand, bool close) {
  if (running_) return;
  Log("Telnet3_disconnect");
  QThread::msleep(10);
  Execute(Operation::Exit, exitCommand + "\r");
  if (close && telnet_.Connected()) telnet_.DisconnectFromHost();
  Log("Telnet3_disconnected");
}

void TTelnet3::Disconnect(const std::string& exitCommand) { Exit(exitCommand, true); }

void TTelnet3::SendExit(const std::string& exitCommand) { Exit(exitCommand, false); }

bool TTelnet3R::ConnectR(const TTelnetParams& params, int timeOut) {
  const bool stopHeld = StopAsked();
  QElapsedTimer start;
  start.start();
  do {
    std::string reply;
    if (Connect(params)) {
      SendCommand("", reply);
      return true;
    }
    // A cut pause alone goes on connecting: only the stop ends the retries.
    CancellableSleep(static_cast<int>(std::lround(timeOut / 5.0)));
    if (!stopHeld && StopAsked()) {
      Log("Telnet3R_ConnectR_stopped");
      return false;
    }
  } while (start.elapsed() / 1000 <= timeOut / 1000);
  Log("Telnet3R_ConnectR_timeout");
  return false;
}

bool TTelnet3R::SendCommandR(const std::string& command, std::string& reply, int timeOut) {
  const bool stopHeld = StopAsked();
  QElapsedTimer start;
  start.start();
  do {
    if (SendCommand(command, reply)) return true;
    if (!stopHeld && StopAsked()) {
      Log("Telnet3R_SendCommandR_stopped");
      return false;
    }
    Disconnect("");
    ConnectR(params_, static_cast<int>(std::lround(timeOut / 3.0)));
  } while (start.elapsed() / 1000 <= timeOut / 1000);
  Log("Telnet3R_SendCommandR_timeout");
  return false;
}
